#define VERSION 2
#define VERSION 3
#error in header
