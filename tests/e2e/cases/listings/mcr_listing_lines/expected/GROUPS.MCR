【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers

★条件コンパイルネスト対応出力

 行 ネスト 対応行　ソースリスト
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


