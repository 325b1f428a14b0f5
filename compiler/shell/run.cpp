// Listing and running compiled executables (placeholder until it lands).
#include <cstdio>

#include "compiler/shell/shell.h"

namespace compiler {

int listexecutable(const char* path) {
    fprintf(stderr, "wtw: cannot list %s yet\n", path);
    return 1;
}

int runexecutable(const char* exepath, const char*) {
    fprintf(stderr, "wtw: cannot run %s yet\n", exepath);
    return 1;
}

} // namespace compiler
