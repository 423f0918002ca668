/* Supplies VERSION as a number and HAVE_HELPER as a nonzero switch for #if. */
#define VERSION 2
#define HAVE_HELPER 1
