/*
 * Includes s2.ERR, then defines with_v or without_v, depending on V.
 */
#include "s2.ERR"
#ifdef V
int with_v(void) { return 1; }
#else
int without_v(void) { return 0; }
#endif
