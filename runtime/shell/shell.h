// The start-up and the run of a program. What the core calls on the shell
// (the message pump, WNDPROC, error reporting) is declared in
// runtime/core/window.h.
#pragma once

#include "runtime/shell/host.h"

namespace runtime {

// ---- cellfont.cpp
// Chooses the cell font at start-up: the image's cell height, or when the
// image has none (0 x 0) the tallest cell not above the system fixed font's;
// charxsize and charysize become the cell the chosen face measures.
void selectcellfont(shellstate& sh);
// "Smaller Font", "Larger Font": the next smaller or larger cell (the old
// one when there is none), and the window fitted to it.
void smallerfont(runstate& rt);
void largerfont(runstate& rt);
// "Make Current Font Default": writes the cell into the program file's
// image (its first four bytes), so the program starts with it next time.
// Reports nothing; a file that cannot be opened is left alone.
void savefontdefault(runstate& rt);
// Fits the window to the text window in cells of the current size.
void SetWindowSize(runstate& rt);

// ---- run.cpp
// Loads the executable at path, runs it and cleans up. Returns the exit
// code: 0 at the end of the program, 200 after STOP, the error number after
// a fatal or initialization error.
int runprogram(runstate& rt, const char* path);

} // namespace runtime
