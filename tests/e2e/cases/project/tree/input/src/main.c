/*
 * Calls fast_path or slow_path depending on USE_FAST, then returns helper(VERSION), here 2.
 */
#include "config.h"

int main(void)
{
#ifdef USE_FAST
    fast_path();
#else
    slow_path();
#endif
    return helper(VERSION);
}
