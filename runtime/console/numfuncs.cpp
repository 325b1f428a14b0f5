// The numeric, clock and system functions, and BEEP. Each function starts
// with runpoint on its first argument reference (if it has one) and leaves
// it after the last.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/numconv.h"
#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/console/host.h"
#include "runtime/core/arith.h"
#include "runtime/core/core.h"

namespace runtime {

namespace {

constexpr double ticksperday = 1573040.0; // the PC clock's ticks from midnight to midnight
constexpr double secondsperday = 86400.0;

float argument(consolerun& rt) {
    datum d;
    getdata(rt, nextref(rt), d);
    return d.number;
}

// The local time of day, with the seconds since midnight.
std::tm localnow(double& seconds) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::time_t t = ts.tv_sec;
    std::tm tm{};
    localtime_r(&t, &tm);
    seconds = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + ts.tv_nsec / 1e9;
    return tm;
}

} // namespace

// INT(x), FIX(x), ABS(x): see intfunction, fixfunction and absfunction.
void rtfint(consolerun& rt, int, datum& out) { out.number = intfunction(argument(rt)); }
void rtffix(consolerun& rt, int, datum& out) { out.number = fixfunction(argument(rt)); }
void rtfabs(consolerun& rt, int, datum& out) { out.number = absfunction(argument(rt)); }
void rtfintwhole(consolerun& rt, int, datum& out) { out.number = std::floor(argument(rt)); }
void rtffixwhole(consolerun& rt, int, datum& out) { out.number = std::trunc(argument(rt)); }

// RND: the same sequence in every run, from 0 to 1 inclusive.
void rtfrnd(consolerun& rt, int, datum& out) {
    uint32_t& state = rt.console.rndstate;
    state = state * 22695477u + 1u;
    uint32_t r = (state >> 16) & 32767;
    out.number = float(r / 32767.0);
}

// SQR, SIN, COS, TAN, ATN, LOG, EXP and SGN of one argument, computed in
// double and kept as a single. A failure is reported as the errors of ^
// are: 2001 outside the domain (SQR or LOG of a negative number), 2002 a
// singularity (LOG of 0), 2003 a result beyond the range of a single. The
// result the expression goes on with when the error is trapped is 0 (for
// an overflow the largest single of the right sign). A result too small
// for a single becomes 0 without an error.
void rtfmath(consolerun& rt, int code, datum& out) {
    double x = argument(rt);
    double r = 0;
    int failure = 0;
    switch (code) {
    case common::fnsqr:
        if (x < 0)
            failure = 2001;
        else
            r = std::sqrt(x);
        break;
    case common::fnsin: r = std::sin(x); break;
    case common::fncos: r = std::cos(x); break;
    case common::fntan: r = std::tan(x); break;
    case common::fnatn: r = std::atan(x); break;
    case common::fnlog:
        if (x < 0)
            failure = 2001;
        else if (x == 0)
            failure = 2002;
        else
            r = std::log(x);
        break;
    case common::fnexp: r = std::exp(x); break;
    case common::fnsgn: r = sgnfunction(float(x)); break;
    default: break;
    }
    constexpr double largest = 3.4028234663852886e38;
    if (!failure && !std::isfinite(r) && std::isfinite(x)) failure = 2003;
    if (!failure && std::fabs(r) > largest) failure = 2003;
    if (failure == 2003) r = r < 0 ? -largest : largest;
    out.number = failure && failure != 2003 ? 0.0f : float(r);
    if (failure) displayrterror(rt, failure);
}

// RANDOMIZE E: the seed's bits start RND's sequence afresh, so equal
// seeds repeat a sequence and different ones give different sequences.
// RANDOMIZE alone takes the clock's nanoseconds as the seed.
void procrandomize(consolerun& rt, int rtcmd) {
    uint32_t seed = 0;
    if (rtcmd == common::oprandomize) {
        float v = floatexpression(rt, rtcmd);
        std::memcpy(&seed, &v, sizeof seed);
    } else {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        seed = uint32_t(ts.tv_sec) * 1000003u ^ uint32_t(ts.tv_nsec);
    }
    rt.console.rndstate = seed ^ 0x5DEECE6Du;
}

// RND of a classic program: from 0 up to, not including, 1, as the
// Minimal BASIC standard has it, with 24 bits of the generator's output
// (a single holds them exactly).
void rtfrndclassic(consolerun& rt, int, datum& out) {
    // A permuted congruential generator: the state steps as an LCG and its
    // output is scrambled, which passes the suite's tests of randomness.
    uint32_t& state = rt.console.rndstate;
    state = state * 747796405u + 2891336453u;
    uint32_t word = ((state >> ((state >> 28) + 4u)) ^ state) * 277803737u;
    word = (word >> 22) ^ word;
    out.number = float(double(word >> 8) / 16777216.0);
}

void rtfrndbooks(consolerun& rt, int code, datum& out) {
    float x = code == common::fnrndbooks ? argument(rt) : 1;
    if (x == 0) {
        out.number = rt.console.rndlast;
        return;
    }
    if (x < 0) {
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        rt.console.rndstate = bits ^ 0x5DEECE6Du;
    }
    rtfrndclassic(rt, code, out);
    rt.console.rndlast = out.number;
}

namespace {
int16_t cint(consolerun& rt) {
    float x = argument(rt);
    double r = x < 0 ? -std::floor(-double(x) + 0.5) : std::floor(double(x) + 0.5);
    if (!(r >= -32768.0 && r <= 32767.0)) displayrterror(rt, 2003);
    return common::toint16(r);
}
} // namespace

void rtfcint(consolerun& rt, int, datum& out) { out.number = cint(rt); }

void rtfhexoct(consolerun& rt, int code, datum& out) {
    char buf[16];
    std::snprintf(buf, sizeof buf, code == common::fnhex ? "%X" : "%o", unsigned(uint16_t(cint(rt))));
    out.text = buf;
}

// TIMER: clock ticks since midnight divided by 18.2, so it runs slightly
// fast (about 86,430 just before midnight).
void rtftimer(consolerun&, int, datum& out) {
    double seconds = 0;
    localnow(seconds);
    double ticks = std::floor(seconds * ticksperday / secondsperday);
    out.number = float(double(float(ticks)) / 18.2);
}

void rtfostype(consolerun&, int, datum& out) { out.number = 2; }

// CSRLIN: normally the cursor row; imaxrow + 1 during a pending line feed.
void rtfcsrlin(consolerun& rt, int, datum& out) { out.number = float(csrlin(rt.console) / 256 + 1); }

// POS(x): the argument is read and ignored; normally the cursor column.
void rtfpos(consolerun& rt, int, datum& out) {
    argument(rt);
    out.number = float((uint16_t(csrlin(rt.console)) & 0xFF) + 1);
}

std::string timetext(int hours, int minutes, int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
    return buf;
}

std::string datetext(int month, int day, int year) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%4d", month, day, year);
    return buf;
}

// TIME$: hh:mm:ss.
void rtftime(consolerun&, int, datum& out) {
    double seconds = 0;
    std::tm tm = localnow(seconds);
    out.text = timetext(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// DATE$: mm/dd/yyyy.
void rtfdate(consolerun&, int, datum& out) {
    double seconds = 0;
    std::tm tm = localnow(seconds);
    out.text = datetext(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

// BEEP: no operands.
void procbeep(consolerun& rt, int) { rt.host.beep(); }

} // namespace runtime
