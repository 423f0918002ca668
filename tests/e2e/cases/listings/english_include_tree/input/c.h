/* c */
#include "D.H"
