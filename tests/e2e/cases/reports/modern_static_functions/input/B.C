int main(void) {
    return helper();
}
static int helper(void) {
    return shared();
}
