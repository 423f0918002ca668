#include "/dev/zero"
#include </dev/zero>
int a;
