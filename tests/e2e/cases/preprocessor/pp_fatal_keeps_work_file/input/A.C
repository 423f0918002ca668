int x;
/* never closed
still
