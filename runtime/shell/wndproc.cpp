// The message pump: before every statement the interpreter asks here
// whether the host has an event for the program.
#include "runtime/core/core.h"
#include "runtime/shell/host.h"

namespace runtime {

int messagepoll(runstate& rt, bool waiting) {
    if (!waiting) rt.shell.messagecheckcount = 0;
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
    case evsyscommand:
        if (ev.code == cmdsmallerfont)
            smallerfont(rt);
        else if (ev.code == cmdlargerfont)
            largerfont(rt);
        else if (ev.code == cmdsavefont)
            savefontdefault(rt.shell);
        break;
    default: break;
    }
}

} // namespace runtime
