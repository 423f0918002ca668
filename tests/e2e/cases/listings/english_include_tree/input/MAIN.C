#include "A.H"
#include "B.H"
#include "none.h"
#include "B.H"
int main(void) { return 0; }
