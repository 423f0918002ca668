/* util.c: the helpers */
#include <stdio.h>
#include "util.h"

static int total;

/* Remembers the count. */
void init(int count)
{
    total = count;
}

void report(int value)
{
#ifdef DEBUG
    fprintf(stderr, "debug: %d\n", value);
#endif
    printf("%d of %d\n", value, total);
}
