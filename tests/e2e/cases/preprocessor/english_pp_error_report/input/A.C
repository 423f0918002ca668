int main(void)
{
#foo
#define
    return 0;
}
