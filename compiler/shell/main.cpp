// wtw: the compiler. Alone or with --gui it opens the compiler window when
// a display can be reached; otherwise it is the command-line compiler.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler/shell/shell.h"

int main(int argc, char** argv) {
    bool window = argc > 1 && strcmp(argv[1], "--gui") == 0;
    if (argc == 1 || window) {
#if WTW_GUI
        int code = compiler::gui(argc, argv);
        if (code >= 0) return code;
        if (window) {
            const char* d = getenv("DISPLAY");
            fprintf(stderr, "wtw: the compiler window needs a display, and none can be opened (DISPLAY=%s)\n",
                    d ? d : "");
            return 2;
        }
#else
        if (window) {
            fprintf(stderr, "wtw: this build has no compiler window\n");
            return 2;
        }
#endif
    }
    return compiler::cli(argc, argv);
}
