// Built-in function dispatch by function code. A function routine starts
// with runpoint on its first argument reference and reads its arguments
// with getdata; a float result goes to out.number, a string to out.text.
#include <unistd.h>

#include <array>

#include "common/operands.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

using fnhandler = void (*)(corerun& rt, int code, datum& out);

namespace {

// Functions of subsystems not built yet: step over the arguments and give
// 0 or the empty string.
void rtfskip(corerun& rt, int code, datum& out) {
    for (int i = 0; i < common::getfunctioninfo(uint16_t(code)).args; ++i) skipref(rt);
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

constexpr std::array<fnhandler, 256> makefntable() {
    std::array<fnhandler, 256> t{};
    for (size_t code = 0; code < t.size(); ++code)
        if (common::functiontable[code].name) t[code] = rtfskip;
    using namespace common;
    t[fnlen] = rtflen;
    t[fnfreemem] = rtffreemem;
    t[fnasc] = rtfasc;
    t[fnval] = rtfval;
    t[fninstr3] = rtfinstr;
    t[fninstr2] = rtfinstr;
    t[fnchr] = rtfchr;
    t[fnright] = rtfright;
    t[fnleft] = rtfleft;
    t[fnmid] = rtfmid;
    t[fnstr] = rtfstr;
    t[fnstring] = rtfstring;
    t[fnspace] = rtfspace;
    t[fnucase] = rtfucase;
    t[fnint] = rtfint;
    t[fnfix] = rtffix;
    t[fnabs] = rtfabs;
    t[fnrnd] = rtfrnd;
    t[fntimer] = rtftimer;
    t[fnostype] = rtfostype;
    t[fncsrlin] = rtfcsrlin;
    t[fnpos] = rtfpos;
    t[fntime] = rtftime;
    t[fndate] = rtfdate;
    t[fninkey] = rtfinkey;
    t[fntab] = rtftab;
    t[fnrndclassic] = rtfrndclassic;
    for (uint16_t code : {fnsqr, fnsin, fncos, fntan, fnatn, fnlog, fnexp, fnsgn})
        t[code] = rtfmath;
    t[fneof] = rtfeof;
    t[fnloc] = rtfeof;
    t[fncomstati] = rtfcomstat;
    t[fninput2] = rtfinputd;
    t[fndir0] = rtfdir;
    t[fndir1] = rtfdir;
    t[fndir2] = rtfdir;
    t[fnmouseon] = rtfmouseon;
    t[fnmousex] = rtfmousex;
    t[fnmousey] = rtfmousey;
    t[fnmouseb] = rtfmouseb;
    return t;
}

constexpr std::array<fnhandler, 256> fntable = makefntable();

} // namespace

void callfunction(corerun& rt, uint16_t code, datum& out) {
    // Any other code yields no value and reads no arguments.
    if (code < fntable.size() && fntable[code]) fntable[code](rt, code, out);
}

} // namespace runtime
