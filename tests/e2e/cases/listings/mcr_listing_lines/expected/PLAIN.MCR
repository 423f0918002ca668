【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers

★条件コンパイルネスト対応出力

 行 ネスト 対応行　ソースリスト
-------------------------------------------------------------------------------
   1: 0:      :	int a;
   2: 0:      :
   3: 0:      :	int main(void)
   4: 0:      :	{
   5: 0:      :		return a;
   6: 0:      :	}


