int leaf(void);
int main(void) {
    helper();
    leaf();
    return 0;
}
int helper(void) {
    leaf();
    helper();
    return 0;
}
int leaf(void) {
    return 0;
}
