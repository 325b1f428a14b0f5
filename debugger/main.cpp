// wtwdbg: the debug adapter. It speaks the debug adapter protocol on its
// stdin and stdout; the program it runs (named by the launch request) gets
// other descriptors: stdin a quiet keyboard or the launch's key file,
// stdout nothing or the launch's transcript file, or the terminal the
// launch names.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "debugger/dap.h"

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: wtwdbg\n"
                    "  Speaks the debug adapter protocol on stdin and stdout; the launch request\n"
                    "  names the program (PROG.EXE) and its host. See docs/debugging.md.\n");
        return 0;
    }
    debugger::channel ch;
    ch.in = dup(0);
    ch.out = dup(1);
    // A keyboard nobody types on: the write end stays open, so the program
    // waits for keys as it would at a quiet keyboard, instead of taking the
    // end of its input as a close.
    int keys[2];
    if (pipe(keys) == 0) {
        dup2(keys[0], 0);
        close(keys[0]);
    }
    int nothing = open("/dev/null", O_WRONLY);
    if (nothing >= 0) {
        dup2(nothing, 1);
        close(nothing);
    }
    return debugger::serve(ch);
}
