typedef struct {
    int good;
    int (*func)();
} config;

static const config table[3] = {
/*      good func */
/* 0 */ {0, store},  /* store only */
/* 1 */ {4, fast},
/* 2 */ {8, slow}}; /* max */

static int store(n)
    int n;
{
    return fast(n) + 1;
}

/* ====== */
static int fast(int n) { return slow(n) * 2; }

static int slow(int n)
{
    if (n) return store(n - 1);
    return n;
}
