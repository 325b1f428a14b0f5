// Quick forms of string statements: IFs and assignments whose expressions
// compare two strings, and assignments of a plain string (a variable, an
// element of a string array, a literal) to a string variable or element.
// A string operand is read where it lies (in its descriptor, its one heap
// block, the flat copy of the variable read last, or the literal
// directory) instead of being copied first. The rule of quick.cpp holds:
// the form gives up, having stored nothing, wherever the handler would
// report an error, so the handler then runs the statement from its start.
#include <algorithm>
#include <bit>
#include <cstring>

#include "common/bytes.h"
#include "common/image.h"
#include "common/operands.h"
#include "runtime/core/arith.h"
#include "runtime/core/core.h"
#include "runtime/core/quickstr.h"

namespace runtime {

using namespace common;

namespace {

// A variable or element of 0 to 3 characters keeps them in its descriptor.
constexpr size_t descriptorchars = 3;
constexpr size_t charsperblock = blocksize - 2;

float plainnumber(const quickref& r) {
    return r.kind == qkint ? float(*static_cast<const int16_t*>(r.at)) : *static_cast<const float*>(r.at);
}

[[gnu::always_inline]] inline bool stringvalue(corestate& c, const quickref& r, std::string& buf,
                                               std::string_view& out, bool stable = false);

// MID$ as rtfmid takes it: a variable is read as a part of its flat copy,
// which is copied to buf when the view must outlast another MID$
// (`stable`).
[[gnu::noinline]] bool midvalue(corestate& c, const quickref& r, std::string& buf, std::string_view& out,
                                bool stable) {
    const quickref* a = c.quicksubs.data() + r.first;
    std::string_view whole;
    if (a[0].kind == qkstringvar)
        whole = flatview(c, &c.svindex[descriptorsize * a[0].number]);
    else if (!stringvalue(c, a[0], buf, whole))
        return false;
    out = midpart(whole, plainnumber(a[1]), plainnumber(a[2]));
    if (stable && whole.data() == c.flat.text.data()) {
        buf.assign(out);
        out = buf;
    }
    return true;
}

// A string of more than 3 characters in a chain of several blocks, or in
// the flat copy.
[[gnu::noinline]] void chainvalue(corestate& c, const uint8_t* desc, std::string& buf, std::string_view& out,
                                  bool stable) {
    if (c.flat.desc == desc) {
        out = c.flat.text;
        if (!stable) return;
        buf.assign(out);
    } else {
        readchain(c, desc, std::min(size_t(getword(desc + 1)), maxstringlen), buf);
    }
    out = buf;
}

// The characters of a string operand as getdata reads them (at most
// maxstringlen). out views them where they lie, or buf when they must be
// gathered from a chain of several blocks; false where reading would
// report an error (an element outside its array). Only MID$ of a variable
// takes the flat copy; a view of the flat copy is copied to buf when it
// must outlast such a MID$ (`stable`). The variable, the element and the
// short strings are read here, the rest out of line.
[[gnu::always_inline]] inline bool stringvalue(corestate& c, const quickref& r, std::string& buf,
                                               std::string_view& out, bool stable) {
    const uint8_t* desc;
    if (r.kind == qkstringvar) {
        desc = &c.svindex[descriptorsize * r.number];
    } else if (r.kind == qkstringarray) {
        desc = quickstringelement(c, r);
        if (!desc) return false;
    } else if (r.kind == qkliteral) {
        out = std::string_view(reinterpret_cast<const char*>(c.sliteralbuf.data()) + r.first, r.number);
        return true;
    } else {
        return midvalue(c, r, buf, out, stable);
    }
    size_t full = getword(desc + 1);
    if (full <= descriptorchars) {
        out = std::string_view(reinterpret_cast<const char*>(desc + 3), full);
        return true;
    }
    uint32_t k = getword(desc + 4);
    if (full <= charsperblock && c.flat.desc != desc && k < c.svdata.size() / blocksize) {
        out = std::string_view(reinterpret_cast<const char*>(c.svdata.data()) + 8 * size_t(k) + 2, full);
        return true;
    }
    chainvalue(c, desc, buf, out, stable);
    return true;
}

// comparestring's answer, with two strings of one length from 4 to 8
// characters compared inline: their first different character lies in the
// first of two overlapping 4-character words that differ, read as
// big-endian numbers. Anything more inline (strings of different lengths,
// ordered by length) made text work slower in time, though not in
// instructions.
[[gnu::always_inline]] inline int compareview(std::string_view a, std::string_view b, bool books) {
    size_t n = a.size();
    if (books || n != b.size() || n - 4 > 4) return comparestring(a, b, books);
    uint32_t x, y;
    std::memcpy(&x, a.data(), 4);
    std::memcpy(&y, b.data(), 4);
    if (x == y) {
        std::memcpy(&x, a.data() + n - 4, 4);
        std::memcpy(&y, b.data() + n - 4, 4);
        if (x == y) return 0;
    }
    if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap32(x);
        y = __builtin_bswap32(y);
    }
    return x < y ? 1 : 2;
}

// A comparison of two strings into the integer temporary: the evaluator
// turns the answer into a pair of numbers (1 0 greater, 0 1 less, 0 0
// equal) that the numeric comparison orders the same way. A MID$ second
// operand is read first, so that the first's view of the flat copy holds
// (and kept apart from the flat copy when the first is a MID$ too).
template <uint8_t op> bool stringcompare(corestate& c, const quickop& q) {
    std::string_view a, b;
    if (q.b.kind == qkmid) {
        if (!stringvalue(c, q.b, c.evalb.text, b, q.a.kind == qkmid) || !stringvalue(c, q.a, c.evala.text, a))
            return false;
    } else if (!stringvalue(c, q.a, c.evala.text, a) || !stringvalue(c, q.b, c.evalb.text, b)) {
        return false;
    }
    int cmp = compareview(a, b, c.books);
    bool v = op == bolt   ? cmp == 1
             : op == boeq ? cmp == 0
             : op == bogt ? cmp == 2
             : op == boge ? cmp != 1
             : op == bole ? cmp != 2
                          : cmp != 0;
    c.istatementarea[q.slot] = truth(v);
    return nextop(c, q);
}

bool isplainnumber(const quickref& r) { return r.kind == qkfloat || r.kind == qkint; }

// What an append may add: a string whose reading cannot fail (a variable,
// a literal, MID$ of one of them), so that no append gives up after
// another has stored its temporary.
bool appendable(const quickref& r) {
    // MID$'s arguments are checked where the statement is decoded.
    return r.kind == qkstringvar || r.kind == qkliteral || r.kind == qkmid;
}

// An append runs in runappend, after the number operations; anywhere else
// the statement is given back to its handler. In an assignment that
// runappend runs, the first append ends the chain of the number operations
// before it (appendfirst).
bool appendstep(corestate&, const quickop&) { return false; }
bool appendfirst(corestate&, const quickop&) { return true; }
bool isappend(const quickop& q) { return q.run == appendstep || q.run == appendfirst; }

// The most appends in one assignment: with the heap at most
// maxappends * stringheapstep below its limit, the growths they may need
// (up to about 4,100 characters a temporary, then the variable) never
// reach it.
constexpr uint32_t maxappends = 3;

// S$ = S$ + X + Y ...: each append as the evaluator runs it (in place when
// the appending tracks both strings, else afresh), then the assignment of
// the last temporary as procassign makes it. The same routines run, in the
// same order, so the heap and the tracking end the same.
bool runappend(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if (c.svdatamax + maxappends * stringheapstep > heaplimit) return false;
    const quickop* op = c.quickops.data() + q.ops;
    const quickop* end = op + q.nops;
    // The number operations, each going on to the next up to the first
    // append.
    if (op < end && !isappend(*op) && !op->run(c, *op)) return false;
    while (op < end && !isappend(*op))
        ++op;
    // E = E + X ...: the first append reads the element as getdata does,
    // and the assignment stores into it.
    uint8_t* element = nullptr;
    if (q.target.kind == qkstringarray) {
        element = quickstringelement(c, op->a);
        if (!element) return false;
        c.evala.number = 0;
        c.evala.sarraye = uint32_t(element - c.freespace.data());
        readdescriptor(rt, element, false, c.evala.text);
        std::string_view x;
        stringvalue(c, op->b, c.evalb.text, x);
        concatenate(rt, op->slot, c.evala.text, x);
        ++op;
    }
    for (; op < end; ++op) {
        std::string_view x;
        operandref r1;
        r1.type = op->a.kind == qkstringvar ? otstringvar : otstringtemp;
        r1.number = op->a.number;
        if (appendtracked(c, r1)) {
            stringvalue(c, op->b, c.evalb.text, x);
            if (appendinplace(rt, op->slot, r1, x)) continue;
            appendread(c, r1, c.evala.text);
            concatenate(rt, op->slot, c.evala.text, x);
            noteappend(rt, op->slot, r1, x);
            continue;
        }
        if (r1.type == otstringvar)
            readdescriptor(rt, &c.svindex[descriptorsize * r1.number], false, c.evala.text);
        else
            readdescriptor(rt, &c.ssvindex[descriptorsize * r1.number], true, c.evala.text);
        stringvalue(c, op->b, c.evalb.text, x);
        concatenate(rt, op->slot, c.evala.text, x);
    }
    uint16_t temp = q.value.number, var = q.target.number;
    c.runpoint = q.next;
    if (element) {
        // The element does not move: the array heap is not the string heap.
        readdescriptor(rt, &c.ssvindex[descriptorsize * temp], true, c.assignsource.text);
        putastring(rt, uint32_t(element - c.freespace.data()), c.assignsource.text);
        return true;
    }
    if (c.append.valid && assignappended(rt, var, temp)) return true;
    readdescriptor(rt, &c.ssvindex[descriptorsize * temp], true, c.assignsource.text);
    putstring(rt, var, c.assignsource.text);
    notecopy(rt, var, temp);
    return true;
}

} // namespace

bool decodestringscalar(const corestate& c, operandref r, quickref& out) {
    if (r.type == otstringtemp) {
        if (r.number >= maxtemps || c.ssvindex.size() < descriptorsize * ssvindexmax) return false;
        out = {qkstringtemp, 0, r.number, 0, nullptr};
        return true;
    }
    if (r.type == otstringvar) {
        if (r.number >= c.svindexmax || c.svindex.size() < descriptorsize * c.svindexmax) return false;
        out = {qkstringvar, 0, r.number, 0, nullptr};
        return true;
    }
    uint16_t start = 0, length = 0;
    if (r.type != otliteral || !getliteral(c.sliteralpbuf, c.sliteralbuf.size(), r.number, start, length))
        return false;
    out = {qkliteral, 0, uint16_t(std::min(size_t(length), maxstringlen)), start, nullptr};
    return true;
}

bool decodestringfunction(const corestate& c, quickref& out) {
    const quickref* a = c.quicksubs.data() + out.first;
    auto string = [](const quickref& r) { return isquickstring(r.kind) && r.kind != qkstringtemp; };
    bool fits = false;
    switch (out.number) {
    case fnmid: fits = string(a[0]) && isplainnumber(a[1]) && isplainnumber(a[2]); break;
    case fnasc:
    case fnlen: fits = string(a[0]); break;
    case fninstr3: fits = isplainnumber(a[0]) && string(a[1]) && string(a[2]); break;
    case fninstr2: fits = string(a[0]) && string(a[1]); break;
    default: break;
    }
    if (!fits) return false;
    out.kind = out.number == fnmid ? qkmid : qkstringnumber;
    return true;
}

bool stringnumber(corestate& c, const quickref& r, float& v) {
    const quickref* a = c.quicksubs.data() + r.first;
    std::string_view s, t;
    switch (r.number) {
    case fnasc:
        // ASC of the empty string is an error (1004) the handler reports.
        if (!stringvalue(c, a[0], c.evala.text, s) || s.empty()) return false;
        v = float(uint8_t(s[0]));
        return true;
    case fnlen:
        if (!stringvalue(c, a[0], c.evala.text, s)) return false;
        v = float(s.size());
        return true;
    default: {
        // INSTR: as rtfinstr, b$ first, then a variable a$ where it lies.
        const quickref* strings = r.number == fninstr3 ? a + 1 : a;
        if (!stringvalue(c, strings[1], c.evalb.text, t, true)) return false;
        if (strings[0].kind == qkstringvar)
            s = flatview(c, &c.svindex[descriptorsize * strings[0].number]);
        else if (!stringvalue(c, strings[0], c.evala.text, s))
            return false;
        v = instrposition(s, t, r.number == fninstr3 ? plainnumber(a[0]) : 1.0f);
        return true;
    }
    }
}

bool (*choosestringop(const quickop& q))(corestate&, const quickop&) {
    // A string with a number, a string in integer mode, a concatenation
    // other than an append, and arithmetic on comparison answers are left
    // to the evaluator.
    if (q.mode != modefloat) return nullptr;
    if (q.op == boadd)
        return (q.a.kind == qkstringvar || q.a.kind == qkstringtemp || q.a.kind == qkstringarray) &&
                       appendable(q.b)
                   ? appendstep
                   : nullptr;
    if (!isquickstring(q.a.kind) || !isquickstring(q.b.kind) || q.a.kind == qkstringtemp ||
        q.b.kind == qkstringtemp)
        return nullptr;
    switch (q.op) {
    case bolt: return stringcompare<bolt>;
    case boeq: return stringcompare<boeq>;
    case bogt: return stringcompare<bogt>;
    case boge: return stringcompare<boge>;
    case bole: return stringcompare<bole>;
    case bone: return stringcompare<bone>;
    default: return nullptr;
    }
}

bool decodestringassign(corestate& c, quickstmt& q) {
    if (!isquickstring(q.value.kind)) return false;
    if (q.value.kind != qkstringtemp) return true;
    // The target is a variable, or an element at one integer subscript that
    // the first append appends to (E = E + X ...): reading it there finds
    // it, so storing into it cannot fail after a temporary was built.
    bool element = q.target.kind == qkstringarray && q.target.at;
    if ((q.target.kind != qkstringvar && !element) || q.ntops != 0) return false;
    bool appending = false;
    uint32_t appends = 0;
    uint16_t last = 0;
    quickop* first = nullptr;
    quickop* op = c.quickops.data() + q.ops;
    for (const quickop* end = op + q.nops; op < end; ++op) {
        if (op->run != appendstep) {
            if (appending) return false; // a number operation after an append
            continue;
        }
        // The first appends to a variable (to the target element, when that
        // is one), each other to the temporary the one before built; MID$
        // takes a variable or a literal.
        if ((op->a.kind == qkstringtemp) != appending || (appending && op->a.number != last)) return false;
        if (!appending && (op->a.kind == qkstringarray) != element) return false;
        if (!appending && element && (op->a.number != q.target.number || op->a.at != q.target.at))
            return false;
        if (op->b.kind == qkmid) {
            const quickref& s = c.quicksubs[op->b.first];
            if (s.kind != qkstringvar && s.kind != qkliteral) return false;
        }
        if (!appending) first = op;
        appending = true;
        last = op->slot;
        ++appends;
    }
    if (!appending || appends > maxappends || last != q.value.number) return false;
    first->run = appendfirst;
    return true;
}

bool runquickstring(corerun& rt, const quickstmt& q) {
    corestate& c = rt.core;
    if (q.value.kind == qkstringtemp) return runappend(rt, q);
    if (!runops(c, q.ops, q.nops)) return false;
    // The source is read before the target's subscripts are computed, and
    // copied (a short one to the stack, a longer one to the buffer the
    // handler reads it into): the target's old chain may hold it, and
    // assigning frees that first and may move the heap.
    std::string& text = c.assignsource.text;
    std::string_view v;
    if (!stringvalue(c, q.value, text, v)) return false;
    char word[charsperblock]; // a string of one block is copied here
    if (v.size() <= charsperblock) {
        if (v.size() >= 4) {
            // 4 to 6 characters as two overlapping words.
            std::memcpy(word, v.data(), 4);
            std::memcpy(word + v.size() - 4, v.data() + v.size() - 4, 4);
        } else {
            for (size_t i = 0; i < v.size(); ++i)
                word[i] = v[i];
        }
        v = std::string_view(word, v.size());
    } else if (v.data() >= text.data() && v.data() <= text.data() + text.size()) {
        text.erase(0, size_t(v.data() - text.data())); // a part of what was read into it
        text.resize(v.size());
        v = text;
    } else {
        text.assign(v);
        v = text;
    }
    if (!runops(c, q.tops, q.ntops)) return false;
    // Writing a chain grows the heap at most once for a string this short,
    // which fails (error 501) only when the heap is at its limit already.
    if (v.size() > descriptorchars && c.svdatamax > heaplimit) return false;
    if (q.target.kind == qkstringvar) {
        uint16_t n = q.target.number;
        if (n >= c.svindexmax) return false; // an error the handler reports
        dropmember(c.append, true, n);
        if (!assigninblock(c, &c.svindex[descriptorsize * n], v)) putstring(rt, n, v);
    } else {
        uint8_t* e = quickstringelement(c, q.target);
        if (!e) return false;
        if (!assigninblock(c, e, v)) putastring(rt, uint32_t(e - c.freespace.data()), v);
    }
    c.runpoint = q.next;
    return true;
}

} // namespace runtime
