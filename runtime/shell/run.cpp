// One run of a compiled program: load, open the window, execute, clean up.
#include "runtime/console/console.h"
#include "runtime/console/host.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"
#include "runtime/shell/shell.h"

namespace runtime {

int runloaded(runstate& rt) {
    try {
        startexecution(rt);
        execute(rt);
    } catch (const runend& e) {
        if (e.report) showrterror(rt, e.code);
        return e.code;
    }
    return 0;
}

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
    int code = runloaded(rt);
    rt.host.flush();
    rt.host.endofrun();
    // A printer file that could not be written ends an otherwise good run
    // with the code of a failed write.
    if (!printerwritten(rt.console) && code == 0) code = errwrite;
    cleanup(rt);
    return code;
}

} // namespace runtime
