// The core's part of a load: the first load at start-up and every CHAIN,
// which replaces the program but keeps the variables and arrays named in
// COMMON, the string heap and the array heap. And the core's release.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/bytes.h"
#include "common/image.h"
#include "common/walk.h"
#include "runtime/core/core.h"

namespace runtime {

using namespace common;

namespace {

constexpr uint32_t initialcapacity = 1000; // both heaps; the blocks are twice as large

// Empties every string element of array a (its blocks go back to the heap).
void emptystringarray(corerun& rt, const arrayheader& a) {
    uint32_t at = a.apointer + 3 * uint32_t(a.adimensions);
    for (; at + descriptorsize <= a.aend && at + descriptorsize <= rt.core.freespace.size();
         at += descriptorsize)
        if (getword(&rt.core.freespace[at + 1]) != 0) putastring(rt, at, {});
}

// After a CHAIN: the non-COMMON string arrays give back their strings, the
// COMMON arrays move down to the bottom of the heap in their order, and every
// other array becomes undefined (it must be dimensioned again).
void chainarrays(corerun& rt) {
    corestate& c = rt.core;
    for (int n = c.endcomarray; n < maxarrays; ++n)
        if (c.arrayindex[size_t(n)].atype == otstringarray) emptystringarray(rt, c.arrayindex[size_t(n)]);
    uint32_t cursor = 0;
    for (;;) {
        arrayheader* next = nullptr;
        for (int n = 0; n < c.endcomarray && n < maxarrays; ++n) {
            arrayheader& a = c.arrayindex[size_t(n)];
            if (a.atype == 0 || a.apointer < cursor || a.apointer >= c.freepointer) continue;
            if (!next || a.apointer < next->apointer) next = &a;
        }
        if (!next) break;
        uint32_t length = next->aend - next->apointer;
        if (next->apointer > cursor) {
            std::memmove(&c.freespace[cursor], &c.freespace[next->apointer], length);
            next->apointer = cursor;
            next->aend = cursor + length;
        }
        cursor = next->aend;
    }
    c.freepointer = cursor;
    for (int n = c.endcomarray; n < maxarrays; ++n) {
        arrayheader& a = c.arrayindex[size_t(n)];
        if (a.atype != 0) {
            a.atype = 0;
            a.apointer = 0;
        }
    }
}

} // namespace

void loadcore(corerun& rt, programimage& img, bool first) {
    corestate& c = rt.core;
    c.append.valid = false;
    c.flat.desc = nullptr; // the variables and temporaries are laid out anew
    c.endcomint = img.endcomint;
    c.endcomfloat = img.endcomfloat;
    c.endcomarray = img.endcomarray;
    c.endcomstring = img.endcomstring;

    // Variables: count + 1 entries of each kind. A CHAIN keeps the COMMON
    // ones (and ERR, float variable 0) and clears the rest.
    if (first) {
        c.runtimeintvars.assign(size_t(img.intvarcount) + 1, 0);
        c.runtimedvars.assign(size_t(img.floatvarcount) + 1, 0.0f);
    } else {
        c.runtimeintvars.resize(size_t(img.intvarcount) + 1);
        std::fill(c.runtimeintvars.begin() + c.endcomint, c.runtimeintvars.end(), 0);
        c.runtimedvars.resize(size_t(img.floatvarcount) + 1);
        std::fill(c.runtimedvars.begin() + c.endcomfloat + 1, c.runtimedvars.end(), 0.0f);
    }
    if (first) {
        c.svindexmax = uint32_t(img.stringvarcount) + 1;
        c.svindex.assign(descriptorsize * c.svindexmax, 0);
        c.ssvindex.assign(descriptorsize * ssvindexmax, 0);
        c.freespace.assign(2 * size_t(initialcapacity), 0);
        c.maxfreespace = initialcapacity;
        c.freepointer = 0;
        c.svdata.assign(2 * size_t(initialcapacity), 0);
        c.svdatamax = initialcapacity;
        resetblockmap(c);
        c.firstemptyblock = 0;
        c.arrayindex.fill(arrayheader{});
    } else {
        // The strings of the variables that are not COMMON go back to the
        // heap; their descriptors are cleared below in one go. Runs of empty
        // descriptors are passed over a few hundred at a time, so a program
        // with many string variables that chains again and again does not
        // pay for each of them on every CHAIN.
        static constexpr uint32_t run = 512;
        static constexpr std::array<uint8_t, descriptorsize * run> empty{};
        uint32_t last = c.svindexmax > 0 ? c.svindexmax - 1 : 0;
        for (uint32_t i = c.endcomstring; i < last; i += run) {
            uint32_t n = std::min(run, last - i);
            if (std::memcmp(&c.svindex[descriptorsize * i], empty.data(), descriptorsize * n) == 0) continue;
            for (uint32_t k = i; k < i + n; ++k)
                if (getword(&c.svindex[descriptorsize * k + 1]) != 0) putstring(rt, uint16_t(k), {});
        }
        c.svindexmax = uint32_t(img.stringvarcount) + 1;
        c.svindex.resize(descriptorsize * c.svindexmax);
        size_t kept = std::min(c.svindex.size(), descriptorsize * c.endcomstring);
        std::memset(c.svindex.data() + kept, 0, c.svindex.size() - kept);
    }

    c.runtimeintc = img.intconsts;
    c.runtimefloatc = img.floatconsts;
    c.sliteralbuf = std::move(img.sliteralbuf);
    c.sliteralpbuf = std::move(img.sliteralpbuf);
    c.datapointer = c.firstdatapointer = img.firstdatapointer;
    // The GOSUB and FOR levels hold offsets into the bytecode being replaced:
    // a CHAIN from inside a loop or a subroutine leaves both, so the new
    // program starts with none active (and a program that chains from a loop
    // again and again never runs out of FOR levels).
    c.runtimegosubp = 0;
    c.forindex = 0;
    // Two zero bytes behind the bytecode end the program even if its own
    // final 0 is missing.
    c.runtime = std::move(img.bytecode);
    c.runtime.push_back(0);
    c.runtime.push_back(0);
    c.runpoint = 0;

    if (!first) chainarrays(rt);
    c.loaded = true;
}

void releasecore(corestate& c) {
    c.runtime = {};
    c.runtimeintvars = {};
    c.runtimedvars = {};
    c.runtimeintc = {};
    c.runtimefloatc = {};
    c.sliteralbuf = {};
    c.sliteralpbuf = {};
    c.svindex = {};
    c.svindexmax = 0;
    c.ssvindex = {};
    c.svdata = {};
    c.svdatamax = 0;
    c.blockused = {};
    c.append.valid = false;
    c.flat.desc = nullptr;
    c.freespace = {};
    c.freepointer = 0;
    c.maxfreespace = 0;
    c.arrayindex.fill(arrayheader{});
    c.loaded = false;
}

} // namespace runtime
