int f(void);
int g(void) { return 0; }
