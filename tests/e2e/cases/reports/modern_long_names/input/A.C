int shared_prefix_of_thirty_bytes_alpha(void) { return 0; }
int shared_prefix_of_thirty_bytes_beta(void) { return shared_prefix_of_thirty_bytes_alpha(); }
