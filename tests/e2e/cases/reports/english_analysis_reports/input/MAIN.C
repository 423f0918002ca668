/* MAIN.C */
int init(void);
int run(int n);





int main(void)
{
    int x;
    init();
    return run(1);
}














int init(void)
{
    return 0;
}






int run(int n)
{
    if (n)
        return run(n - 1);
    return 0;
}
