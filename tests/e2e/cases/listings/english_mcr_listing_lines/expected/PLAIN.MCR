[QUORIX: multi-function C source code analyzer] Ver 1.0   by the QUORIX developers

* Conditional compilation nesting listing

Line Nest Open  Source list
-------------------------------------------------------------------------------
   1: 0:      :	int a;
   2: 0:      :
   3: 0:      :	int main(void)
   4: 0:      :	{
   5: 0:      :		return a;
   6: 0:      :	}


