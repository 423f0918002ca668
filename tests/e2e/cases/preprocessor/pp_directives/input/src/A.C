#include "B.H"
#include <NOTHERE.H>
#if VERSION >= 2
int v2;
#else
int v1;
#endif
#line 100 "MAIN"
#error done
