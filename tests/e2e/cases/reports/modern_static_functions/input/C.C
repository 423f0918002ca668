int helper(void) {
    return 3;
}
int shared(void) {
    return helper();
}
