// wtw: the command-line compiler.
#include "compiler/shell/shell.h"

int main(int argc, char** argv) { return compiler::cli(argc, argv); }
