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

constexpr size_t maxresult = 2048; // the most characters a string function makes

datum argument(runstate& rt) {
    datum d;
    getdata(rt, nextref(rt), d);
    return d;
}

// A number argument; plain numbers are read without a datum.
float numberargument(runstate& rt) {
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
void stringargument(runstate& rt, datum& out) {
    float number = out.number;
    uint32_t sarraye = out.sarraye;
    getdata(rt, nextref(rt), out);
    out.number = number;
    out.sarraye = sarraye;
}

// A count truncated toward zero and kept within 0..limit (NaN gives 0).
size_t truncount(double n, size_t limit) {
    if (!(n >= 1)) return 0;
    if (n >= double(limit)) return limit;
    return size_t(n);
}

bool isspacechar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

} // namespace

double scannumber(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && isspacechar(s[i])) ++i;
    size_t start = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isdigitchar(s[i])) ++i, ++digits;
    size_t whole = i; // the end of the digits before a point
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isdigitchar(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0; // no number at the start
    size_t end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (i < n && isdigitchar(s[i])) {
            while (i < n && isdigitchar(s[i])) ++i;
            end = i;
        }
    }
    // Up to 15 digits without a point or an exponent are a whole number
    // that a double holds exactly, so it is strtod's result (a minus sign
    // before zeros gives minus zero, as there).
    if (end == whole && digits <= 15) {
        bool minus = s[start] == '-';
        double m = 0;
        for (size_t k = whole - digits; k < whole; ++k)
            m = m * 10 + (s[k] - '0');
        return minus ? -m : m;
    }
    std::string text(s.substr(start, end - start));
    return std::strtod(text.c_str(), nullptr);
}

// ASC(a$): the code of the first character; error 1004 for the empty
// string, after which (when trapped) the expression sees 0.
void rtfasc(runstate& rt, int, datum& out) {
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
void rtfval(runstate& rt, int, datum& out) {
    stringargument(rt, out);
    out.number = out.text.empty() ? 0.0f : float(scannumber(out.text));
    out.text.clear();
}

// INSTR([start,] a$, b$): the position of b$ in a$ from start on, 0 when
// it is not there; an empty b$ gives the start itself.
void rtfinstr(runstate& rt, int code, datum& out) {
    float p = 1;
    if (code == common::fninstr3) p = numberargument(rt);
    stringargument(rt, out);
    datum targ = argument(rt);
    std::string_view s = out.text, t = targ.text;
    if (!(p >= 1)) p = 1;
    float found = 0;
    if (t.empty() || t.front() == 0) {
        found = p;
    } else {
        double k = std::trunc(double(p) - 1);
        for (size_t at = size_t(std::min(k, double(s.size()))); at + t.size() <= s.size(); ++at)
            if (s.substr(at, t.size()) == t) {
                found = float(at + 1);
                break;
            }
    }
    out.number = found;
    out.text.clear();
}

// CHR$(n): the character with the low 8 bits of n.
void rtfchr(runstate& rt, int, datum& out) {
    float n = argument(rt).number;
    out.text.assign(1, char(uint8_t(common::toint16(n) & 0xFF)));
}

// RIGHT$(a$, n): the last n characters (all of a$ when n exceeds its length).
void rtfright(runstate& rt, int, datum& out) {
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
void rtfleft(runstate& rt, int, datum& out) {
    stringargument(rt, out);
    float n = numberargument(rt);
    std::string& s = out.text;
    if (double(s.size()) >= n) s.resize(truncount(n, s.size()));
}

// MID$(a$, start, n): n characters from position start; positions past the
// end give nothing.
void rtfmid(runstate& rt, int, datum& out) {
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
    double k = std::trunc(double(p) - 1);
    if (!(p >= 1) || k >= double(s.size())) {
        s.clear();
        return;
    }
    size_t count = truncount(n, maxresult);
    s.erase(0, size_t(k));
    if (s.size() > count) s.resize(count);
}

// STR$(x): a blank for a value not below 0, then "%d" for an integer
// operand, or "%f" with the trailing zeros (and a bare point) cut off.
void rtfstr(runstate& rt, int, datum& out) {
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
void rtfstring(runstate& rt, int, datum& out) {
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
void rtfspace(runstate& rt, int, datum& out) {
    float n = argument(rt).number;
    out.text.assign(truncount(n, maxresult), ' ');
}

// UCASE$(a$): a to z become capitals; every other code stays.
void rtfucase(runstate& rt, int, datum& out) {
    stringargument(rt, out);
    for (char& c : out.text)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
}

// MID$(v$, start, n) = source: the three MID$ arguments follow at runpoint.
// Replaces at most n characters of v$ from position start with those of
// source; v$ keeps its length. A start past the end (or below 1) changes nothing.
void rtsmid(runstate& rt, std::string_view source) {
    common::operandref v = nextref(rt);
    datum target;
    getdata(rt, v, target); // an array element's descriptor offset comes back in sarraye
    float p = argument(rt).number;
    float n = argument(rt).number;
    if (n > float(maxresult)) n = float(maxresult);
    std::string& s = target.text;
    double k = std::trunc(double(p));
    if (!(k >= 1) || k > double(s.size())) return;
    size_t pos = size_t(k), j = 0;
    // n stays a single: a count of 2.5 replaces up to 3 characters.
    while (n > 0 && pos <= s.size() && j < source.size()) {
        s[pos - 1] = source[j];
        ++pos;
        ++j;
        n -= 1;
    }
    if (v.type == common::otstringvar)
        putstring(rt, v.number, s);
    else if (v.type == common::otstringarray)
        putastring(rt, target.sarraye, s);
}

} // namespace runtime
