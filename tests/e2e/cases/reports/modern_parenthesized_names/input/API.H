typedef unsigned num;
extern int (api_get)(int n);
extern num (api_num)(void);
