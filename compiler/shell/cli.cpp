// The command-line compiler.
#include "compiler/shell/shell.h"

namespace compiler {

int cli(int, char**) { return 0; }

} // namespace compiler
