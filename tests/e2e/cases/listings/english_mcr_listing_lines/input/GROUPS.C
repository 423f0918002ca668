#ifdef DEBUG
#IF LEVEL > 1
int trace;
#ELSE
  #if 0
# if 0
#endif
int debug;
#elif defined(TEST)
#endif
