/* Defines one function and includes nothing, so it needs no header. */
int two(void) { return 2; }
