// The link pass (placeholder until it lands).
#include "compiler/core/compiler.h"

namespace compiler {

int execute(compilestate&, int) { return 0; }

} // namespace compiler
