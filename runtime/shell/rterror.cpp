// Reporting of run-time and initialization errors.
#include <cstdio>

#include "runtime/core/core.h"
#include "runtime/shell/host.h"

namespace runtime {

void displayrterror(runstate& rt, int n) {
    if (n >= 1000 && rt.core.debuglevel == 5) {
        if (!rt.core.runtimedvars.empty()) rt.core.runtimedvars[0] = float(n); // ERR
        return;
    }
    // The offset is shown as a signed 16-bit number, so offsets above 32767 print negative.
    char text[64];
    std::snprintf(text, sizeof text, " runtime error %d at %d", n, int(int16_t(uint16_t(rt.core.runpoint))));
    rt.host.messagebox("Runtime Error", text);
    throw runend{n};
}

void twerror(runstate& rt, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "Error #%d", n);
    rt.host.messagebox("Initialization Error", text);
}

} // namespace runtime
