// The image writer (placeholder until it lands): no executable is made yet.
#include "compiler/core/compiler.h"

namespace compiler {

int makerun(compilestate&) { return -1; }

} // namespace compiler
