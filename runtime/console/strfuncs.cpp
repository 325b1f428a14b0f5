// The string functions and the MID$ statement. Each routine starts with
// runpoint on its first argument reference and leaves it after its last.
// Counts and positions are singles truncated toward zero; a negative count
// or a start below 1 gives the empty string (INSTR starts at 1 instead), so
// no routine reaches outside its strings.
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
    std::string text(s.substr(start, end - start));
    return std::strtod(text.c_str(), nullptr);
}

// ASC(a$): the code of the first character; error 1004 for the empty
// string, after which (when trapped) the expression sees 0.
void rtfasc(runstate& rt, int, datum& out) {
    datum s = argument(rt);
    if (s.text.empty()) {
        out.number = 0;
        displayrterror(rt, 1004);
        return;
    }
    out.number = float(uint8_t(s.text[0]));
}

// VAL(a$): the number at the start of the text, 0 when there is none.
void rtfval(runstate& rt, int, datum& out) {
    datum s = argument(rt);
    out.number = s.text.empty() ? 0.0f : float(scannumber(s.text));
}

// INSTR([start,] a$, b$): the position of b$ in a$ from start on, 0 when
// it is not there; an empty b$ gives the start itself.
void rtfinstr(runstate& rt, int code, datum& out) {
    float p = 1;
    if (code == common::fninstr3) p = argument(rt).number;
    datum sarg = argument(rt);
    datum targ = argument(rt);
    std::string_view s = sarg.text, t = targ.text;
    if (!(p >= 1)) p = 1;
    if (t.empty() || t.front() == 0) {
        out.number = p;
        return;
    }
    double k = std::trunc(double(p) - 1);
    out.number = 0;
    for (size_t at = size_t(std::min(k, double(s.size()))); at + t.size() <= s.size(); ++at)
        if (s.substr(at, t.size()) == t) {
            out.number = float(at + 1);
            return;
        }
}

// CHR$(n): the character with the low 8 bits of n.
void rtfchr(runstate& rt, int, datum& out) {
    float n = argument(rt).number;
    out.text.assign(1, char(uint8_t(common::toint16(n) & 0xFF)));
}

// RIGHT$(a$, n): the last n characters (all of a$ when n exceeds its length).
void rtfright(runstate& rt, int, datum& out) {
    std::string s = argument(rt).text;
    float n = argument(rt).number;
    double len = double(s.size());
    if (!(len >= n)) {
        out.text = s;
    } else if (!(n >= 0)) {
        out.text.clear();
    } else {
        // Offset and count are truncated separately: n = 2.7 of hello gives ll.
        size_t offset = size_t(std::trunc(len - double(n)));
        out.text = s.substr(offset, truncount(n, s.size()));
    }
}

// LEFT$(a$, n): the first n characters.
void rtfleft(runstate& rt, int, datum& out) {
    std::string s = argument(rt).text;
    float n = argument(rt).number;
    if (double(s.size()) >= n)
        out.text = s.substr(0, truncount(n, s.size()));
    else
        out.text = s;
}

// MID$(a$, start, n): n characters from position start; positions past the
// end give nothing.
void rtfmid(runstate& rt, int, datum& out) {
    std::string s = argument(rt).text;
    float p = argument(rt).number;
    float n = argument(rt).number;
    out.text.clear();
    if (!(p >= 1)) return;
    double k = std::trunc(double(p) - 1);
    if (k >= double(s.size())) return;
    out.text = s.substr(size_t(k), truncount(n, maxresult));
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
    std::snprintf(buf, sizeof buf, "%f", double(x.number));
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
    out.text = argument(rt).text;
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
