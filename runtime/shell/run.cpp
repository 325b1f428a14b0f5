// One run of a compiled program: load, open the window, execute, clean up.
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/host.h"

namespace runtime {

int runprogram(runstate& rt, const char* path) {
    int rc = readrt(rt, path, 0);
    if (rc != 0) {
        twerror(rt, rc);
        cleanup(rt);
        return rc;
    }
    shellstate& sh = rt.shell;
    rt.host.openwindow(sh.windowname.data(), sh.rightcol - sh.leftcol + 1, sh.bottomrow - sh.toprow + 1,
                       sh.charxsize, sh.charysize);
    screenstart(rt);
    int code = 0;
    try {
        execute(rt);
    } catch (const runend& e) {
        code = e.code;
    }
    rt.host.flush();
    rt.host.endofrun(rt.console);
    cleanup(rt);
    return code;
}

} // namespace runtime
