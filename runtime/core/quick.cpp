// Quick forms. Most of a number-crunching program's time goes into a few
// kinds of statement: assignments of numbers and IFs whose expressions
// combine plain numbers (constants, variables, temporaries) and elements of
// number arrays. Before the run each such statement is decoded once into a
// form whose operands are resolved to addresses, so running it reads no
// bytecode. The bytecode stays the program: a quick form runs exactly what
// its handler would, leaves runpoint where the handler would, and whenever
// the handler would do anything more (report or trap an error, refuse an
// array) the quick form gives up before it has stored anything and the
// handler runs the statement from its start instead. Its operations only
// write temporaries the statement itself computes first, so running them
// again gives the same values.
#include <array>
#include <cstring>

#include "common/bytes.h"
#include "common/numconv.h"
#include "common/opcodes.h"
#include "common/walk.h"
#include "runtime/core/arith.h"
#include "runtime/core/core.h"

namespace runtime {

using namespace common;

namespace {

constexpr size_t dimheadersize = 3;

// ---- decoding

// What the statement being decoded has written so far: a temporary may be
// read only after that (compiled code always does so).
struct decoding {
    std::array<bool, maxtemps> floatwritten{};
    std::array<bool, maxtemps> intwritten{};
};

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
    default: return false;
    }
}

// A number operand at the decoder: plain, or an array element whose
// subscripts are plain. `type` receives its operand type.
bool decodeoperand(corestate& c, const decoding& d, decoder& in, quickref& out, uint8_t& type) {
    operandref r;
    r.type = in.byte();
    r.number = in.word();
    type = r.type;
    if (in.bad) return false;
    if (r.type != otfloatarray && r.type != otintarray) return decodescalar(c, d, r, out);
    if (r.number >= maxarrays) return false;
    uint8_t count = in.byte();
    out = {r.type == otfloatarray ? qkfloatarray : qkintarray, count, r.number, uint32_t(c.quicksubs.size()),
           nullptr};
    for (int k = 0; k < count; ++k) {
        operandref s;
        s.type = in.byte();
        s.number = in.word();
        quickref sub;
        if (in.bad || !decodescalar(c, d, s, sub)) return false;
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
        // Only number variables and number array elements receive a number;
        // anything else is left to the handler.
        if (!decodeexpression(c, d, in, q.tops, q.ntops, q.target, type)) return false;
        if (type != otfloatvar && type != otintvar && type != otfloatarray && type != otintarray) return false;
    } else if (q.opcode == opif) {
        if (!decodeexpression(c, d, in, q.ops, q.nops, q.value, type)) return false;
        in.word();
        q.label = in.word();
    } else {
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

// The heap address of an array element, as pointtoarrayelement finds it;
// null when that would report an error.
uint8_t* element(corestate& c, const quickref& r) {
    const arrayheader& a = c.arrayindex[r.number];
    uint8_t type = r.kind == qkfloatarray ? otfloatarray : otintarray;
    size_t size = r.kind == qkfloatarray ? 4 : 2;
    if (r.count != a.adimensions || a.atype != type || c.classic) return nullptr;
    if (a.aend > c.freespace.size() || size_t(a.apointer) + dimheadersize * a.adimensions > a.aend) return nullptr;
    const uint8_t* heap = c.freespace.data();
    const quickref* sub = &c.quicksubs[r.first];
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

// An operand as a float (integers converted) or a 16-bit integer (floats
// truncated); false where the handler would report an error.
bool getfloat(corestate& c, const quickref& r, float& v) {
    switch (r.kind) {
    case qkfloat: v = *static_cast<const float*>(r.at); return true;
    case qkint: v = float(*static_cast<const int16_t*>(r.at)); return true;
    default: {
        const uint8_t* e = element(c, r);
        if (!e) return false;
        v = r.kind == qkfloatarray ? readfloat(e) : float(readint(e));
        return true;
    }
    }
}
bool getint(corestate& c, const quickref& r, int16_t& v) {
    switch (r.kind) {
    case qkint: v = *static_cast<const int16_t*>(r.at); return true;
    case qkfloat: v = toint16(*static_cast<const float*>(r.at)); return true;
    default: {
        const uint8_t* e = element(c, r);
        if (!e) return false;
        v = r.kind == qkintarray ? readint(e) : toint16(readfloat(e));
        return true;
    }
    }
}

bool isint(const quickref& r) { return r.kind == qkint || r.kind == qkintarray; }

// The operations of a block; false at the first that would raise an error.
bool runops(corestate& c, uint32_t first, uint32_t count) {
    const quickop* q = c.quickops.data() + first;
    for (const quickop* end = q + count; q < end; ++q) {
        if (q->mode == modeinteger) {
            int16_t a, b;
            if (!getint(c, q->a, a) || !getint(c, q->b, b) || intoperation(c, q->op, q->slot, a, b) != 0)
                return false;
        } else {
            float a, b;
            if (!getfloat(c, q->a, a) || !getfloat(c, q->b, b) || floatoperation(c, q->op, q->slot, a, b) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

void buildquick(runstate& rt) {
    corestate& c = rt.core;
    c.quickindex.assign(c.runtime.size(), 0);
    c.quickstmts.clear();
    c.quickops.clear();
    c.quicksubs.clear();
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

bool runquick(runstate& rt, const quickstmt& q) {
    corestate& c = rt.core;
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
