/*
 * Sets counter to 3; helper's four calls make it 7, so main returns 14.
 */
#include "../inc/util.h"
int counter;
int main(void)
{
    counter = LIMIT;
    helper(counter);
    return twice(counter);
}
