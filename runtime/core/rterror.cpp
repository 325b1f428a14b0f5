// Run-time errors: trapped into ERR, or the end of the run.
#include "runtime/core/core.h"

namespace runtime {

void displayrterror(corerun& rt, int n) {
    if (n >= 1000 && rt.core.debuglevel == 5) {
        if (!rt.core.runtimedvars.empty()) rt.core.runtimedvars[0] = float(n); // ERR
        if (rt.trappederror) rt.trappederror(rt, n);
        return;
    }
    throw runend{n, true};
}

} // namespace runtime
