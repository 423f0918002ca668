/*
 * Counts recursive calls in a shared counter; doubles only while LIMIT exceeds 2.
 */
#include "../inc/util.h"
#include "missing.h"
extern int counter;
int helper(int n)
{
    counter++;
    return n > 0 ? helper(n - 1) : 0;
}
int twice(int x)
{
#if LIMIT > 2
    x += x;
#endif
    return x;
}
