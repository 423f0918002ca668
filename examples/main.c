/* main.c: a small program for QUORIX to analyse */
#include <stdio.h>
#include "util.h"

#define VERBOSE 1

static int run(int depth);

/* Entry point: set up, then run the counter. */
int main(int argc, char **argv)
{
    init(argc);
#if VERBOSE
    printf("starting with %d arguments\n", argc);
#else
    (void)argv;
#endif
    return run(3);
}

/* Counts down, calling itself. */
static int run(int depth)
{
    if (depth > 0) {
        report(depth);
        return run(depth - 1);
    }
    return 0;
}
