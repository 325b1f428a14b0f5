// Compiler diagnostics: the listed lines, their counts and limits.
#include "compiler/core/compiler.h"

namespace compiler {

void error(compilestate& cs, int) { ++cs.errors; }

} // namespace compiler
