// The arithmetic of one expression operation, shared by the evaluator and
// the quick forms. Each returns 0 or the run-time error the operation
// raises (division by zero, a failure of pow); the result it leaves in the
// temporary is the one the expression goes on with when the error is
// trapped.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/numconv.h"
#include "common/operands.h"
#include "runtime/core/core.h"

namespace runtime {

// pow's failures as 2000 + their kind: 1 outside the domain, 2
// singularity, 3 overflow, 4 underflow; 0 when r is a proper result.
inline int powfailure(double a, double b, double r) {
    int kind = 0;
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b))
        kind = 1;
    else if (std::isinf(r) && a == 0)
        kind = 2;
    else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
        kind = 3;
    else if (r == 0 && a != 0 && std::isfinite(a) && std::isfinite(b))
        kind = 4;
    return kind ? 2000 + kind : 0;
}

inline int16_t truth(bool v) { return v ? -1 : 0; }

// pow(a, b) for the double values of two numbers. A small whole exponent
// whose result is exact in a double is multiplied out: pow's error is below
// one unit in the last place, so it returns an exact result exactly, and the
// product is that result (a whole |a| up to 8192 keeps a^4 within 53 bits;
// any float's square takes at most 48). Everything else goes to pow.
inline double power(double a, double b) {
    if (b == 2) return a * a;
    if (b == 1) return a;
    if ((b == 3 || b == 4) && std::fabs(a) <= 8192 && a == std::trunc(a))
        return b == 3 ? a * a * a : (a * a) * (a * a);
    return std::pow(a, b);
}

// a ^ 0.5 and a ^ 1.5 where only the float of the result counts (float
// mode), for a positive finite base, from the square root: it is correctly
// rounded, so the double r below is within 3 units of 2^-53 of the exact
// power, and pow's result within about one. Both therefore lie inside
// [lo, hi]; when that whole interval rounds to one float, pow's float is
// that float, and r gives it. False otherwise (a float rounding boundary
// close by: 127 of the two billion positive floats for 0.5, 3,017 for 1.5)
// and for every other case, which pow decides. pow's result for such a
// base is a positive finite double, which powfailure takes for no failure.
inline bool halfpower(double a, double b, float& f) {
    if ((b != 0.5 && b != 1.5) || !(a > 0) || a > 3.40282347e38) return false;
    double s = std::sqrt(a);
    double r = b == 0.5 ? s : a * s;
    double lo = r * (1 - 0x1p-49), hi = r * (1 + 0x1p-49);
    if (float(lo) != float(hi)) return false;
    f = float(r);
    return true;
}

// Integer mode: both operands are 16-bit integers; + - * wrap at 16 bits.
// Any other operator code does nothing.
inline int intoperation(corestate& c, uint8_t op, uint8_t s, int16_t a, int16_t b) {
    using namespace common;
    int16_t& r = c.istatementarea[s];
    switch (op) {
    case boadd: r = wrap16(int32_t(a) + b); return 0;
    case bosub: r = wrap16(int32_t(a) - b); return 0;
    case bomul: r = wrap16(int32_t(a) * b); return 0;
    case bodiv:
    case boidiv:
        if (b == 0) {
            r = 0;
            return errdivzero;
        }
        r = wrap16(int32_t(a) / b); // -32768 / -1 wraps to -32768
        return 0;
    case bopow: {
        double p = power(double(a), double(b));
        c.statementarea[s] = float(p);
        r = toint16(p);
        return powfailure(a, b, p);
    }
    case bolt: r = truth(a < b); return 0;
    case boeq: r = truth(a == b); return 0;
    case bogt: r = truth(a > b); return 0;
    case boge: r = truth(a >= b); return 0;
    case bole: r = truth(a <= b); return 0;
    case bone: r = truth(a != b); return 0;
    case boand: r = int16_t(a & b); return 0;
    case boor: r = int16_t(a | b); return 0;
    default: return 0;
    }
}

// Float mode on two numbers: arithmetic into the float temporary,
// comparisons and AND/OR into the integer one.
// A classic program reports a sum, difference, product or quotient beyond
// the range of a single as overflow (2003) and goes on, when the error is
// trapped, with the largest single of the result's sign.
inline int classicoverflow(const corestate& c, float& f) {
    if (!c.classic || std::isfinite(f) || std::isnan(f)) return 0;
    f = std::copysign(3.40282347e38f, f);
    return 2003;
}

inline int floatoperation(corestate& c, uint8_t op, uint8_t s, float a, float b) {
    using namespace common;
    float& f = c.statementarea[s];
    int16_t& i = c.istatementarea[s];
    switch (op) {
    case boadd: f = a + b; return classicoverflow(c, f);
    case bosub: f = a - b; return classicoverflow(c, f);
    case bomul: f = a * b; return classicoverflow(c, f);
    case bodiv:
        if (b == 0) {
            f = 0;
            return errdivzero;
        }
        f = a / b;
        return classicoverflow(c, f);
    case boidiv: {
        int16_t ia = toint16(a);
        int16_t ib = toint16(b);
        if (ib == 0) {
            f = 0;
            return errdivzero;
        }
        f = float(int32_t(ia) / ib);
        return 0;
    }
    case bopow: {
        if (halfpower(a, b, f)) return 0;
        double p = power(double(a), double(b));
        f = float(p);
        return powfailure(a, b, p);
    }
    case bolt: i = truth(a < b); return 0;
    case boeq: i = truth(a == b); return 0;
    case bogt: i = truth(a > b); return 0;
    case boge: i = truth(a >= b); return 0;
    case bole: i = truth(a <= b); return 0;
    case bone: i = truth(a != b); return 0;
    case boand: i = int16_t(toint16(a) & toint16(b)); return 0;
    case boor: i = int16_t(toint16(a) | toint16(b)); return 0;
    default: return 0;
    }
}

// The number functions that cannot fail, shared by their routines and the
// quick forms. INT: the greatest whole number not above x, kept to 16 bits;
// a value not below 0 gets a nudge first, so INT(0.99999994) is 1. FIX:
// truncation toward zero, kept to 16 bits, with the same nudge. ABS: not
// limited to 16 bits. SGN: 1, -1 or 0 (NaN has no sign).
constexpr double intnudge = 0.0000001;
inline float intfunction(float x) {
    if (x < 0 && x != std::trunc(x)) x = x - 1;
    double v = x >= 0 ? double(x) + intnudge : double(x);
    return float(common::toint16(v));
}
inline float fixfunction(float x) {
    double v = x >= 0 ? double(x) + intnudge : double(x);
    return float(common::toint16(v));
}
inline float absfunction(float x) { return x < 0 ? 0 - x : x; }
inline float sgnfunction(float x) { return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f; }

} // namespace runtime
