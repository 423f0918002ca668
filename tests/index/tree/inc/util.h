/*
 * Declarations shared by both sources; the guard makes repeated includes harmless.
 */
#ifndef UTIL_H
#define UTIL_H
#define LIMIT 3
int helper(int n);
int twice(int n);
#endif
