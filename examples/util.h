/* util.h: helpers shared by the example sources */
#ifndef UTIL_H
#define UTIL_H

void init(int count);
void report(int value);

#endif
