[QUORIX: multi-function C source code analyzer] Ver 1.0   by the QUORIX developers

* Conditional compilation nesting listing

Line Nest Open  Source list
-------------------------------------------------------------------------------
   1: 1:▽    :	#ifdef DEBUG
   2: 2:▽    :	|	#IF LEVEL > 1
   3: 2:      :	|	|	int trace;
   4: 2:◇    :	|	#ELSE
   5: 2:      :	|	|	  #if 0
   6: 2:      :	|	|	# if 0
   7: 2:△   2:	|	#endif
   8: 1:      :	|	int debug;
   9: 1:◇    :	#elif defined(TEST)
  10: 1:△   1:	#endif


