// Built-in function dispatch by function code, and the core's own
// functions. A function routine starts with runpoint on its first argument
// reference and reads its arguments with getdata; a float result goes to
// out.number, a string to out.text.
#include <unistd.h>

#include "common/operands.h"
#include "runtime/core/core.h"

namespace runtime {

// Functions of subsystems not built yet: step over the arguments and give
// 0 or the empty string.
void rtfskip(corerun& rt, int code, datum& out) {
    for (int i = 0; i < common::getfunctioninfo(uint16_t(code)).args; ++i)
        skipref(rt);
    out.number = 0;
    out.text.clear();
}

// LEN(a$): the length of the argument string.
void rtflen(corerun& rt, int, datum& out) {
    // The string is read into the result's buffer, which keeps its room.
    uint32_t sarraye = out.sarraye;
    getdata(rt, nextref(rt), out);
    out.sarraye = sarraye;
    out.number = float(out.text.size());
    out.text.clear();
}

// FREEMEM: free bytes of memory available to the program.
void rtffreemem(corerun&, int, datum& out) {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pagesize = sysconf(_SC_PAGESIZE);
    out.number = pages > 0 && pagesize > 0 ? float(double(pages) * double(pagesize)) : 0.0f;
}

void callfunction(corerun& rt, uint16_t code, datum& out) {
    // Any other code yields no value and reads no arguments.
    if (code < 256 && rt.fntable[code]) rt.fntable[code](rt, code, out);
}

} // namespace runtime
