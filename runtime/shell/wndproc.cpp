// The message pump: before every statement the interpreter asks here
// whether the host has an event for the program.
#include <chrono>

#include "runtime/core/core.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

// The clock is read only every pollinterval statements, and the host is
// polled only when at least pollmicros have passed since the last poll, so
// a tight loop pays a counter increment per statement.
constexpr int pollinterval = 256;
constexpr int64_t pollmicros = 2000;

int64_t nowmicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int messagecheck(runstate& rt, bool waiting) {
    shellstate& sh = rt.shell;
    if (!waiting) {
        if (++sh.messagecheckcount < pollinterval) return 0;
        sh.messagecheckcount = 0;
        int64_t now = nowmicros();
        if (now - sh.lastpoll < pollmicros) return 0;
        sh.lastpoll = now;
    }
    event ev;
    if (rt.host.nextevent(ev, waiting)) WNDPROC(rt, ev);
    return rt.core.done ? 1 : 0;
}

void WNDPROC(runstate& rt, const event& ev) {
    switch (ev.kind) {
    case evclose:
        rt.core.done = 1;
        break;
    case evchar:
    case evkeydown:
        keyevent(rt, ev);
        break;
    case evmousemove:
    case evmousedown:
    case evmouseup:
        rt.shell.mousex = ev.x;
        rt.shell.mousey = ev.y;
        break;
    default:
        break;
    }
}

} // namespace runtime
