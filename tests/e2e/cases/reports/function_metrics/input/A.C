#define LIMIT 3
static int step(int n);
int
run(int n, char **argv)
{
    int i;
    for (i = 0; i < n && i < LIMIT; i++) {
#if LIMIT > 2
        if (step(i)) {
            continue;
        }
#else
        while (n) n--;
#endif
    }
    return n > 0 ? step(n) : 0;
}
static int step(int n)
{
    switch (n) {
    case 0:
    case 1: return 1;
    default: return step(n - 1);
    }
}
