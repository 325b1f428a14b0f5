// The expression evaluator. A block is 255, then operations of the form
// operator, mode, slot, first operand, second operand, then 254 and the
// result reference. There is no precedence and no stack at run time: the
// compiler has put the operations in the order they must run, each writing
// into a numbered temporary.
#include <cmath>

#include "common/bytes.h"
#include "common/numconv.h"
#include "runtime/core/core.h"

namespace runtime {

using namespace common;

namespace {

// pow with the library's failures reported as 2000 + their kind: 1 outside
// the domain, 2 singularity, 3 overflow, 4 underflow. A trapped failure
// leaves pow's own result.
double rtpow(runstate& rt, double a, double b) {
    double r = std::pow(a, b);
    int kind = 0;
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b))
        kind = 1;
    else if (std::isinf(r) && a == 0)
        kind = 2;
    else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
        kind = 3;
    else if (r == 0 && a != 0 && std::isfinite(a) && std::isfinite(b))
        kind = 4;
    if (kind) displayrterror(rt, 2000 + kind);
    return r;
}

int16_t truth(bool v) { return v ? -1 : 0; }

// Integer mode: both operands are 16-bit integers; + - * wrap at 16 bits.
void intoperation(runstate& rt, uint8_t op, uint8_t s, int16_t a, int16_t b) {
    corestate& c = rt.core;
    int16_t& r = c.istatementarea[s];
    switch (op) {
    case boadd: r = wrap16(int32_t(a) + b); break;
    case bosub: r = wrap16(int32_t(a) - b); break;
    case bomul: r = wrap16(int32_t(a) * b); break;
    case bodiv:
    case boidiv:
        if (b == 0) {
            r = 0;
            displayrterror(rt, errdivzero);
        } else {
            r = wrap16(int32_t(a) / b); // -32768 / -1 wraps to -32768
        }
        break;
    case bopow: {
        double p = rtpow(rt, a, b);
        c.statementarea[s] = float(p);
        r = toint16(p);
        break;
    }
    case bolt: r = truth(a < b); break;
    case boeq: r = truth(a == b); break;
    case bogt: r = truth(a > b); break;
    case boge: r = truth(a >= b); break;
    case bole: r = truth(a <= b); break;
    case bone: r = truth(a != b); break;
    case boand: r = int16_t(a & b); break;
    case boor: r = int16_t(a | b); break;
    default: break;
    }
}

// Float mode on two numbers.
inline void floatnumbers(runstate& rt, uint8_t op, uint8_t s, float a, float b) {
    corestate& c = rt.core;
    float& f = c.statementarea[s];
    int16_t& i = c.istatementarea[s];
    switch (op) {
    case boadd: f = a + b; break;
    case bosub: f = a - b; break;
    case bomul: f = a * b; break;
    case bodiv:
        if (b == 0) {
            f = 0;
            displayrterror(rt, errdivzero);
        } else {
            f = a / b;
        }
        break;
    case boidiv: {
        int16_t ia = toint16(a);
        int16_t ib = toint16(b);
        if (ib == 0) {
            f = 0;
            displayrterror(rt, errdivzero);
        } else {
            f = float(int32_t(ia) / ib);
        }
        break;
    }
    case bopow: f = float(rtpow(rt, a, b)); break;
    case bolt: i = truth(a < b); break;
    case boeq: i = truth(a == b); break;
    case bogt: i = truth(a > b); break;
    case boge: i = truth(a >= b); break;
    case bole: i = truth(a <= b); break;
    case bone: i = truth(a != b); break;
    case boand: i = int16_t(toint16(a) & toint16(b)); break;
    case boor: i = int16_t(toint16(a) | toint16(b)); break;
    default: break;
    }
}

// Float mode: singles; a string first operand makes + a concatenation and
// the comparisons string comparisons.
void floatoperation(runstate& rt, uint8_t op, uint8_t s, operandref r1, datum& d1, operandref r2, datum& d2) {
    float a = d1.number;
    float b = d2.number;
    if (isstringkind(r1.type, r1.number)) {
        if (op == boadd) {
            if (isstringkind(r2.type, r2.number)) {
                concatenate(rt, s, d1.text, d2.text);
                return;
            }
            stringtosv(rt, 0, s, d1.text);
            if (r2.type == otfloatconst || r2.type == otintconst) displayrterror(rt, errnotstring);
            return;
        }
        // The comparison answer becomes a pair of numbers that the numeric
        // comparison below orders the same way.
        int cmp = comparestring(d1.text, d2.text);
        a = cmp == 2 ? 1.0f : 0.0f;
        b = cmp == 1 ? 1.0f : 0.0f;
    }
    floatnumbers(rt, op, s, a, b);
}

} // namespace

void evaluate(runstate& rt, int) {
    corestate& c = rt.core;
    ++c.runpoint; // the block marker
    // The evaluator never runs inside itself (function arguments are plain
    // operands), so its two operand buffers can be kept in the state.
    datum& d1 = c.evala;
    datum& d2 = c.evalb;
    for (;;) {
        // Most operations combine two plain numbers (constants, variables,
        // temporaries): they are read straight from the buffer. runpoint is
        // where the general path below would leave it before the operation
        // runs, so an error reports the same offset.
        uint32_t p = c.runpoint;
        if (size_t(p) + 9 <= c.runtime.size()) {
            const uint8_t* at = c.runtime.data() + p;
            if (at[0] == exprend) {
                c.runpoint = p + 1;
                return;
            }
            uint8_t s = at[2];
            if (s < maxtemps) {
                uint16_t n1 = getword(at + 4), n2 = getword(at + 7);
                if (at[1] == modeinteger) {
                    int16_t a, b;
                    if (simpleint(c, at[3], n1, a) && simpleint(c, at[6], n2, b)) {
                        c.runpoint = p + 9;
                        intoperation(rt, at[0], s, a, b);
                        continue;
                    }
                } else {
                    float a, b;
                    if (simplefloat(c, at[3], n1, a) && simplefloat(c, at[6], n2, b)) {
                        c.runpoint = p + 9;
                        floatnumbers(rt, at[0], s, a, b);
                        continue;
                    }
                }
            }
        }
        uint8_t op = nextbyte(rt);
        if (op == exprend || c.runpoint >= c.runtime.size()) return;
        uint8_t mode = nextbyte(rt);
        uint8_t s = nextbyte(rt);
        if (s >= maxtemps) displayrterror(rt, errbadreference);
        // Each operand is fetched completely (subscripts, arguments) before
        // the next reference is read.
        if (mode == modeinteger) {
            int16_t a = fetchint(rt, nextref(rt));
            int16_t b = fetchint(rt, nextref(rt));
            intoperation(rt, op, s, a, b);
        } else {
            operandref r1 = nextref(rt);
            getdata(rt, r1, d1);
            operandref r2 = nextref(rt);
            getdata(rt, r2, d2);
            floatoperation(rt, op, s, r1, d1, r2, d2);
        }
    }
}

int16_t getintresult(runstate& rt) {
    operandref r = nextref(rt);
    if (isintkind(r.type)) return fetchint(rt, r);
    float v;
    if (simplefloat(rt.core, r.type, r.number, v)) return toint16(v);
    datum d;
    getdata(rt, r, d);
    return isstringkind(r.type, r.number) ? 0 : toint16(d.number);
}

float getdresult(runstate& rt) {
    operandref r = nextref(rt);
    float v;
    if (simplefloat(rt.core, r.type, r.number, v)) return v;
    if (isintkind(r.type)) return float(fetchint(rt, r));
    datum d;
    getdata(rt, r, d);
    return d.number;
}

void getstringresult(runstate& rt, std::string& name1) {
    datum d;
    getdata(rt, nextref(rt), d);
    name1.swap(d.text);
}

int16_t intexpression(runstate& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    return getintresult(rt);
}

float floatexpression(runstate& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    return getdresult(rt);
}

void stringexpression(runstate& rt, int rtcmd, std::string& name1) {
    evaluate(rt, rtcmd);
    getstringresult(rt, name1);
}

} // namespace runtime
