// The run time in the page: runs the program file the page names with the
// web host, and tells the page how the run ended.
#include <emscripten.h>

#include <cstdio>

#include "runtime/shell/shell.h"
#include "runtime/web/web.h"

extern "C" void wtwweb_ended(int code);

int main(int argc, char** argv) {
    using namespace runtime;
    std::unique_ptr<host> h = makewebhost();
    int code = errbadimage;
    {
        runstate rt{*h};
        if (argc == 2) code = runprogram(rt, argv[1]);
    }
    std::fflush(nullptr);
    wtwweb_ended(code);
    return code;
}
