// wtwlib11 PROGRAM: runs a compiled program. The exit code is 0 after the
// end of the program, 200 after STOP and the error number after a fatal
// run-time or initialization error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runtime/core/core.h"
#include "runtime/shell/host.h"

int main(int argc, char** argv) {
    using namespace runtime;
    const char* display = std::getenv("WTW_DISPLAY");
    if (display && *display && std::strcmp(display, "headless") != 0) {
        std::fprintf(stderr, "wtwlib11: WTW_DISPLAY=%s is not available; use headless\n", display);
        return 2;
    }
    std::unique_ptr<host> h = makeheadlesshost();
    runstate rt{*h};
    if (argc != 2) {
        std::fprintf(stderr, "usage: wtwlib11 PROGRAM.EXE\n");
        twerror(rt, errbadimage);
        return errbadimage;
    }
    return runprogram(rt, argv[1]);
}
