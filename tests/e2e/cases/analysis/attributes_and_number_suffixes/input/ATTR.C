int die(const char *msg) __attribute__((noreturn));
__attribute__((unused)) static int half(int n) { return n / 2; }
static float f(float x)
{
    if (x > 2.0f)
        die("too big");
    return x * 0.5f + 0x1f + half(3);
}
int main(void)
{
    while (f(1.0f) < 3)
        die("small");
    return 0;
}
