static int step(k)
int k;
{
    return k || run(k, 0);
}
int other(void) {}
