// The interpreter loop and the statements that steer it.
#include "common/opcodes.h"
#include "common/walk.h"
#include "runtime/core/core.h"
#include "runtime/shell/host.h"

namespace runtime {

void skipoperands(runstate& rt, uint8_t op) {
    common::codecursor c{rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint};
    common::skipoperands(c, op);
    rt.core.runpoint = uint32_t(c.pos);
}

void skipref(runstate& rt) {
    common::codecursor c{rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint};
    common::skipref(c);
    rt.core.runpoint = uint32_t(c.pos);
}

void rtskip(runstate& rt, int rtcmd) { skipoperands(rt, uint8_t(rtcmd)); }

void badopcode(runstate& rt, int) { displayrterror(rt, errbadopcode); }

void procend(runstate& rt, int) { rt.core.done = 1; }
void procchain(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procassign(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procgoto(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procif(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procdim(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procgosub(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procreturn(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procstop(runstate&, int) { throw runend{errstop}; }
void procdata(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procrestore(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void rtfread(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procfilenum(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procfor(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procnext(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }
void procseterrlevel(runstate& rt, int rtcmd) { rtskip(rt, rtcmd); }

void execute(runstate& rt) {
    rt.core.debuglevel = 7;
    rt.core.forindex = 0;
    rt.core.firstemptyblock = 0;
    rt.core.runpoint = 0;
    rt.core.done = 0;
    rt.console.currentcol = 1;
    while (!rt.core.done) {
        if (messagecheck(rt) > 0) {
            rt.core.done = 1;
            break;
        }
        int op = nextbyte(rt);
        optable[op](rt, op);
    }
}

} // namespace runtime
