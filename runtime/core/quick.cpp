// Quick forms. Most of a number-crunching program's time goes into a few
// kinds of statement: assignments of numbers and IFs whose expressions
// combine plain numbers (constants, variables, temporaries), elements of
// number arrays and INT, FIX, ABS or SGN of them, FOR, and the statements of
// flow (GOTO, GOSUB, RETURN, NEXT). Before the run each such statement is
// decoded once into a form whose operands are resolved to addresses, so
// running it reads no bytecode, and each form is linked to the forms of the
// statements it goes on to. The bytecode stays the program: a quick form
// runs exactly what its handler would (the statements of flow by the same
// rule functions, core.h), leaves runpoint where the handler would, and
// whenever the handler would do anything more (report or trap an
// error, refuse an array) the quick form gives up before it has stored
// anything and the handler runs the statement from its start instead. Its
// operations only write temporaries the statement itself computes first, so
// running them again gives the same values.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "common/bytes.h"
#include "common/numconv.h"
#include "common/opcodes.h"
#include "common/walk.h"
#include "runtime/core/arith.h"
#include "runtime/core/core.h"
#include "runtime/core/quickstr.h"

namespace runtime {

using namespace common;

namespace {

constexpr size_t dimheadersize = 3;

// ---- the operations

[[gnu::always_inline]] inline bool getfloat(corestate& c, const quickref& r, float& v);
[[gnu::always_inline]] inline bool getint(corestate& c, const quickref& r, int16_t& v);

// The operations of a block lie one after another in quickops, with
// blockend behind the last; each goes on to the next one itself (nextop).
bool blockend(corestate&, const quickop&) { return true; }

// Any operation: its operands read by their kinds.
bool generalop(corestate& c, const quickop& q) {
    if (q.mode == modeinteger) {
        int16_t a, b;
        if (!getint(c, q.a, a) || !getint(c, q.b, b) || intoperation(c, q.op, q.slot, a, b) != 0)
            return false;
        return nextop(c, q);
    }
    float a, b;
    if (!getfloat(c, q.a, a) || !getfloat(c, q.b, b) || floatoperation(c, q.op, q.slot, a, b) != 0)
        return false;
    return nextop(c, q);
}

// A plain operand as a float: a float, or an integer converted.
template <uint8_t kind> float plainfloat(const quickref& r) {
    if constexpr (kind == qkfloat)
        return *static_cast<const float*>(r.at);
    else
        return float(*static_cast<const int16_t*>(r.at));
}

// Operator op on two plain operands: floats or integers in float mode
// (kinds ka and kb), integers in integer mode.
template <uint8_t op, uint8_t ka, uint8_t kb> [[gnu::flatten]] bool floatop(corestate& c, const quickop& q) {
    if (floatoperation(c, op, q.slot, plainfloat<ka>(q.a), plainfloat<kb>(q.b)) != 0) return false;
    return nextop(c, q);
}
template <uint8_t op> [[gnu::flatten]] bool intop(corestate& c, const quickop& q) {
    if (intoperation(c, op, q.slot, *static_cast<const int16_t*>(q.a.at),
                     *static_cast<const int16_t*>(q.b.at)) != 0)
        return false;
    return nextop(c, q);
}

using quickrun = bool (*)(corestate&, const quickop&);
quickrun chooseelementop(const corestate& c, const quickop& q);

template <uint8_t ka, uint8_t kb> quickrun choosefloatop(uint8_t op) {
    switch (op) {
    case boadd: return floatop<boadd, ka, kb>;
    case bosub: return floatop<bosub, ka, kb>;
    case bomul: return floatop<bomul, ka, kb>;
    case bodiv: return floatop<bodiv, ka, kb>;
    case bolt: return floatop<bolt, ka, kb>;
    case boeq: return floatop<boeq, ka, kb>;
    case bogt: return floatop<bogt, ka, kb>;
    case boge: return floatop<boge, ka, kb>;
    case bole: return floatop<bole, ka, kb>;
    case bone: return floatop<bone, ka, kb>;
    default: return generalop;
    }
}

quickrun chooseop(const quickop& q) {
    if (isquickstring(q.a.kind) || isquickstring(q.b.kind)) return choosestringop(q);
    bool plain = (q.a.kind == qkfloat || q.a.kind == qkint) && (q.b.kind == qkfloat || q.b.kind == qkint);
    if (!plain) return generalop;
    if (q.mode != modeinteger) {
        if (q.a.kind == qkfloat)
            return q.b.kind == qkfloat ? choosefloatop<qkfloat, qkfloat>(q.op)
                                       : choosefloatop<qkfloat, qkint>(q.op);
        return q.b.kind == qkfloat ? choosefloatop<qkint, qkfloat>(q.op) : choosefloatop<qkint, qkint>(q.op);
    }
    if (q.a.kind != qkint || q.b.kind != qkint) return generalop;
    switch (q.op) {
    case boadd: return intop<boadd>;
    case bosub: return intop<bosub>;
    case bomul: return intop<bomul>;
    case bodiv: return intop<bodiv>;
    case boidiv: return intop<boidiv>;
    case bolt: return intop<bolt>;
    case boeq: return intop<boeq>;
    case bogt: return intop<bogt>;
    case boge: return intop<boge>;
    case bole: return intop<bole>;
    case bone: return intop<bone>;
    case boand: return intop<boand>;
    case boor: return intop<boor>;
    default: return generalop;
    }
}

// ---- decoding

// What the statement being decoded has written so far: a temporary may be
// read only after that (compiled code always does so).
struct decoding {
    std::array<bool, maxtemps> floatwritten{};
    std::array<bool, maxtemps> intwritten{};
    int functions = 0; // function operands open around the one being decoded
};

// Function operands inside function operands, at the most (ASC(MID$(...))
// is two); deeper ones, which only a damaged image makes, are left to the
// handler.
constexpr int maxfunctiondepth = 4;

// A plain number operand: its address, or false.
bool decodescalar(corestate& c, const decoding& d, operandref r, quickref& out) {
    switch (r.type) {
    case otfloatvar:
        if (r.number >= c.runtimedvars.size()) return false;
        out = {qkfloat, 0, 0, 0, &c.runtimedvars[r.number]};
        return true;
    case otfloatconst:
        if (r.number >= c.runtimefloatc.size()) return false;
        out = {qkfloat, 0, 0, 0, &c.runtimefloatc[r.number]};
        return true;
    case otfloattemp:
        if (r.number >= maxtemps || !d.floatwritten[r.number]) return false;
        out = {qkfloat, 0, 0, 0, &c.statementarea[r.number]};
        return true;
    case otintvar:
        if (r.number >= c.runtimeintvars.size()) return false;
        out = {qkint, 0, 0, 0, &c.runtimeintvars[r.number]};
        return true;
    case otintconst:
        if (r.number >= c.runtimeintc.size()) return false;
        out = {qkint, 0, 0, 0, &c.runtimeintc[r.number]};
        return true;
    case otinttemp:
        if (r.number >= maxtemps || !d.intwritten[r.number]) return false;
        out = {qkint, 0, 0, 0, &c.istatementarea[r.number]};
        return true;
    case otstringvar:
    case otstringtemp:
    case otliteral: return decodestringscalar(c, r, out);
    default: return false;
    }
}

// The functions a quick form computes itself: one number argument, a
// number result and no error.
bool quickfunction(uint16_t code) { return code == fnint || code == fnfix || code == fnabs || code == fnsgn; }

// An operand at the cursor: plain, an array element whose subscripts are
// plain, one of the quick number functions of such an operand, or a string
// operand or string function (quickstr.cpp). `type` receives its operand
// type.
bool decodeoperand(corestate& c, decoding& d, codecursor& in, quickref& out, uint8_t& type) {
    operandref r = in.ref();
    type = r.type;
    if (in.overrun) return false;
    if (r.type == otfunction) {
        const functioninfo& f = getfunctioninfo(r.number);
        if (!f.name || f.args < 0 || d.functions >= maxfunctiondepth) return false;
        // The arguments follow; an argument's own list goes behind the
        // argument slots.
        ++d.functions;
        uint32_t first = uint32_t(c.quicksubs.size());
        c.quicksubs.resize(first + uint32_t(f.args));
        for (int k = 0; k < f.args; ++k) {
            quickref arg;
            uint8_t argtype;
            if (!decodeoperand(c, d, in, arg, argtype)) return false;
            c.quicksubs[first + uint32_t(k)] = arg;
        }
        --d.functions;
        if (quickfunction(r.number)) {
            if (f.args != 1 || isquickstring(c.quicksubs[first].kind)) return false;
            out = {qkfunction, 1, r.number, first, nullptr};
            return true;
        }
        out = {0, uint8_t(f.args), r.number, first, nullptr};
        return decodestringfunction(c, out);
    }
    if (!isarraykind(r.type)) return decodescalar(c, d, r, out);
    if (r.number >= maxarrays) return false;
    uint8_t count = in.byte();
    uint8_t kind = r.type == otfloatarray ? uint8_t(qkfloatarray)
                   : r.type == otintarray ? uint8_t(qkintarray)
                                          : qkstringarray;
    out = {kind, count, r.number, uint32_t(c.quicksubs.size()), nullptr};
    for (int k = 0; k < count; ++k) {
        operandref s = in.ref();
        quickref sub;
        if (in.overrun || !decodescalar(c, d, s, sub) || isquickstring(sub.kind)) return false;
        c.quicksubs.push_back(sub);
    }
    // A string element at one integer subscript keeps where the subscript lies.
    if (kind == qkstringarray && count == 1 && c.quicksubs[out.first].kind == qkint)
        out.at = c.quicksubs[out.first].at;
    return true;
}

// The temporaries an operation writes, as the arithmetic does.
void notewrites(decoding& d, uint8_t op, uint8_t mode, uint8_t s) {
    bool arithmetic = op == bomul || op == boadd || op == bosub || op == bodiv || op == boidiv || op == bopow;
    bool logical = op == bolt || op == boeq || op == bogt || op == boge || op == bole || op == bone ||
                   op == boand || op == boor;
    if (mode == modeinteger) {
        if (arithmetic || logical) d.intwritten[s] = true;
        if (op == bopow) d.floatwritten[s] = true;
    } else {
        if (arithmetic) d.floatwritten[s] = true;
        if (logical) d.intwritten[s] = true;
    }
}

// An expression block and its result reference (of operand type `type`);
// the operations go to quickops from `first`, their number to `count`.
bool decodeexpression(corestate& c, decoding& d, codecursor& in, uint32_t& first, uint32_t& count,
                      quickref& result, uint8_t& type) {
    first = uint32_t(c.quickops.size());
    if (in.byte() != exprbegin) return false;
    for (;;) {
        uint8_t op = in.byte();
        if (in.overrun) return false;
        if (op == exprend) break;
        quickop q;
        q.op = op;
        q.mode = in.byte();
        q.slot = in.byte();
        if (in.overrun || q.slot >= maxtemps) return false;
        uint8_t type;
        if (!decodeoperand(c, d, in, q.a, type) || !decodeoperand(c, d, in, q.b, type)) return false;
        notewrites(d, op, q.mode, q.slot);
        q.run = chooseop(q);
        if (q.run == generalop) q.run = chooseelementop(c, q);
        if (!q.run) return false;
        c.quickops.push_back(q);
    }
    count = uint32_t(c.quickops.size()) - first;
    quickop end;
    end.run = blockend;
    c.quickops.push_back(end);
    return decodeoperand(c, d, in, result, type);
}

// FOR's blocks, its loop variable (a float or integer variable) and exit.
bool decodefor(corestate& c, decoding& d, codecursor& in, quickstmt& q) {
    uint8_t type;
    if (!decodeexpression(c, d, in, q.ops, q.nops, q.value, type) ||
        !decodeexpression(c, d, in, q.tops, q.ntops, q.target, type) ||
        !decodeexpression(c, d, in, q.sops, q.nsops, q.step, type))
        return false;
    if (isquickstring(q.value.kind) || isquickstring(q.target.kind) || isquickstring(q.step.kind))
        return false;
    operandref v = in.ref();
    if (v.type == otfloatvar && v.number < c.runtimedvars.size())
        q.var = {qkfloat, 0, v.number, 0, &c.runtimedvars[v.number]};
    else if (v.type == otintvar && v.number < c.runtimeintvars.size())
        q.var = {qkint, 0, v.number, 0, &c.runtimeintvars[v.number]};
    else
        return false;
    q.forarraypt = uint32_t(in.pos);
    q.label = in.label();
    return true;
}

// The quick form of the statement at `at` (opcode included), or false.
bool decodestatement(corestate& c, size_t at, quickstmt& q) {
    codecursor in{c.runtime.data(), c.runtime.size(), at};
    decoding d;
    q.opcode = in.byte();
    uint8_t type;
    if (q.opcode == opassign) {
        if (!decodeexpression(c, d, in, q.ops, q.nops, q.value, type)) return false;
        // Only number variables and number array elements receive a number,
        // and string variables and elements a string (quickstr.cpp);
        // anything else is left to the handler.
        if (!decodeexpression(c, d, in, q.tops, q.ntops, q.target, type)) return false;
        bool number = type == otfloatvar || type == otintvar || type == otfloatarray || type == otintarray;
        bool string = type == otstringvar || type == otstringarray;
        if (number ? isquickstring(q.value.kind) : !string || !decodestringassign(c, q)) return false;
    } else if (q.opcode == opif) {
        if (!decodeexpression(c, d, in, q.ops, q.nops, q.value, type) || isquickstring(q.value.kind))
            return false;
        q.label = in.label();
    } else if (q.opcode == opgoto || q.opcode == opgosub) {
        q.label = in.label();
    } else if (q.opcode == opfor) {
        if (!decodefor(c, d, in, q)) return false;
    } else if (q.opcode != opreturn && q.opcode != opnext) {
        return false;
    }
    if (in.overrun) return false;
    q.next = uint32_t(in.pos);
    return true;
}

// ---- operands

float readfloat(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
int16_t readint(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A plain subscript: a float one is truncated, or in a classic program
// rounded to the nearest whole number.
[[gnu::noinline]] int16_t floatsubscript(const corestate& c, const quickref& r) {
    float v = *static_cast<const float*>(r.at);
    return c.classic ? toint16(std::floor(double(v) + 0.5)) : toint16(v);
}
inline int16_t subscript(const corestate& c, const quickref& r) {
    return r.kind == qkint ? *static_cast<const int16_t*>(r.at) : floatsubscript(c, r);
}

// The heap address of element r of an array of operand type `type`
// (elements of `size` bytes) as pointtoarrayelement finds it, the array's
// block and every subscript checked; null when that would report an error.
uint8_t* elementat(corestate& c, const quickref& r, uint8_t type, size_t size) {
    const arrayheader& a = c.arrayindex[r.number];
    if (r.count != a.adimensions || a.atype != type) return nullptr;
    if (a.aend > c.freespace.size() || size_t(a.apointer) + dimheadersize * a.adimensions > a.aend)
        return nullptr;
    const uint8_t* heap = c.freespace.data();
    const quickref* sub = &c.quicksubs[r.first];
    int32_t offset = 0;
    for (int k = 0; k < r.count; ++k) {
        int16_t i = subscript(c, sub[k]);
        const uint8_t* dim = heap + a.apointer + dimheadersize * size_t(k);
        int16_t upper = int16_t(getword(dim + 1));
        if (i < dim[0] || i > upper) return nullptr; // dim[0]: the lowest subscript, OPTION BASE
        offset = k == 0 ? i : offset * (int32_t(upper) + 1) + i;
    }
    size_t at = size_t(a.apointer) + dimheadersize * a.adimensions + size_t(offset) * size;
    if (at + size > a.aend) return nullptr;
    return c.freespace.data() + at;
}

// The same for a number array; an array of one or two dimensions whose
// block passes has its shape kept (until its next DIM or a load), so the
// next element needs only its subscripts checked.
[[gnu::noinline]] uint8_t* checkedelement(corestate& c, const quickref& r) {
    size_t size = r.kind == qkfloatarray ? 4 : 2;
    uint8_t* e = elementat(c, r, r.kind == qkfloatarray ? otfloatarray : otintarray, size);
    if (!e || (r.count != 1 && r.count != 2)) return e;
    const arrayheader& a = c.arrayindex[r.number];
    const uint8_t* heap = c.freespace.data();
    quickshape& s = c.quickshapes[r.number];
    s.dims = r.count;
    s.kind = r.kind;
    s.size = uint32_t(size);
    s.elements = a.apointer + uint32_t(dimheadersize) * r.count;
    s.end = a.aend;
    for (int k = 0; k < r.count; ++k) {
        const uint8_t* dim = heap + a.apointer + dimheadersize * size_t(k);
        s.lower[size_t(k)] = dim[0];
        s.upper[size_t(k)] = int16_t(getword(dim + 1));
    }
    return e;
}

inline uint8_t* element(corestate& c, const quickref& r) {
    const quickshape& s = c.quickshapes[r.number];
    if (s.kind != r.kind || s.dims != r.count) return checkedelement(c, r);
    const quickref* sub = &c.quicksubs[r.first];
    int32_t offset = subscript(c, sub[0]);
    if (offset < s.lower[0] || offset > s.upper[0]) return nullptr;
    if (s.dims == 2) {
        int16_t j = subscript(c, sub[1]);
        if (j < s.lower[1] || j > s.upper[1]) return nullptr;
        offset = offset * (int32_t(s.upper[1]) + 1) + j;
    }
    size_t at = s.elements + size_t(offset) * s.size;
    if (at + s.size > s.end) return nullptr;
    return c.freespace.data() + at;
}

// element() of an element of a one-dimensional number array whose subscript
// is a plain number of kind sub (onesubscript): the same checks, the kinds
// known.
template <uint8_t sub> [[gnu::always_inline]] inline uint8_t* element1(corestate& c, const quickref& r) {
    const quickshape& s = c.quickshapes[r.number];
    if (s.kind != r.kind || s.dims != 1) return checkedelement(c, r);
    int32_t offset;
    if constexpr (sub == qkint)
        offset = *static_cast<const int16_t*>(c.quicksubs[r.first].at);
    else
        offset = floatsubscript(c, c.quicksubs[r.first]);
    if (offset < s.lower[0] || offset > s.upper[0]) return nullptr;
    size_t at = s.elements + size_t(offset) * s.size;
    if (at + s.size > s.end) return nullptr;
    return c.freespace.data() + at;
}
bool onesubscript(const corestate& c, const quickref& r, uint8_t sub) {
    return (r.kind == qkfloatarray || r.kind == qkintarray) && r.count == 1 &&
           c.quicksubs[r.first].kind == sub;
}

// Operator op on an element of a one-dimensional number array (kind ka,
// onesubscript) and a plain number (kind kb): an integer element and an
// integer in integer mode, else in float mode, as generalop reads them.
template <uint8_t op, uint8_t mode, uint8_t ka, uint8_t kb>
[[gnu::flatten]] bool elementop(corestate& c, const quickop& q) {
    const uint8_t* e = element1<qkint>(c, q.a);
    if (!e) return false;
    if constexpr (mode == modeinteger) {
        if (intoperation(c, op, q.slot, readint(e), *static_cast<const int16_t*>(q.b.at)) != 0) return false;
    } else {
        float a = ka == qkfloatarray ? readfloat(e) : float(readint(e));
        if (floatoperation(c, op, q.slot, a, plainfloat<kb>(q.b)) != 0) return false;
    }
    return nextop(c, q);
}
template <uint8_t mode, uint8_t ka, uint8_t kb> quickrun chooseelementop(uint8_t op) {
    switch (op) {
    case boadd: return elementop<boadd, mode, ka, kb>;
    case bosub: return elementop<bosub, mode, ka, kb>;
    case bomul: return elementop<bomul, mode, ka, kb>;
    case bolt: return elementop<bolt, mode, ka, kb>;
    case boeq: return elementop<boeq, mode, ka, kb>;
    case bogt: return elementop<bogt, mode, ka, kb>;
    case boge: return elementop<boge, mode, ka, kb>;
    case bole: return elementop<bole, mode, ka, kb>;
    case bone: return elementop<bone, mode, ka, kb>;
    default: return generalop;
    }
}
// A form for an operation on an element and a plain number; generalop
// where there is none.
quickrun chooseelementop(const corestate& c, const quickop& q) {
    if (!onesubscript(c, q.a, qkint) || (q.b.kind != qkfloat && q.b.kind != qkint)) return generalop;
    if (q.mode == modeinteger)
        return q.a.kind == qkintarray && q.b.kind == qkint
                   ? chooseelementop<modeinteger, qkintarray, qkint>(q.op)
                   : generalop;
    if (q.a.kind == qkfloatarray)
        return q.b.kind == qkfloat ? chooseelementop<modefloat, qkfloatarray, qkfloat>(q.op)
                                   : chooseelementop<modefloat, qkfloatarray, qkint>(q.op);
    return q.b.kind == qkfloat ? chooseelementop<modefloat, qkintarray, qkfloat>(q.op)
                               : chooseelementop<modefloat, qkintarray, qkint>(q.op);
}

} // namespace

// An element of a string array (its descriptor) by the general path: the
// array's block checked, every subscript; a classic program's rounded
// subscripts are left to the handler. A one-dimensional array whose block
// passes has its shape kept, as a number array's is.
uint8_t* stringelementslow(corestate& c, const quickref& r) {
    const quickref* sub = c.quicksubs.data() + r.first;
    if (r.count != 1 || sub->kind != qkint)
        return c.classic ? nullptr : elementat(c, r, otstringarray, descriptorsize);
    uint8_t* e = firstelement(c, r, otstringarray, descriptorsize);
    if (!e) return e;
    const arrayheader& a = c.arrayindex[r.number];
    const uint8_t* dim = c.freespace.data() + a.apointer;
    quickshape& s = c.quickshapes[r.number];
    s.dims = 1;
    s.kind = qkstringarray;
    s.size = uint32_t(descriptorsize);
    s.elements = a.apointer + uint32_t(dimheadersize);
    s.end = a.aend;
    s.lower[0] = dim[0];
    s.upper[0] = int16_t(getword(dim + 1));
    return e;
}

namespace {

// INT, FIX, ABS or SGN of its argument, as the function routines compute
// them.
bool functionvalue(corestate& c, const quickref& r, float& v) {
    float x;
    if (!getfloat(c, c.quicksubs[r.first], x)) return false;
    switch (r.number) {
    case fnint: v = intfunction(x); return true;
    case fnfix: v = fixfunction(x); return true;
    case fnabs: v = absfunction(x); return true;
    default: v = sgnfunction(x); return true;
    }
}

// An operand as a float (integers converted) or a 16-bit integer (floats
// truncated); false where the handler would report an error.
[[gnu::always_inline]] inline bool getfloat(corestate& c, const quickref& r, float& v) {
    switch (r.kind) {
    case qkfloat: v = *static_cast<const float*>(r.at); return true;
    case qkint: v = float(*static_cast<const int16_t*>(r.at)); return true;
    case qkfunction: return functionvalue(c, r, v);
    case qkstringnumber: return stringnumber(c, r, v);
    default: {
        const uint8_t* e = element(c, r);
        if (!e) return false;
        v = r.kind == qkfloatarray ? readfloat(e) : float(readint(e));
        return true;
    }
    }
}
[[gnu::always_inline]] inline bool getint(corestate& c, const quickref& r, int16_t& v) {
    switch (r.kind) {
    case qkint: v = *static_cast<const int16_t*>(r.at); return true;
    case qkfloat: v = toint16(*static_cast<const float*>(r.at)); return true;
    case qkfunction: {
        float f;
        if (!functionvalue(c, r, f)) return false;
        v = toint16(f);
        return true;
    }
    case qkstringnumber: {
        float f;
        if (!stringnumber(c, r, f)) return false;
        v = toint16(f);
        return true;
    }
    default: {
        const uint8_t* e = element(c, r);
        if (!e) return false;
        v = r.kind == qkintarray ? readint(e) : toint16(readfloat(e));
        return true;
    }
    }
}

bool isint(const quickref& r) { return r.kind == qkint || r.kind == qkintarray; }

// ---- the statements

// LET of a plain number (after its operations) into a plain variable: the
// kinds of source and target chosen at decoding.
template <uint8_t source, uint8_t target> const quickstmt* execletplain(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if (!runops(c, q.ops, q.nops)) return runhandler(rt, q);
    if constexpr (target == qkfloat)
        *static_cast<float*>(q.target.at) = plainfloat<source>(q.value);
    else if constexpr (source == qkint)
        *static_cast<int16_t*>(q.target.at) = *static_cast<const int16_t*>(q.value.at);
    else
        *static_cast<int16_t*>(q.target.at) = toint16(*static_cast<const float*>(q.value.at));
    c.runpoint = q.next;
    return gonext(rt, q.follow);
}

// LET of one operation on two plain numbers into a plain variable, the
// operation's result being the source: the operator, the mode and the
// kinds of operands and target chosen at decoding.
template <uint8_t op, uint8_t mode, uint8_t ka, uint8_t kb, uint8_t target>
[[gnu::flatten]] const quickstmt* execletop(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    const quickop& o = c.quickops[q.ops];
    if constexpr (mode == modeinteger) {
        if (intoperation(c, op, o.slot, *static_cast<const int16_t*>(o.a.at),
                         *static_cast<const int16_t*>(o.b.at)))
            return runhandler(rt, q);
        // The value is the operation's temporary (choosefused): read by its
        // slot, the value just computed stays in a register.
        int16_t v = c.istatementarea[o.slot];
        if constexpr (target == qkfloat)
            *static_cast<float*>(q.target.at) = float(v);
        else
            *static_cast<int16_t*>(q.target.at) = v;
    } else {
        if (floatoperation(c, op, o.slot, plainfloat<ka>(o.a), plainfloat<kb>(o.b))) return runhandler(rt, q);
        float v = c.statementarea[o.slot];
        if constexpr (target == qkfloat)
            *static_cast<float*>(q.target.at) = v;
        else
            *static_cast<int16_t*>(q.target.at) = toint16(v);
    }
    c.runpoint = q.next;
    return gonext(rt, q.follow);
}

// LET into an element of a number array whose subscripts are plain.
template <uint8_t target> const quickstmt* execletelement(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if (!runops(c, q.ops, q.nops)) return runhandler(rt, q);
    uint8_t* e;
    if (isint(q.value)) {
        int16_t v;
        if (!getint(c, q.value, v) || !(e = element(c, q.target))) return runhandler(rt, q);
        if constexpr (target == qkfloatarray) {
            float f = float(v);
            std::memcpy(e, &f, sizeof f);
        } else {
            std::memcpy(e, &v, sizeof v);
        }
    } else {
        float v;
        if (!getfloat(c, q.value, v) || !(e = element(c, q.target))) return runhandler(rt, q);
        if constexpr (target == qkfloatarray) {
            std::memcpy(e, &v, sizeof v);
        } else {
            int16_t i = toint16(v);
            std::memcpy(e, &i, sizeof i);
        }
    }
    c.runpoint = q.next;
    return gonext(rt, q.follow);
}

// LET of a plain number (kind source, after its operations) into an element
// of a one-dimensional number array (kind target) with a plain subscript
// (kind sub): execletelement with the kinds known, and whether there are
// operations.
template <uint8_t target, uint8_t source, uint8_t sub, bool ops>
const quickstmt* execletelement1(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if constexpr (ops)
        if (!runops(c, q.ops, q.nops)) return runhandler(rt, q);
    uint8_t* e = element1<sub>(c, q.target);
    if (!e) return runhandler(rt, q);
    if constexpr (target == qkfloatarray) {
        float f = plainfloat<source>(q.value);
        std::memcpy(e, &f, sizeof f);
    } else {
        int16_t i;
        if constexpr (source == qkint)
            i = *static_cast<const int16_t*>(q.value.at);
        else
            i = toint16(*static_cast<const float*>(q.value.at));
        std::memcpy(e, &i, sizeof i);
    }
    c.runpoint = q.next;
    return gonext(rt, q.follow);
}

// Any other number assignment.
const quickstmt* execlet(corerun& rt, const quickstmt& q) {
    if (!runquickexpression(rt, q)) return runhandler(rt, q);
    return gonext(rt, q.follow);
}

// IF E, L: only -1 is true.
const quickstmt* execif(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    int16_t v;
    if (!runops(c, q.ops, q.nops) || !getint(c, q.value, v)) return runhandler(rt, q);
    c.runpoint = q.next;
    if (istrue(v)) return gonext(rt, q.follow);
    jump(c, q.label, q.stays);
    return gonext(rt, q.jumpto);
}

// IF of one comparison of two plain numbers, its result being the
// condition.
template <uint8_t op, uint8_t mode, uint8_t ka, uint8_t kb>
[[gnu::flatten]] const quickstmt* execifcompare(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    const quickop& o = c.quickops[q.ops];
    if constexpr (mode == modeinteger)
        intoperation(c, op, o.slot, *static_cast<const int16_t*>(o.a.at),
                     *static_cast<const int16_t*>(o.b.at));
    else
        floatoperation(c, op, o.slot, plainfloat<ka>(o.a), plainfloat<kb>(o.b));
    c.runpoint = q.next;
    if (istrue(c.istatementarea[o.slot])) return gonext(rt, q.follow); // the condition (choosefused)
    jump(c, q.label, q.stays);
    return gonext(rt, q.jumpto);
}

// IF of one comparison of an element of a one-dimensional number array
// (kind ka, onesubscript) with a plain number (kind kb), its result being
// the condition: execif running elementop, the handler where the element
// would raise an error.
template <uint8_t op, uint8_t mode, uint8_t ka, uint8_t kb>
[[gnu::flatten]] const quickstmt* execifelement(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    const quickop& o = c.quickops[q.ops];
    const uint8_t* e = element1<qkint>(c, o.a);
    if (!e) return runhandler(rt, q);
    if constexpr (mode == modeinteger)
        intoperation(c, op, o.slot, readint(e), *static_cast<const int16_t*>(o.b.at));
    else
        floatoperation(c, op, o.slot, ka == qkfloatarray ? readfloat(e) : float(readint(e)),
                       plainfloat<kb>(o.b));
    c.runpoint = q.next;
    if (istrue(c.istatementarea[o.slot])) return gonext(rt, q.follow); // the condition (choosefused)
    jump(c, q.label, q.stays);
    return gonext(rt, q.jumpto);
}

const quickstmt* execgoto(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    c.runpoint = q.next;
    jump(c, q.label, q.stays);
    return gonext(rt, q.jumpto);
}

// GOSUB, RETURN and NEXT by their rules (pushgosub, popgosub, stepnext).
const quickstmt* execgosub(corerun& rt, const quickstmt& q) {
    if (!pushgosub(rt.core, q.next, q.follow, q.label)) return runhandler(rt, q);
    return gonext(rt, q.jumpto);
}

const quickstmt* execreturn(corerun& rt, const quickstmt& q) {
    const quickstmt* to;
    return popgosub(rt.core, to) ? gonext(rt, to) : runhandler(rt, q);
}

// The steps of an empty FOR body after its first, by the NEXT rules (up to
// `most` of them): how many were taken, `ended` telling whether the last
// ended the loop. The variable is stepped in a local and stored once: a
// store and load of it at every step would make each step wait for the
// last one's store.
template <bool up> int floatsteps(float& var, float step, float limit, int most, bool& ended) {
    float v = var;
    int k = 0;
    while (k < most) {
        ++k;
        if ((ended = floatnextended(v, step, limit, up))) break;
    }
    var = v;
    return k;
}
template <bool up> int intsteps(int16_t& var, int16_t step, int32_t limit, int most, bool& ended) {
    int16_t v = var;
    int k = 0;
    while (k < most) {
        ++k;
        if ((ended = intnextended(v, int32_t(v) + step, limit, up))) break;
    }
    var = v;
    return k;
}

const quickstmt* execnext(corerun& rt, const quickstmt& q) {
    const quickstmt* to;
    return stepnext(rt.core, to) ? gonext(rt, to) : runhandler(rt, q);
}

// A NEXT right behind a FOR: when it goes back to itself (an empty body, a
// delay loop) it takes the steps that follow here, without going back to
// execute: each counts as the statement execute would have checked the
// host before (messagecheck), up to the check that polls, which execute
// then makes. Not while a debugger looks at every statement.
const quickstmt* execnextempty(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    const quickstmt* to;
    if (!stepnext(c, to)) return runhandler(rt, q);
    int most = pollinterval - 1 - rt.messagecheckcount;
    if (to != &q || most <= 0 || c.watched) return gonext(rt, to);
    int level = c.forindex;
    const quickloop& l = c.quickloops[size_t(level)];
    bool ended = false;
    int k;
    if (l.var)
        k = l.up ? floatsteps<true>(*l.var, l.step, l.limit, most, ended)
                 : floatsteps<false>(*l.var, l.step, l.limit, most, ended);
    else
        k = l.up ? intsteps<true>(*l.ivar, l.istep, l.ilimit, most, ended)
                 : intsteps<false>(*l.ivar, l.istep, l.ilimit, most, ended);
    rt.messagecheckcount += k;
    endnext(c, l, level, ended, to);
    // A loop that has not ended took its steps up to the check that polls.
    return ended ? gonext(rt, to) : to;
}

// FOR E start, E limit, E step, V, L: the level its handler sets up, from
// the same values, entered by the same rule (enterfor). Returns the form it
// goes on to, or null, having changed nothing, where the handler must run
// it. Kept out of execfor, whose jump to that form could not be a jump
// while the level being built lies in its frame.
[[gnu::noinline]] const quickstmt* quickfor(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if (c.forindex >= maxfor) return nullptr;
    forlevel f;
    float start;
    if ((q.nops && !runops(c, q.ops, q.nops)) || !getfloat(c, q.value, start)) return nullptr;
    if (q.ntops && !runops(c, q.tops, q.ntops)) return nullptr;
    if (isint(q.target)) {
        f.fortoptype = 1;
        if (!getint(c, q.target, f.fortopi)) return nullptr;
    } else if (!getfloat(c, q.target, f.fortop)) {
        return nullptr;
    }
    if (q.nsops && !runops(c, q.sops, q.nsops)) return nullptr;
    if (isint(q.step)) {
        f.forsteptype = 1;
        if (!getint(c, q.step, f.forstepi)) return nullptr;
    } else if (!getfloat(c, q.step, f.forstep)) {
        return nullptr;
    }
    if (q.var.kind == qkfloat) {
        f.fortype = otfloatvar;
        *static_cast<float*>(q.var.at) = start;
    } else {
        f.fortype = otintvar;
        *static_cast<int16_t*>(q.var.at) = toint16(start);
    }
    f.fornumber = q.var.number;
    f.forarraypt = q.forarraypt;
    f.forno = q.label;
    f.foryes = q.next;
    return enterfor(c, f, start, q.follow, q.jumpto) ? q.follow : q.jumpto;
}

const quickstmt* execfor(corerun& rt, const quickstmt& q) {
    const quickstmt* to = quickfor(rt, q);
    return to ? gonext(rt, to) : runhandler(rt, q);
}

// A form without an exec of its own: runquick runs it by its opcode.
const quickstmt* execbyopcode(corerun& rt, const quickstmt& q) {
    if (!runquick(rt, q)) return runhandler(rt, q);
    return rt.core.done ? nullptr : gonext(rt, quickat(rt.core, rt.core.runpoint));
}

bool isplain(const quickref& r) { return r.kind == qkfloat || r.kind == qkint; }

// The fused forms of a statement of one operation on plain numbers: the
// operator's, for operand kinds ka and kb (qkfloat or qkint); null for an
// operator without one.
template <uint8_t ka, uint8_t kb> quickexec choosecompare(uint8_t op, uint8_t mode) {
    if (mode == modeinteger) {
        if constexpr (ka == qkint && kb == qkint) {
            switch (op) {
            case bolt: return execifcompare<bolt, modeinteger, qkint, qkint>;
            case boeq: return execifcompare<boeq, modeinteger, qkint, qkint>;
            case bogt: return execifcompare<bogt, modeinteger, qkint, qkint>;
            case boge: return execifcompare<boge, modeinteger, qkint, qkint>;
            case bole: return execifcompare<bole, modeinteger, qkint, qkint>;
            case bone: return execifcompare<bone, modeinteger, qkint, qkint>;
            default: return nullptr;
            }
        }
        return nullptr;
    }
    switch (op) {
    case bolt: return execifcompare<bolt, modefloat, ka, kb>;
    case boeq: return execifcompare<boeq, modefloat, ka, kb>;
    case bogt: return execifcompare<bogt, modefloat, ka, kb>;
    case boge: return execifcompare<boge, modefloat, ka, kb>;
    case bole: return execifcompare<bole, modefloat, ka, kb>;
    case bone: return execifcompare<bone, modefloat, ka, kb>;
    default: return nullptr;
    }
}
template <uint8_t ka, uint8_t kb, uint8_t target> quickexec chooseletop(uint8_t op, uint8_t mode) {
    if (mode == modeinteger) {
        if constexpr (ka == qkint && kb == qkint) {
            switch (op) {
            case boadd: return execletop<boadd, modeinteger, qkint, qkint, target>;
            case bosub: return execletop<bosub, modeinteger, qkint, qkint, target>;
            case bomul: return execletop<bomul, modeinteger, qkint, qkint, target>;
            case boidiv: return execletop<boidiv, modeinteger, qkint, qkint, target>;
            case boand: return execletop<boand, modeinteger, qkint, qkint, target>;
            default: return nullptr;
            }
        }
        return nullptr;
    }
    switch (op) {
    case boadd: return execletop<boadd, modefloat, ka, kb, target>;
    case bosub: return execletop<bosub, modefloat, ka, kb, target>;
    case bomul: return execletop<bomul, modefloat, ka, kb, target>;
    case bodiv: return execletop<bodiv, modefloat, ka, kb, target>;
    default: return nullptr;
    }
}
template <uint8_t target> quickexec chooseletop(const quickop& o) {
    if (o.a.kind == qkfloat)
        return o.b.kind == qkfloat ? chooseletop<qkfloat, qkfloat, target>(o.op, o.mode)
                                   : chooseletop<qkfloat, qkint, target>(o.op, o.mode);
    return o.b.kind == qkfloat ? chooseletop<qkint, qkfloat, target>(o.op, o.mode)
                               : chooseletop<qkint, qkint, target>(o.op, o.mode);
}

// The IF form of a comparison of an array element with a plain number, by
// its operator (null for an operator that is no comparison).
template <uint8_t mode, uint8_t ka, uint8_t kb> quickexec chooseifelement(uint8_t op) {
    switch (op) {
    case bolt: return execifelement<bolt, mode, ka, kb>;
    case boeq: return execifelement<boeq, mode, ka, kb>;
    case bogt: return execifelement<bogt, mode, ka, kb>;
    case boge: return execifelement<boge, mode, ka, kb>;
    case bole: return execifelement<bole, mode, ka, kb>;
    case bone: return execifelement<bone, mode, ka, kb>;
    default: return nullptr;
    }
}
// The fused IF of a comparison of an element with a plain number, or null.
quickexec chooseifelement(const corestate& c, const quickstmt& q, const quickop& o) {
    if (q.value.at != &c.istatementarea[o.slot] || !onesubscript(c, o.a, qkint) || !isplain(o.b))
        return nullptr;
    if (o.mode == modeinteger)
        return o.a.kind == qkintarray && o.b.kind == qkint
                   ? chooseifelement<modeinteger, qkintarray, qkint>(o.op)
                   : nullptr;
    if (o.a.kind == qkfloatarray)
        return o.b.kind == qkfloat ? chooseifelement<modefloat, qkfloatarray, qkfloat>(o.op)
                                   : chooseifelement<modefloat, qkfloatarray, qkint>(o.op);
    return o.b.kind == qkfloat ? chooseifelement<modefloat, qkintarray, qkfloat>(o.op)
                               : chooseifelement<modefloat, qkintarray, qkint>(o.op);
}

// A fused form for q, or null: one operation on plain numbers whose result
// (its temporary: an integer one for a comparison and in integer mode, else
// a float one) is the statement's value.
quickexec choosefused(const corestate& c, const quickstmt& q) {
    if (q.nops != 1 || (q.opcode != opif && q.opcode != opassign)) return nullptr;
    const quickop& o = c.quickops[q.ops];
    if (q.opcode == opif)
        if (quickexec e = chooseifelement(c, q, o)) return e;
    if (!isplain(o.a) || !isplain(o.b)) return nullptr;
    if (o.mode == modeinteger && (o.a.kind != qkint || o.b.kind != qkint)) return nullptr;
    if (q.opcode == opif) {
        if (q.value.at != &c.istatementarea[o.slot]) return nullptr;
        if (o.a.kind == qkfloat)
            return o.b.kind == qkfloat ? choosecompare<qkfloat, qkfloat>(o.op, o.mode)
                                       : choosecompare<qkfloat, qkint>(o.op, o.mode);
        return o.b.kind == qkfloat ? choosecompare<qkint, qkfloat>(o.op, o.mode)
                                   : choosecompare<qkint, qkint>(o.op, o.mode);
    }
    bool intresult = o.mode == modeinteger;
    if (q.value.at != (intresult ? static_cast<const void*>(&c.istatementarea[o.slot])
                                 : static_cast<const void*>(&c.statementarea[o.slot])))
        return nullptr;
    if (q.ntops != 0 || !isplain(q.target)) return nullptr;
    return q.target.kind == qkfloat ? chooseletop<qkfloat>(o) : chooseletop<qkint>(o);
}

template <uint8_t sub, bool ops> quickexec chooseletelement(const quickstmt& q) {
    if (q.target.kind == qkfloatarray)
        return q.value.kind == qkfloat ? execletelement1<qkfloatarray, qkfloat, sub, ops>
                                       : execletelement1<qkfloatarray, qkint, sub, ops>;
    return q.value.kind == qkfloat ? execletelement1<qkintarray, qkfloat, sub, ops>
                                   : execletelement1<qkintarray, qkint, sub, ops>;
}
template <uint8_t sub> quickexec chooseletelement(const quickstmt& q) {
    return q.nops ? chooseletelement<sub, true>(q) : chooseletelement<sub, false>(q);
}

quickexec chooseexec(const corestate& c, const quickstmt& q) {
    if (quickexec e = choosefused(c, q)) return e;
    switch (q.opcode) {
    case opgoto: return execgoto;
    case opgosub: return execgosub;
    case opreturn: return execreturn;
    case opnext: return execnext;
    case opfor: return execfor;
    case opif: return execif;
    case opassign:
        if (isplain(q.value) && isplain(q.target) && q.ntops == 0) {
            if (q.target.kind == qkfloat)
                return q.value.kind == qkfloat ? execletplain<qkfloat, qkfloat>
                                               : execletplain<qkint, qkfloat>;
            return q.value.kind == qkfloat ? execletplain<qkfloat, qkint> : execletplain<qkint, qkint>;
        }
        if (q.ntops == 0 && isplain(q.value) && onesubscript(c, q.target, qkint))
            return chooseletelement<qkint>(q);
        if (q.ntops == 0 && isplain(q.value) && onesubscript(c, q.target, qkfloat))
            return chooseletelement<qkfloat>(q);
        if (q.ntops == 0 && q.target.kind == qkfloatarray) return execletelement<qkfloatarray>;
        if (q.ntops == 0 && q.target.kind == qkintarray) return execletelement<qkintarray>;
        if (isplain(q.target) || q.target.kind == qkfloatarray || q.target.kind == qkintarray) return execlet;
        return execbyopcode;
    default: return execbyopcode;
    }
}

// The bodies of the program's FOR statements, from just behind the FOR
// (foryes) up to its exit label (forno; a classic FOR's level has none:
// UINT32_MAX), which are the bounds of every level a FOR can enter, and the
// program's labels.
struct forbounds : walkvisitor {
    uint8_t op = 0;
    uint32_t exit = 0;
    std::vector<std::pair<uint32_t, uint32_t>> bodies;
    std::vector<uint32_t> labels;
    void statement(size_t, uint8_t o) override { op = o; }
    void label(size_t, uint16_t v) override {
        labels.push_back(v);
        exit = v;
    }
    // After the statement just walked, which ends at `end`.
    void walked(size_t end) {
        if (op == opfor || op == opclassicfor) bodies.push_back({uint32_t(end), exit});
        if (op == opclassicfor) bodies.push_back({uint32_t(end), UINT32_MAX});
    }
};

constexpr size_t maxboundtests = size_t(1) << 22;

// Whether a jump from runpoint p to t can leave a level: a body holds p but
// not t.
bool crossesbody(const forbounds& b, uint32_t p, uint32_t t) {
    for (auto [yes, no] : b.bodies)
        if (yes <= p && p < no && !(yes <= t && t < no)) return true;
    return false;
}

} // namespace

void buildquick(corerun& rt) {
    corestate& c = rt.core;
    c.quickindex.assign(c.runtime.size(), 0);
    c.quickstmts.clear();
    c.quickops.clear();
    c.quicksubs.clear();
    c.quickgeneral = quickstmt{};
    c.quickgeneral.exec = runhandler;
    c.quickshapes.fill(quickshape{});
    if (!c.quickforms) {
        c.quickindex.clear();
        return;
    }
    // Statement by statement from the start, past every end opcode, as far
    // as the bytecode decodes.
    codecursor cur{c.runtime.data(), c.runtime.size(), 0};
    forbounds bounds;
    std::vector<bool> statementat(c.runtime.size() + 1);
    bool whole = true; // every statement decodes
    while (cur.pos < cur.size) {
        size_t at = cur.pos;
        walkstatus s = walkstatement(cur, bounds);
        if (s != walkok && s != walkfinished) {
            whole = false;
            break;
        }
        statementat[at] = true;
        bounds.walked(cur.pos);
        quickstmt q;
        size_t ops = c.quickops.size(), subs = c.quicksubs.size();
        if (decodestatement(c, at, q) && q.next == cur.pos) {
            if (!q.exec) q.exec = chooseexec(c, q);
            c.quickstmts.push_back(q);
            c.quickindex[at] = uint32_t(c.quickstmts.size());
        } else {
            c.quickops.resize(ops);
            c.quicksubs.resize(subs);
        }
    }
    // The forms are where they stay: each is linked to the forms of the
    // statements it goes on to.
    for (quickstmt& q : c.quickstmts) {
        q.follow = quickat(c, q.next);
        q.jumpto = quickat(c, q.label);
    }
    // Where every label is a statement's start, runpoint is only ever on
    // one, and a FOR level only ever has the bounds of one of the bodies
    // found: a GOTO or IF leaves no level when none of them holds the
    // statement behind it and not its target. (A program of very many FORs
    // and jumps is not searched.)
    whole = whole && std::all_of(bounds.labels.begin(), bounds.labels.end(),
                                 [&](uint32_t t) { return t < statementat.size() && statementat[t]; });
    whole = whole && bounds.bodies.size() * c.quickstmts.size() <= maxboundtests;
    for (quickstmt& q : c.quickstmts)
        if (q.opcode == opgoto || q.opcode == opif) q.stays = whole && !crossesbody(bounds, q.next, q.label);
    // A NEXT right behind a FOR may be its whole body.
    for (const quickstmt& q : c.quickstmts)
        if (q.opcode == opfor && q.next < c.quickindex.size())
            if (uint32_t k = c.quickindex[q.next]; k != 0 && c.quickstmts[k - 1].exec == execnext)
                c.quickstmts[k - 1].exec = execnextempty;
}

bool runquickexpression(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if (q.target.kind >= qkstringvar) return runquickstring(rt, q); // a string target
    if (!runops(c, q.ops, q.nops)) return false;
    if (q.opcode == opif) {
        int16_t v;
        if (!getint(c, q.value, v)) return false;
        c.runpoint = q.next;
        if (!istrue(v)) jump(c, q.label, q.stays);
        return true;
    }
    // The source is read before the target's subscripts are computed.
    bool intsource = isint(q.value);
    int16_t ivalue = 0;
    float fvalue = 0;
    if (intsource ? !getint(c, q.value, ivalue) : !getfloat(c, q.value, fvalue)) return false;
    if (!runops(c, q.tops, q.ntops)) return false;
    switch (q.target.kind) {
    case qkfloat: *static_cast<float*>(q.target.at) = intsource ? float(ivalue) : fvalue; break;
    case qkint: *static_cast<int16_t*>(q.target.at) = intsource ? ivalue : toint16(fvalue); break;
    case qkfloatarray: {
        uint8_t* e = element(c, q.target);
        if (!e) return false;
        float v = intsource ? float(ivalue) : fvalue;
        std::memcpy(e, &v, sizeof v);
        break;
    }
    default: {
        uint8_t* e = element(c, q.target);
        if (!e) return false;
        int16_t v = intsource ? ivalue : toint16(fvalue);
        std::memcpy(e, &v, sizeof v);
        break;
    }
    }
    c.runpoint = q.next;
    return true;
}

} // namespace runtime
