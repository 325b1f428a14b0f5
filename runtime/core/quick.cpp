// Quick forms. Most of a number-crunching program's time goes into a few
// kinds of statement: assignments of numbers and IFs whose expressions
// combine plain numbers (constants, variables, temporaries) and elements of
// number arrays, and the statements of flow (GOTO, GOSUB, RETURN, NEXT).
// Before the run each such statement is decoded once into a form whose
// operands are resolved to addresses, so running it reads no bytecode. The
// bytecode stays the program: a quick form runs exactly what its handler
// would, leaves runpoint where the handler would, and whenever the handler
// would do anything more (report or trap an error, refuse an array) the
// quick form gives up before it has stored anything and the handler runs
// the statement from its start instead. Its operations only write
// temporaries the statement itself computes first, so running them again
// gives the same values.
#include <array>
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

// Any operation: its operands read by their kinds.
bool generalop(corestate& c, const quickop& q) {
    if (q.mode == modeinteger) {
        int16_t a, b;
        return getint(c, q.a, a) && getint(c, q.b, b) && intoperation(c, q.op, q.slot, a, b) == 0;
    }
    float a, b;
    return getfloat(c, q.a, a) && getfloat(c, q.b, b) && floatoperation(c, q.op, q.slot, a, b) == 0;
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
template <uint8_t op, uint8_t ka, uint8_t kb> bool floatop(corestate& c, const quickop& q) {
    return floatoperation(c, op, q.slot, plainfloat<ka>(q.a), plainfloat<kb>(q.b)) == 0;
}
template <uint8_t op> bool intop(corestate& c, const quickop& q) {
    return intoperation(c, op, q.slot, *static_cast<const int16_t*>(q.a.at),
                        *static_cast<const int16_t*>(q.b.at)) == 0;
}

using quickrun = bool (*)(corestate&, const quickop&);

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

struct decoder {
    const uint8_t* code;
    size_t size;
    size_t pos;
    bool bad = false;
    uint8_t byte() {
        if (pos < size) return code[pos++];
        bad = true;
        return 0;
    }
    uint16_t word() {
        uint16_t hi = byte();
        return uint16_t((hi << 8) | byte());
    }
};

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

// A number operand at the decoder: plain, or an array element whose
// subscripts are plain. `type` receives its operand type.
bool decodeoperand(corestate& c, decoding& d, decoder& in, quickref& out, uint8_t& type) {
    operandref r;
    r.type = in.byte();
    r.number = in.word();
    type = r.type;
    if (in.bad) return false;
    if (r.type == otfunction) {
        // A string function (quickstr.cpp), its arguments after it; an
        // argument's own list goes behind the argument slots.
        const functioninfo& f = getfunctioninfo(r.number);
        if (!f.name || f.args < 0 || d.functions >= maxfunctiondepth) return false;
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
        operandref s;
        s.type = in.byte();
        s.number = in.word();
        quickref sub;
        if (in.bad || !decodescalar(c, d, s, sub) || isquickstring(sub.kind)) return false;
        c.quicksubs.push_back(sub);
    }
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
bool decodeexpression(corestate& c, decoding& d, decoder& in, uint32_t& first, uint32_t& count,
                      quickref& result, uint8_t& type) {
    first = uint32_t(c.quickops.size());
    if (in.byte() != exprbegin) return false;
    for (;;) {
        uint8_t op = in.byte();
        if (in.bad) return false;
        if (op == exprend) break;
        quickop q;
        q.op = op;
        q.mode = in.byte();
        q.slot = in.byte();
        if (in.bad || q.slot >= maxtemps) return false;
        uint8_t type;
        if (!decodeoperand(c, d, in, q.a, type) || !decodeoperand(c, d, in, q.b, type)) return false;
        notewrites(d, op, q.mode, q.slot);
        q.run = chooseop(q);
        if (!q.run) return false;
        c.quickops.push_back(q);
    }
    count = uint32_t(c.quickops.size()) - first;
    return decodeoperand(c, d, in, result, type);
}

// The quick form of the statement at `at` (opcode included), or false.
bool decodestatement(corestate& c, size_t at, quickstmt& q) {
    decoder in{c.runtime.data(), c.runtime.size(), at};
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
        in.word();
        q.label = in.word();
    } else if (q.opcode == opgoto || q.opcode == opgosub) {
        in.word();
        q.label = in.word();
    } else if (q.opcode != opreturn && q.opcode != opnext) {
        return false;
    }
    if (in.bad) return false;
    q.next = uint32_t(in.pos);
    return true;
}

// ---- running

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

int16_t scalarint(const quickref& r) {
    return r.kind == qkint ? *static_cast<const int16_t*>(r.at) : toint16(*static_cast<const float*>(r.at));
}

// The heap address of an element of an array of kind `kind`, as
// pointtoarrayelement finds it; null when that would report an error.
template <uint8_t kind> uint8_t* elementof(corestate& c, const quickref& r) {
    constexpr uint8_t type = kind == qkfloatarray ? otfloatarray
                             : kind == qkintarray ? otintarray
                                                  : otstringarray;
    constexpr size_t size = kind == qkfloatarray ? 4 : kind == qkintarray ? 2 : descriptorsize;
    const quickref* sub = c.quicksubs.data() + r.first;
    if (r.count == 1 && sub->kind == qkint) return firstelement(c, r, type, size);
    const arrayheader& a = c.arrayindex[r.number];
    if (r.count != a.adimensions || a.atype != type || c.classic) return nullptr;
    if (a.aend > c.freespace.size() || size_t(a.apointer) + dimheadersize * a.adimensions > a.aend) return nullptr;
    const uint8_t* heap = c.freespace.data();
    int32_t offset = 0;
    for (int k = 0; k < r.count; ++k) {
        int16_t i = scalarint(sub[k]);
        const uint8_t* dim = heap + a.apointer + dimheadersize * size_t(k);
        int16_t upper = int16_t(getword(dim + 1));
        if (i < dim[0] || i > upper) return nullptr; // dim[0]: the lowest subscript, OPTION BASE
        offset = k == 0 ? i : offset * (int32_t(upper) + 1) + i;
    }
    size_t at = size_t(a.apointer) + dimheadersize * a.adimensions + size_t(offset) * size;
    if (at + size > a.aend) return nullptr;
    return c.freespace.data() + at;
}

uint8_t* element(corestate& c, const quickref& r) {
    return r.kind == qkfloatarray ? elementof<qkfloatarray>(c, r) : elementof<qkintarray>(c, r);
}

} // namespace

uint8_t* stringelementslow(corestate& c, const quickref& r) { return elementof<qkstringarray>(c, r); }

namespace {

// An operand as a float (integers converted) or a 16-bit integer (floats
// truncated); false where the handler would report an error.
[[gnu::always_inline]] inline bool getfloat(corestate& c, const quickref& r, float& v) {
    switch (r.kind) {
    case qkfloat: v = *static_cast<const float*>(r.at); return true;
    case qkint: v = float(*static_cast<const int16_t*>(r.at)); return true;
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

} // namespace

void buildquick(runstate& rt) {
    corestate& c = rt.core;
    c.quickindex.assign(c.runtime.size(), 0);
    c.quickstmts.clear();
    c.quickops.clear();
    c.quicksubs.clear();
    if (!c.quickforms) {
        c.quickindex.clear();
        return;
    }
    // Statement by statement from the start, past every end opcode, as far
    // as the bytecode decodes.
    codecursor cur{c.runtime.data(), c.runtime.size(), 0};
    walkvisitor none;
    while (cur.pos < cur.size) {
        size_t at = cur.pos;
        walkstatus s = walkstatement(cur, none);
        if (s != walkok && s != walkfinished) break;
        quickstmt q;
        size_t ops = c.quickops.size(), subs = c.quicksubs.size();
        if (decodestatement(c, at, q) && q.next == cur.pos) {
            c.quickstmts.push_back(q);
            c.quickindex[at] = uint32_t(c.quickstmts.size());
        } else {
            c.quickops.resize(ops);
            c.quicksubs.resize(subs);
        }
    }
}

bool runquickexpression(runstate& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if (q.target.kind >= qkstringvar) return runquickstring(rt, q); // a string target
    if (!runops(c, q.ops, q.nops)) return false;
    if (q.opcode == opif) {
        int16_t v;
        if (!getint(c, q.value, v)) return false;
        c.runpoint = q.next;
        if (v != -1) jump(c, q.label); // only -1 is true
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
