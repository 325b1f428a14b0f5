// wtwlib11 PROGRAM: runs a compiled program. The exit code is 0 after the
// end of the program, 200 after STOP and the error number after a fatal
// run-time or initialization error.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "runtime/core/core.h"
#include "runtime/shell/host.h"
#include "runtime/shell/shell.h"

int main(int argc, char** argv) {
    using namespace runtime;
    std::string_view name = hostchoice(std::getenv("WTW_DISPLAY"), std::getenv("DISPLAY"),
                                       std::getenv("WAYLAND_DISPLAY"), onterminal());
    std::unique_ptr<host> h = makehost(name);
    if (!h) {
        std::fprintf(stderr, "wtwlib11: WTW_DISPLAY=%.*s is not available; use %s\n", int(name.size()),
                     name.data(), hostnames);
        return 2;
    }
    runstate rt{*h};
    if (argc != 2) {
        std::fprintf(stderr, "usage: wtwlib11 PROGRAM.EXE\n");
        twerror(rt, errbadimage);
        return errbadimage;
    }
    return runprogram(rt, argv[1]);
}
