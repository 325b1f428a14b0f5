// The string functions and the MID$ statement. Each routine starts with
// runpoint on its first argument reference and leaves it after its last.
// Counts and positions are singles truncated toward zero; a negative count
// or a start below 1 gives the empty string (INSTR starts at 1 instead), so
// no routine reaches outside its strings.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/numconv.h"
#include "common/operands.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"

namespace runtime {

namespace {

datum argument(consolerun& rt) {
    datum d;
    getdata(rt, nextref(rt), d);
    return d;
}

// A number argument; plain numbers are read without a datum.
float numberargument(consolerun& rt) {
    common::operandref r = nextref(rt);
    float v;
    if (simplefloat(rt.core, r.type, r.number, v)) return v;
    datum d;
    getdata(rt, r, d);
    return d.number;
}

// The string argument, read into the result's own buffer, whose room is
// kept from one call to the next; the result's number stays as it was.
// A function with a number result empties the buffer again when done.
void stringargument(consolerun& rt, datum& out) {
    float number = out.number;
    uint32_t sarraye = out.sarraye;
    getdata(rt, nextref(rt), out);
    out.number = number;
    out.sarraye = sarraye;
}

} // namespace

// ASC(a$): the code of the first character; error 1004 for the empty
// string, after which (when trapped) the expression sees 0.
void rtfasc(consolerun& rt, int, datum& out) {
    stringargument(rt, out);
    if (out.text.empty()) {
        out.number = 0;
        displayrterror(rt, 1004);
        return;
    }
    out.number = float(uint8_t(out.text[0]));
    out.text.clear();
}

// VAL(a$): the number at the start of the text, 0 when there is none.
void rtfval(consolerun& rt, int, datum& out) {
    stringargument(rt, out);
    out.number = out.text.empty() ? 0.0f : float(scannumber(out.text));
    out.text.clear();
}

// INSTR([start,] a$, b$): the position of b$ in a$ from start on, 0 when
// it is not there; an empty b$ gives the start itself.
void rtfinstr(consolerun& rt, int code, datum& out) {
    corestate& c = rt.core;
    float p = 1;
    if (code == common::fninstr3) p = numberargument(rt);
    common::operandref r = peekref(rt);
    std::string_view s;
    datum targ;
    if (r.type == common::otstringvar && r.number < c.svindexmax) {
        // A string variable (whose reading has no effect of its own) is
        // searched where it lies, once b$ has been read (which may read
        // another variable and so take the flat copy).
        nextref(rt);
        targ = argument(rt);
        s = flatview(c, &c.svindex[descriptorsize * r.number]);
    } else {
        stringargument(rt, out);
        targ = argument(rt);
        s = out.text;
    }
    out.number = instrposition(s, targ.text, p);
    out.text.clear();
}

// CHR$(n): the character with the low 8 bits of n.
void rtfchr(consolerun& rt, int, datum& out) {
    float n = argument(rt).number;
    out.text.assign(1, char(uint8_t(common::toint16(n) & 0xFF)));
}

// RIGHT$(a$, n): the last n characters (all of a$ when n exceeds its length).
void rtfright(consolerun& rt, int, datum& out) {
    stringargument(rt, out);
    float n = numberargument(rt);
    std::string& s = out.text;
    double len = double(s.size());
    if (!(len >= n)) return; // all of it
    if (!(n >= 0)) {
        s.clear();
        return;
    }
    // Offset and count are truncated separately: n = 2.7 of hello gives ll.
    size_t offset = size_t(std::trunc(len - double(n)));
    size_t count = truncount(n, s.size());
    s.erase(0, offset);
    if (s.size() > count) s.resize(count);
}

// LEFT$(a$, n): the first n characters.
void rtfleft(consolerun& rt, int, datum& out) {
    stringargument(rt, out);
    float n = numberargument(rt);
    std::string& s = out.text;
    if (double(s.size()) >= n) s.resize(truncount(n, s.size()));
}

// MID$(a$, start, n): n characters from position start; positions past the
// end give nothing.
void rtfmid(consolerun& rt, int, datum& out) {
    corestate& c = rt.core;
    common::operandref r = peekref(rt);
    bool variable = r.type == common::otstringvar && r.number < c.svindexmax;
    bool temporary = r.type == common::otstringtemp && r.number < ssvindexmax &&
                     c.ssvindex.size() >= descriptorsize * ssvindexmax;
    if (variable || temporary) {
        // A string variable or temporary (whose reading has no effect of
        // its own) is not read whole: only the part taken.
        nextref(rt);
        float p = numberargument(rt);
        float n = numberargument(rt);
        out.text.clear();
        double k = std::trunc(double(p) - 1);
        if (!(p >= 1) || k >= double(maxstringlen)) return;
        const uint8_t* desc =
            variable ? &c.svindex[descriptorsize * r.number] : &c.ssvindex[descriptorsize * r.number];
        readpart(rt, desc, temporary, size_t(k), truncount(n, maxresult), out.text);
        return;
    }
    stringargument(rt, out);
    float p = numberargument(rt);
    float n = numberargument(rt);
    std::string& s = out.text;
    std::string_view part = midpart(s, p, n);
    s.erase(0, size_t(part.data() - s.data()));
    s.resize(part.size());
}

// STR$(x): a blank for a value not below 0, then "%d" for an integer
// operand, or "%f" with the trailing zeros (and a bare point) cut off.
void rtfstr(consolerun& rt, int, datum& out) {
    common::operandref r = nextref(rt);
    datum x;
    getdata(rt, r, x);
    out.text.clear();
    if (x.number >= 0) out.text.push_back(' ');
    char buf[64];
    if (r.type == common::otintvar || r.type == common::otintarray || r.type == common::otintconst) {
        std::snprintf(buf, sizeof buf, "%d", int(common::toint16(x.number)));
        out.text += buf;
        return;
    }
    if (rt.core.books) {
        out.text += booksnumbertext(x.number);
        return;
    }
    // A whole number (every single from 2^24 up is one) is exact in a
    // 64-bit integer up to 2^63, and "%f" writes exactly its digits and
    // the zeros that are cut off: its digits are written directly. A
    // negative zero keeps its sign through "%f".
    double d = x.number;
    if (d == std::trunc(d) && std::fabs(d) < 0x1p63 && (d != 0 || !std::signbit(d))) {
        char* end = std::to_chars(buf, buf + sizeof buf, int64_t(d)).ptr;
        out.text.append(buf, end);
        return;
    }
    std::snprintf(buf, sizeof buf, "%f", d);
    std::string text = buf;
    size_t point = text.find('.');
    if (point != std::string::npos) {
        size_t last = text.find_last_not_of("0");
        text.resize(last == point ? point : last + 1);
    }
    out.text += text;
}

// STRING$(n, x): n times the first character of the string x, or the
// character with the low 8 bits of the number x.
void rtfstring(consolerun& rt, int, datum& out) {
    float n = argument(rt).number;
    common::operandref r = nextref(rt);
    datum x;
    getdata(rt, r, x);
    char c;
    if (common::isstringkind(r.type, r.number))
        c = x.text.empty() ? 0 : x.text[0];
    else
        c = char(uint8_t(common::toint16(x.number) & 0xFF));
    out.text.assign(truncount(n, maxresult), c);
}

// SPACE$(n): n blanks.
void rtfspace(consolerun& rt, int, datum& out) {
    float n = argument(rt).number;
    out.text.assign(truncount(n, maxresult), ' ');
}

// UCASE$(a$): a to z become capitals; every other code stays.
void rtfucase(consolerun& rt, int, datum& out) {
    stringargument(rt, out);
    for (char& c : out.text)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
}

} // namespace runtime
