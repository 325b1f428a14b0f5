// One run of a compiled program: load, open the window, execute, clean up.
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/shell.h"

namespace runtime {

int runprogram(runstate& rt, const char* path) {
    rt.shell.estring = path;
    int rc = readrt(rt, path, 0);
    if (rc != 0) {
        twerror(rt, rc, path);
        cleanup(rt);
        return rc;
    }
    selectcellfont(rt.shell);
    SetWindowSize(rt);
    screenstart(rt);
    int code = 0;
    try {
        execute(rt);
    } catch (const runend& e) {
        code = e.code;
    }
    rt.host.flush();
    rt.host.endofrun();
    cleanup(rt);
    return code;
}

} // namespace runtime
