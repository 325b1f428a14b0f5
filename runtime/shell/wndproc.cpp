// The message pump: before every statement the interpreter asks here
// whether the host has an event for the program.
#include "runtime/core/core.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

// The host is asked for an event only on every pollinterval-th statement,
// so a tight loop pays a counter increment per statement and still sees a
// close request within microseconds. Setting messagecheckcount to 100 (as a
// scroll does) makes the next check ask. Counting statements rather than
// time keeps a run the same from one machine to the next; a host whose poll
// is expensive limits itself further.
constexpr int pollinterval = 100;

} // namespace

int messagecheck(runstate& rt, bool waiting) {
    shellstate& sh = rt.shell;
    if (!waiting) {
        if (++sh.messagecheckcount < pollinterval) return 0;
        sh.messagecheckcount = 0;
    }
    event ev;
    if (rt.host.nextevent(ev, waiting)) WNDPROC(rt, ev);
    return rt.core.done ? 1 : 0;
}

void WNDPROC(runstate& rt, const event& ev) {
    switch (ev.kind) {
    case evclose: rt.core.done = 1; break;
    case evchar:
    case evkeydown: keyevent(rt, ev); break;
    case evmousemove:
    case evmousedown:
    case evmouseup:
        rt.shell.mousex = ev.x;
        rt.shell.mousey = ev.y;
        break;
    default: break;
    }
}

} // namespace runtime
