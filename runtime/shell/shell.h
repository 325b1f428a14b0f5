// The start-up and the run of a program. What the core calls on the shell
// (the message pump, WNDPROC, error reporting) is declared in
// runtime/core/window.h.
#pragma once

#include "runtime/shell/host.h"

namespace runtime {

// ---- run.cpp
// Loads the executable at path, runs it and cleans up. Returns the exit
// code: 0 at the end of the program, 200 after STOP, the error number after
// a fatal or initialization error.
int runprogram(runstate& rt, const char* path);

} // namespace runtime
