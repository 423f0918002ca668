/*
 * Defines slow_path unconditionally, but helper only while config.h keeps HAVE_HELPER nonzero.
 */
#include <config.h>

int slow_path(void)
{
    return 0;
}

#if HAVE_HELPER
int helper(int x)
{
    return x;
}
#endif
