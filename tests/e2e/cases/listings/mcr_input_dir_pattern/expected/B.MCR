【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers

★条件コンパイルネスト対応出力

 行 ネスト 対応行　ソースリスト
-------------------------------------------------------------------------------
   1: 1:▽    :	#ifndef B_H
   2: 1:      :	|	int b;
   3: 1:△   1:	#endif


