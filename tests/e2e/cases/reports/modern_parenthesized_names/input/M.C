#include "API.H"
int (api_get)(int n)
{
    return n;
}
num api_num(void) { return (num)api_get(1); }
static num cut =
#ifdef NEVER
    2;
#endif
static int after(void) { return api_num(); }
