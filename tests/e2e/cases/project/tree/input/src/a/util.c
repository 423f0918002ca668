/*
 * Defines fast_path, which passes 1 to the helper defined in b/util.c.
 */
#include "config.h"

int fast_path(void)
{
    return helper(1);
}
