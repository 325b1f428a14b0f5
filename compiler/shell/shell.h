// The compiler's shell: the command line, and the two services it offers
// besides compiling.
#pragma once

namespace compiler {

// Prints the image of a compiled executable (header fields, constants,
// literals and the bytecode listing) on stdout. Returns an exit code.
int listexecutable(const char* path);
// Starts a compiled executable with the run time found beside wtw
// (wtwpath is the path of the running wtw). Returns the run's exit code.
int runexecutable(const char* exepath, const char* wtwpath);

// The command line: wtw [--run] [--debug] [-o OUT] [--diagnostics=gnu] [--list EXE] SOURCE
int cli(int argc, char** argv);

} // namespace compiler
