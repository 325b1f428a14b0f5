// Numeric variables and constants, arrays, and the general operand access
// every statement uses. The array heap `freespace` holds each array as a
// block: 3 bytes per dimension (0, upper bound), then the elements in
// row-major order (floats 4 bytes, integers 2, string descriptors 6).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "common/bytes.h"
#include "common/numconv.h"
#include "common/opcodes.h"
#include "runtime/core/core.h"

namespace runtime {

using namespace common;

namespace {

constexpr uint32_t growstep = 5000; // least growth of the array heap, in usable bytes
constexpr size_t dimheadersize = 3;

size_t elementsize(uint8_t type) {
    switch (type) {
    case otfloatarray: return 4;
    case otintarray: return 2;
    case otstringarray: return descriptorsize;
    default: return 0;
    }
}

float readfloat(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void writefloat(uint8_t* p, float v) { std::memcpy(p, &v, sizeof v); }
int16_t readint(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void writeint(uint8_t* p, int16_t v) { std::memcpy(p, &v, sizeof v); }

} // namespace

// A 16-bit integer from an operand of an integer kind; anything else is
// fetched in general and truncated.
int16_t fetchintslow(corerun& rt, operandref r) {
    corestate& c = rt.core;
    switch (r.type) {
    case otintvar: return intvar(rt, r.number);
    case otintconst:
        if (r.number >= c.runtimeintc.size()) displayrterror(rt, errbadreference);
        return c.runtimeintc[r.number];
    case otinttemp:
        if (r.number >= maxtemps) displayrterror(rt, errbadreference);
        return c.istatementarea[r.number];
    case otintarray: return readint(&c.freespace[pointtoarrayelement(rt, r.type, r.number)]);
    default: {
        datum d;
        getdata(rt, r, d);
        return toint16(d.number);
    }
    }
}

// A subscript of a classic program: the number rounded to the nearest
// whole number, then kept to 16 bits.
int16_t roundedint(corerun& rt, operandref r) {
    datum d;
    getdata(rt, r, d);
    return toint16(std::floor(double(d.number) + 0.5));
}

void skiplist(corerun& rt, operandref r) {
    int count = 0;
    if (isarraykind(r.type))
        count = nextbyte(rt);
    else if (r.type == otfunction)
        count = getfunctioninfo(r.number).args;
    for (int i = 0; i < count && rt.core.runpoint < rt.core.runtime.size(); ++i)
        skipref(rt);
}

static int allocatearray(corerun& rt, uint8_t type, uint16_t number, int n, const float* bounds);

uint32_t pointtoarrayelement(corerun& rt, uint8_t type, uint16_t number) {
    corestate& c = rt.core;
    if (number >= maxarrays) displayrterror(rt, errbadreference);
    int count = nextbyte(rt);
    const arrayheader& a = c.arrayindex[number];
    // A classic program's array used before any DIM has the bound 10 in
    // each of the dimensions this use gives it.
    if (a.atype == 0 && c.books && count > 0 && elementsize(type) != 0) {
        c.arrayindex[number].atype = type;
        c.quickshapes[number] = quickshape{};
        std::array<float, 256> tens;
        tens.fill(10);
        if (int status = allocatearray(rt, type, number, count, tens.data())) displayrterror(rt, status);
    }
    // An array that was never dimensioned (or lost its DIM by a CHAIN) has
    // no storage of its own.
    if (count != a.adimensions || a.atype == 0) displayrterror(rt, errsubscriptcount);
    size_t size = elementsize(type);
    if (a.atype != type || size == 0) displayrterror(rt, errbadreference);
    uint32_t base = a.apointer;
    int32_t offset = 0;
    for (int k = 0; k < count; ++k) {
        operandref sub = nextref(rt);
        int16_t i = c.classic && !isintkind(sub.type) ? roundedint(rt, sub) : fetchint(rt, sub);
        // The heap may have moved while a function subscript ran; the header
        // is read afresh.
        const arrayheader& h = c.arrayindex[number];
        const uint8_t* dim = &c.freespace[h.apointer + dimheadersize * size_t(k)];
        int16_t upper = int16_t(getword(dim + 1));
        if (i < dim[0] || i > upper) displayrterror(rt, errsubscriptrange);
        offset = k == 0 ? i : offset * (int32_t(upper) + 1) + i;
    }
    const arrayheader& h = c.arrayindex[number];
    base = h.apointer;
    uint32_t at = uint32_t(base + dimheadersize * h.adimensions + size_t(offset) * size);
    if (at + size > h.aend || h.aend > c.freespace.size()) displayrterror(rt, errsubscriptrange);
    return at;
}

void getdata(corerun& rt, operandref r, datum& out) {
    corestate& c = rt.core;
    // A number has no text: compared with a string it is the empty string,
    // whatever the buffer held before.
    out.text.clear();
    switch (r.type) {
    case otfloatconst:
        if (r.number >= c.runtimefloatc.size()) displayrterror(rt, errbadreference);
        out.number = c.runtimefloatc[r.number];
        return;
    case otfloatvar: out.number = floatvar(rt, r.number); return;
    case otfloattemp:
        if (r.number >= maxtemps) displayrterror(rt, errbadreference);
        out.number = c.statementarea[r.number];
        return;
    case otintvar:
    case otintconst:
    case otinttemp: out.number = float(fetchint(rt, r)); return;
    case otfloatarray:
        out.number = readfloat(&c.freespace[pointtoarrayelement(rt, r.type, r.number)]);
        return;
    case otintarray:
        out.number = float(readint(&c.freespace[pointtoarrayelement(rt, r.type, r.number)]));
        return;
    case otstringvar:
        out.number = 0;
        readdescriptor(rt, svdescriptor(rt, r.number, errsvread), false, out.text);
        return;
    case otstringtemp:
        out.number = 0;
        readdescriptor(rt, ssvdescriptor(rt, r.number, errtempread), true, out.text);
        return;
    case otstringarray:
        out.number = 0;
        out.sarraye = pointtoarrayelement(rt, r.type, r.number);
        readdescriptor(rt, &c.freespace[out.sarraye], false, out.text);
        return;
    case otliteral:
        out.number = 0;
        getliteraltext(rt, r.number, out.text);
        return;
    case otfunction: callfunction(rt, r.number, out); return;
    default: out.number = 0; return;
    }
}

void putdata(corerun& rt, operandref r, float rtresult) {
    corestate& c = rt.core;
    switch (r.type) {
    case otfloatvar: floatvar(rt, r.number) = rtresult; return;
    case otintvar: intvar(rt, r.number) = toint16(rtresult); return;
    case otfloatarray: writefloat(&c.freespace[pointtoarrayelement(rt, r.type, r.number)], rtresult); return;
    case otintarray:
        writeint(&c.freespace[pointtoarrayelement(rt, r.type, r.number)], toint16(rtresult));
        return;
    default: skiplist(rt, r); return;
    }
}

bool putclassicdata(corerun& rt, operandref r, float v) {
    if (r.type == otintvar || r.type == otintarray) {
        double x = v < 0 ? -std::floor(-double(v) + 0.5) : std::floor(double(v) + 0.5);
        if (!(x >= -32768.0 && x <= 32767.0)) {
            skiplist(rt, r);
            return false;
        }
        v = float(x);
    }
    putdata(rt, r, v);
    return true;
}

void putint(corerun& rt, operandref r, int16_t value) {
    corestate& c = rt.core;
    switch (r.type) {
    case otintvar: intvar(rt, r.number) = value; return;
    case otintarray: writeint(&c.freespace[pointtoarrayelement(rt, r.type, r.number)], value); return;
    default: putdata(rt, r, float(value)); return;
    }
}

void morefreedata(corerun& rt, uint32_t need) {
    corestate& c = rt.core;
    if (c.maxfreespace > heaplimit) displayrterror(rt, errarrayheap);
    uint32_t g = std::max(need, growstep);
    // Elements are located with 16-bit heap offsets, so the usable heap
    // never grows beyond them.
    if (size_t(c.maxfreespace) + g > 65535) displayrterror(rt, errarrayheap);
    c.freespace.resize(c.freespace.size() + 2 * size_t(g), 0);
    c.maxfreespace += g;
}

// DIM: type byte, array number, dimension count n, then n upper bounds.
// Gives array `number` of that type its block, the upper bounds upper[0..n),
// every element 0 or empty; returns 0, or the error of a block too large.
static int allocatearray(corerun& rt, uint8_t type, uint16_t number, int n, const float* bounds) {
    corestate& c = rt.core;
    size_t size = elementsize(type);
    std::array<int16_t, maxsubscripts> upper{};
    // The element count is kept in floating point as the product of the
    // (bound + 1) values, truncated at each step; a count below 0 (a bound
    // below -1) means no elements.
    double count = 1;
    for (int k = 0; k < n; ++k) {
        float u = bounds[k];
        upper[size_t(k)] = toint16(u);
        count = std::trunc(count * (double(u) + 1));
        if (!(count > 0)) count = 0;
        if (count > 1e7) count = 1e7; // far beyond the heap either way
    }
    double total = count * double(size) + double(dimheadersize) * n;
    arrayheader& a = c.arrayindex[number];
    uint32_t start = c.freepointer;
    if (double(start) + total + 10 > double(c.maxfreespace)) {
        double shortfall = double(start) + total + 10 - double(c.maxfreespace);
        if (shortfall > 65535 || c.maxfreespace > heaplimit) {
            a.atype = 0;
            return errarrayheap;
        }
        morefreedata(rt, uint32_t(shortfall));
    }
    a.apointer = start;
    a.adimensions = uint16_t(n);
    c.freepointer = start + uint32_t(total);
    a.aend = c.freepointer;
    std::fill(c.freespace.begin() + start, c.freespace.begin() + c.freepointer, 0);
    for (int k = 0; k < n; ++k) {
        c.freespace[start + dimheadersize * size_t(k)] = c.arraybase;
        putword(&c.freespace[start + dimheadersize * size_t(k) + 1], uint16_t(upper[size_t(k)]));
    }
    return 0;
}

int makedim(corerun& rt) {
    corestate& c = rt.core;
    uint8_t type = nextbyte(rt);
    uint16_t number = nextword(rt);
    int n = nextbyte(rt);
    size_t size = elementsize(type);
    if (number >= maxarrays || size == 0) displayrterror(rt, errbadreference);
    c.arrayindex[number].atype = type;
    c.quickshapes[number] = quickshape{}; // the quick forms check the new block afresh
    std::array<float, 256> bounds{};
    for (int k = 0; k < n; ++k)
        bounds[size_t(k)] = floatexpression(rt, opdim);
    return allocatearray(rt, type, number, n, bounds.data());
}

void undimension(corestate& c, uint16_t number) {
    if (number >= maxarrays) return;
    c.arrayindex[number].atype = 0;
    c.quickshapes[number] = quickshape{};
}

} // namespace runtime
