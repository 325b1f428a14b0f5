// Text to number, and the parts of strings already read, as the string
// functions and the quick forms both use them; the MID$ statement.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/core/core.h"

namespace runtime {

namespace {

bool isspacechar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

// The number operand at runpoint.
float numberat(corerun& rt) {
    datum d;
    getdata(rt, nextref(rt), d);
    return d.number;
}

} // namespace

// A count truncated toward zero and kept within 0..limit (NaN gives 0).
size_t truncount(double n, size_t limit) {
    if (!(n >= 1)) return 0;
    if (n >= double(limit)) return limit;
    return size_t(n);
}

double scannumber(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && isspacechar(s[i]))
        ++i;
    size_t start = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isdigitchar(s[i]))
        ++i, ++digits;
    size_t whole = i; // the end of the digits before a point
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isdigitchar(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0; // no number at the start
    size_t end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (i < n && isdigitchar(s[i])) {
            while (i < n && isdigitchar(s[i]))
                ++i;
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

float instrposition(std::string_view s, std::string_view t, float p) {
    if (!(p >= 1)) p = 1;
    if (t.empty() || t.front() == 0) return p;
    double k = std::trunc(double(p) - 1);
    size_t at = s.find(t, size_t(std::min(k, double(s.size()))));
    return at == std::string_view::npos ? 0.0f : float(at + 1);
}

std::string_view midpart(std::string_view s, float p, float n) {
    double k = std::trunc(double(p) - 1);
    if (!(p >= 1) || k >= double(s.size())) return s.substr(s.size());
    return s.substr(size_t(k), truncount(n, maxresult));
}

// MID$(v$, start, n) = source: the three MID$ arguments follow at runpoint.
// Replaces at most n characters of v$ from position start with those of
// source; v$ keeps its length. A start past the end (or below 1) changes nothing.
void rtsmid(corerun& rt, std::string_view source) {
    common::operandref v = nextref(rt);
    datum target;
    getdata(rt, v, target); // an array element's descriptor offset comes back in sarraye
    float p = numberat(rt);
    float n = numberat(rt);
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
