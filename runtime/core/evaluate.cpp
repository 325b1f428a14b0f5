// The expression evaluator. A block is 255, then operations of the form
// operator, mode, slot, first operand, second operand, then 254 and the
// result reference. There is no precedence and no stack at run time: the
// compiler has put the operations in the order they must run, each writing
// into a numbered temporary.
#include <cmath>

#include "common/bytes.h"
#include "common/numconv.h"
#include "runtime/core/arith.h"
#include "runtime/core/core.h"

namespace runtime {

using namespace common;

namespace {

// Float mode with fetched operands: a string first operand makes + a concatenation and
// the comparisons string comparisons.
void mixedoperation(corerun& rt, uint8_t op, uint8_t s, operandref r1, datum& d1, operandref r2, datum& d2) {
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
        int cmp = comparestring(d1.text, d2.text, rt.core.books);
        a = cmp == 2 ? 1.0f : 0.0f;
        b = cmp == 1 ? 1.0f : 0.0f;
    }
    if (int e = floatoperation(rt.core, op, s, a, b)) displayrterror(rt, e);
}

} // namespace

void evaluate(corerun& rt, int) {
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
                        if (int e = intoperation(c, at[0], s, a, b)) displayrterror(rt, e);
                        continue;
                    }
                } else {
                    float a, b;
                    if (simplefloat(c, at[3], n1, a) && simplefloat(c, at[6], n2, b)) {
                        c.runpoint = p + 9;
                        if (int e = floatoperation(c, at[0], s, a, b)) displayrterror(rt, e);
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
            if (int e = intoperation(c, op, s, a, b)) displayrterror(rt, e);
        } else {
            operandref r1 = nextref(rt);
            if (op == boadd && appendtracked(c, r1)) {
                // A + X where A is a string the in-place appending tracks
                // (see appendtrack): the temporary is extended in place when
                // that gives the same blocks. Reading A has no effect of its
                // own and X cannot change it, so A is taken from the tracked
                // text, before X as after it.
                d1.number = 0;
                operandref r2 = nextref(rt);
                getdata(rt, r2, d2);
                if (isstringkind(r2.type, r2.number) && appendinplace(rt, s, r1, d2.text)) continue;
                appendread(c, r1, d1.text);
                if (isstringkind(r2.type, r2.number)) {
                    mixedoperation(rt, op, s, r1, d1, r2, d2);
                    noteappend(rt, s, r1, d2.text);
                    continue;
                }
                mixedoperation(rt, op, s, r1, d1, r2, d2);
                continue;
            }
            getdata(rt, r1, d1);
            operandref r2 = nextref(rt);
            getdata(rt, r2, d2);
            mixedoperation(rt, op, s, r1, d1, r2, d2);
        }
    }
}

int16_t getintresult(corerun& rt) {
    operandref r = nextref(rt);
    if (isintkind(r.type)) return fetchint(rt, r);
    float v;
    if (simplefloat(rt.core, r.type, r.number, v)) return toint16(v);
    datum d;
    getdata(rt, r, d);
    return isstringkind(r.type, r.number) ? 0 : toint16(d.number);
}

float getdresult(corerun& rt) {
    operandref r = nextref(rt);
    float v;
    if (simplefloat(rt.core, r.type, r.number, v)) return v;
    if (isintkind(r.type)) return float(fetchint(rt, r));
    datum d;
    getdata(rt, r, d);
    return d.number;
}

void getstringresult(corerun& rt, std::string& name1) {
    datum d;
    getdata(rt, nextref(rt), d);
    name1.swap(d.text);
}

int16_t intexpression(corerun& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    return getintresult(rt);
}

float floatexpression(corerun& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    return getdresult(rt);
}

void stringexpression(corerun& rt, int rtcmd, std::string& name1) {
    evaluate(rt, rtcmd);
    getstringresult(rt, name1);
}

} // namespace runtime
