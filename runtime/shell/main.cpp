// wtwlib11: placeholder until the run time lands.
int main() { return 0; }
