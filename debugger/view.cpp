// What a stop shows the client: where the program is (the frames of its
// GOSUB levels and FOR loops) and its variables, arrays and channels, and
// the changes setVariable makes to them.
#include <cstdlib>
#include <cstring>

#include "debugger/dap.h"
#include "runtime/console/console.h"
#include "runtime/files/files.h"

namespace debugger {

using namespace runtime;

// ---- where the program is

// The map entry of the statement at offset p; -1 without one.
int entryat(const session& s, uint32_t p) { return p < s.entryof.size() ? s.entryof[p] : -1; }
// The line of offset p: its source line, or without a map the offset itself.
long lineat(const session& s, uint32_t p) {
    // Without a map the offset stands in for the line, so every offset still gets a distinct
    // number.
    if (!s.hasmap) return long(p);
    int e = entryat(s, p);
    // With a map, an offset that belongs to no statement yields -1, which a stack frame then
    // carries as its line.
    return e < 0 ? -1 : s.map.entries[size_t(e)].line;
}

// This is an identity rather than a line: with a map it is the entry's index, so two statements
// with entries of their own differ even when they share a line.
long placeof(const session& s, uint32_t p) { return s.hasmap ? entryat(s, p) : long(p); }

// Only a forward slash separates; a path without one is its own name.
std::string sourcename(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An index outside the path list, negative ones included, gives an empty object instead of reading
// past the list.
json sourceof(const session& s, int file) {
    if (file < 0 || size_t(file) >= s.paths.size()) return json::object();
    return {{"name", sourcename(s.paths[size_t(file)])}, {"path", s.paths[size_t(file)]}};
}

namespace {

// An empty name marks a frame that framesof still has to name from its statement; `at` is a
// program offset, not a line.
struct frame {
    std::string name;
    uint32_t at;
};

// The frames of a stop: where the program is, then from the innermost out
// each FOR loop and each GOSUB level, at the line of its FOR or GOSUB. A
// FOR frame is named for its loop variable, the others by their line.
std::vector<frame> framesof(const session& s) {
    const corestate& c = s.rt->core;
    std::vector<frame> frames;
    frames.push_back({"", s.stoppedat});
    int f = c.forindex;
    // Each GOSUB level recorded the FOR index at its call, so loops above that floor were opened
    // inside it and come before its frame. The extra round with k = -1 takes the loops of the main
    // program down to index 1. With forindex 3 and recorded floors 1 and 2, the order is stop, FOR
    // 3, GOSUB 1, FOR 2, GOSUB 0, FOR 1.
    for (int k = c.runtimegosubp - 1; k >= -1; --k) {
        int floor = k >= 0 ? c.gosubforindex[size_t(k)] : 0;
        for (; f > floor; --f) {
            const forlevel& l = c.forlevels[size_t(f)];
            // The stored offset is where the loop body resumes; one less falls back into the FOR
            // statement, so the frame shows its line and not the next one.
            frames.push_back({"FOR " + variablename(s.names, l.fortype, l.fornumber), l.foryes - 1});
        }
        if (k >= 0) frames.push_back({"", c.runtimegosubs[size_t(k)] - 1});
    }
    // Names the frames left empty above by the text of their statement, without its leading
    // blanks. If there is no map, no entry or only blanks, the offset serves as the name.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].name.empty()) continue;
        int e = entryat(s, frames[i].at);
        std::string text = s.hasmap && e >= 0 ? s.map.entries[size_t(e)].text : "";
        size_t lead = text.find_first_not_of(" \t");
        frames[i].name = lead == std::string::npos ? "statement at " + std::to_string(frames[i].at) : text.substr(lead);
    }
    return frames;
}

} // namespace

json stacktrace(const session& s) {
    json list = json::array();
    std::vector<frame> frames = framesof(s);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Ids count from 1 at the innermost frame, following the order framesof built.
        json f = {{"id", i + 1}, {"name", frames[i].name}, {"line", lineat(s, frames[i].at)}, {"column", 1}};
        int e = entryat(s, frames[i].at);
        // A frame without a map entry carries no source at all.
        if (s.hasmap && e >= 0) f["source"] = sourceof(s, s.map.entries[size_t(e)].file);
        list.push_back(f);
    }
    return {{"stackFrames", list}, {"totalFrames", frames.size()}};
}

// ---- variables

namespace {

// The elements of array n: their count, and the subscripts of element k.
struct arrayshape {
    // With dims and count at 0 there is no usable array, and loops over the elements do nothing.
    int dims = 0;
    std::array<int, 8> lower{}, upper{};
    long count = 0;
};
arrayshape shapeof(const corestate& c, int n) {
    arrayshape sh;
    const arrayheader& a = c.arrayindex[size_t(n)];
    // The header is checked before any bounds are read: the sizes of sh.lower and sh.upper allow 8
    // dimensions, and the 3 bytes of each must lie within the heap.
    if (a.atype == 0 || a.adimensions == 0 || a.adimensions > 8 || a.apointer + 3 * a.adimensions > c.freespace.size())
        return sh;
    sh.dims = a.adimensions;
    sh.count = 1;
    for (int k = 0; k < sh.dims; ++k) {
        // Each dimension takes 3 bytes: the lower bound in one, then the upper bound as a 16-bit
        // word. Upper bounds 10 and 4 give 11 * 5 = 55 elements, whatever the lower bounds are.
        const uint8_t* d = &c.freespace[a.apointer + 3 * size_t(k)];
        sh.lower[size_t(k)] = d[0];
        sh.upper[size_t(k)] = int16_t(common::getword(d + 1));
        // Storage runs from subscript 0 in every dimension.
        sh.count *= long(sh.upper[size_t(k)]) + 1;
    }
    return sh;
}
std::string subscripts(const arrayshape& sh, long k) {
    std::array<long, 8> sub{};
    // The last subscript varies fastest, so the digits are peeled off from the right. With upper
    // bounds 2 and 3, element 6 gives 6 % 4 = 2 and then 6 / 4 = 1, hence "(1,2)". setvariable
    // compares against this exact text, so a change of format changes the names it accepts.
    for (int d = sh.dims - 1; d >= 0; --d) {
        long span = long(sh.upper[size_t(d)]) + 1;
        sub[size_t(d)] = k % span;
        k /= span;
    }
    std::string t = "(";
    for (int d = 0; d < sh.dims; ++d)
        t += (d ? "," : "") + std::to_string(sub[size_t(d)]);
    return t + ")";
}
// The heap offset of element k of array n; nowhere when the element does
// not lie within the array's block.
uint32_t elementat(const corestate& c, int n, long k) {
    const arrayheader& a = c.arrayindex[size_t(n)];
    size_t size = a.atype == common::otfloatarray ? 4 : a.atype == common::otintarray ? 2 : descriptorsize;
    // The elements follow the bounds. In an integer array of two dimensions at 100, element 5 lies
    // at 100 + 6 + 10 = 116.
    size_t at = a.apointer + 3 * size_t(a.adimensions) + size_t(k) * size;
    return at + size <= a.aend && a.aend <= c.freespace.size() ? uint32_t(at) : nowhere;
}

std::string elementtext(debugrun& rt, int n, long k) {
    corestate& c = rt.core;
    const arrayheader& a = c.arrayindex[size_t(n)];
    uint32_t at = elementat(c, n, k);
    if (at == nowhere) return "?";
    if (a.atype == common::otfloatarray) {
        float v;
        // The heap is plain bytes and the offset need not be aligned for the type, so the value is
        // copied out, not read through a cast pointer.
        std::memcpy(&v, &c.freespace[at], sizeof v);
        return numbertext(v);
    }
    if (a.atype == common::otintarray) {
        int16_t v;
        std::memcpy(&v, &c.freespace[at], sizeof v);
        return std::to_string(v);
    }
    std::string text;
    readdescriptor(rt, &c.freespace[at], false, text);
    return quotedtext(text);
}

const char* kindname(int type) {
    switch (type) {
    case common::otstringvar:
    case common::otstringarray: return "string";
    case common::otintvar:
    case common::otintarray: return "integer";
    default: return "number";
    }
}

std::string scalartext(debugrun& rt, int type, int number) {
    corestate& c = rt.core;
    // Each kind has its own store and its own limit; a number beyond it ends in "?" at the bottom.
    if (type == common::otfloatvar && size_t(number) < c.runtimedvars.size())
        return numbertext(c.runtimedvars[size_t(number)]);
    if (type == common::otintvar && size_t(number) < c.runtimeintvars.size())
        return std::to_string(c.runtimeintvars[size_t(number)]);
    if (type == common::otstringvar && uint32_t(number) < c.svindexmax) {
        std::string text;
        readdescriptor(rt, &c.svindex[descriptorsize * size_t(number)], false, text);
        return quotedtext(text);
    }
    return "?";
}

const char* modename(int16_t mode) {
    switch (mode) {
    case moderandom: return "RANDOM";
    case modeinput: return "INPUT";
    case modeoutput: return "OUTPUT";
    case modebinary: return "BINARY";
    case modeappend: return "APPEND";
    case modeserial: return "serial";
    default: return "?";
    }
}

} // namespace

// `ref` picks one of the three scopes, or an array as arrayref plus its number; any other value
// gives an empty list. `start` and `count` matter only for array elements.
json variablesof(session& s, long ref, long start, long count) {
    debugrun& rt = *s.rt;
    corestate& c = rt.core;
    json list = json::array();
    if (ref == scopevariables) {
        for (const namedvariable& n : s.names.variables) {
            // The name table holds arrays too; they belong to the other scope.
            if (common::isarraykind(uint8_t(n.type))) continue;
            list.push_back({{"name", n.name},
                            {"value", scalartext(rt, n.type, n.number)},
                            {"type", kindname(n.type)},
                            {"variablesReference", 0}});
        }
    } else if (ref == scopearrays) {
        for (int n = 0; n < maxarrays; ++n) {
            arrayshape sh = shapeof(c, n);
            if (sh.dims == 0) continue;
            int type = c.arrayindex[size_t(n)].atype;
            std::string dims;
            for (int d = 0; d < sh.dims; ++d)
                dims += (d ? ", " : "") + std::to_string(sh.lower[size_t(d)]) + " TO " +
                        std::to_string(sh.upper[size_t(d)]);
            // The reference lets the client ask for the elements later, and the count lets it do
            // so in portions.
            list.push_back({{"name", variablename(s.names, type, n)},
                            {"value", std::string(kindname(type)) + " array (" + dims + ")"},
                            {"variablesReference", arrayref + n},
                            {"indexedVariables", sh.count}});
        }
    } else if (ref == scopefiles) {
        for (const fcblayout& b : rt.files.fcbs) {
            // User number 0 marks a block that is not in use.
            if (b.usernumber == 0) continue;
            std::string value = modename(b.opentype);
            if (b.opentype == moderandom || b.opentype == modebinary)
                value += ", position " + std::to_string(b.fposition);
            else if (b.filenumber)
                value += ", position " + std::to_string(std::ftell(b.filenumber.get()));
            if (b.opentype == moderandom) value += ", record length " + std::to_string(b.flength);
            if (b.eofstatus) value += ", at its end";
            list.push_back({{"name", "#" + std::to_string(b.usernumber)}, {"value", value}, {"variablesReference", 0}});
        }
    } else if (ref >= arrayref && ref < arrayref + maxarrays) {
        int n = int(ref - arrayref);
        arrayshape sh = shapeof(c, n);
        long from = std::max(0L, start);
        // A count of 0 or less means all the rest. Comparing with what remains avoids overflow in
        // from + count: of 55 elements, start 50 and count 20 stop at 55. A start past the end
        // lists nothing.
        long to = count > 0 && count < sh.count - from ? from + count : sh.count;
        for (long k = from; k < to; ++k)
            list.push_back({{"name", subscripts(sh, k)}, {"value", elementtext(rt, n, k)}, {"variablesReference", 0}});
    }
    return {{"variables", list}};
}

namespace {

// The value text of setVariable for a variable of kind `type`: a string
// with or without its quotes, a number as VAL reads it.
std::string unquoted(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        std::string s;
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            s += v[i];
            // A doubled quote inside stands for one, so "a""b" with its outer quotes becomes a"b.
            // Text without outer quotes is returned as it is.
            if (v[i] == '"' && v[i + 1] == '"') ++i;
        }
        return s;
    }
    return v;
}

} // namespace

// Sets a variable or array element from the text of the client; false
// with the reason when it cannot.
bool setvariable(session& s, long ref, const std::string& name, const std::string& value, std::string& shown) {
    debugrun& rt = *s.rt;
    corestate& c = rt.core;
    // Scanned before the kind of the target is known; string targets ignore it and use the text
    // itself.
    float number = float(scannumber(value));
    if (ref == scopevariables) {
        for (const namedvariable& n : s.names.variables) {
            if (n.name != name || common::isarraykind(uint8_t(n.type))) continue;
            if (n.type == common::otstringvar)
                putstring(rt, uint16_t(n.number), unquoted(value));
            else if (n.type == common::otintvar && size_t(n.number) < c.runtimeintvars.size())
                c.runtimeintvars[size_t(n.number)] = common::toint16(number);
            else if (n.type == common::otfloatvar && size_t(n.number) < c.runtimedvars.size())
                c.runtimedvars[size_t(n.number)] = number;
            // The value is read back from the store, so the client sees what the variable now
            // holds, such as an integer after its conversion, and not what was typed.
            shown = scalartext(rt, n.type, n.number);
            return true;
        }
        shown = "no variable " + name;
        return false;
    }
    if (ref >= arrayref && ref < arrayref + maxarrays) {
        int n = int(ref - arrayref);
        arrayshape sh = shapeof(c, n);
        for (long k = 0; k < sh.count; ++k) {
            uint32_t at = elementat(c, n, k);
            // Elements are found by rebuilding each name in turn, so the client must send it as
            // listed, with no blank after the comma. The cost grows with the size of the array.
            if (subscripts(sh, k) != name || at == nowhere) continue;
            int type = c.arrayindex[size_t(n)].atype;
            if (type == common::otstringarray) {
                // A string element is a descriptor, so the runtime stores the text; numbers are
                // written into the heap directly.
                putastring(rt, at, unquoted(value));
            } else if (type == common::otintarray) {
                int16_t v = common::toint16(number);
                std::memcpy(&c.freespace[at], &v, sizeof v);
            } else {
                std::memcpy(&c.freespace[at], &number, sizeof number);
            }
            // Passing k and not `at` makes elementtext work out the offset anew after the store.
            shown = elementtext(rt, n, k);
            return true;
        }
    }
    // Also reached for the scopes of arrays and files, whose entries cannot be set.
    shown = "no element " + name;
    return false;
}

} // namespace debugger
