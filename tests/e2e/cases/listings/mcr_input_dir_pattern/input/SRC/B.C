#ifndef B_H
int b;
#endif
