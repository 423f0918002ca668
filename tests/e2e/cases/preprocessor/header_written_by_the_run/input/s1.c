/*
 * Defines one function after including s2.ERR, which must be found first.
 */
#include "s2.ERR"
int one(void) { return 1; }
