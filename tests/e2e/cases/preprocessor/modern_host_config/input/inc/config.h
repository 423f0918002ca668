/* Sets LEVEL to 3 and adds an #ident string, a common extension. */
#define LEVEL 3
#ident "config 1.0"
