// PRINT USING: the format buffer, its fields of '#', '.' and ',', and the
// text of one number shaped by a field. The format statement (226) sets the
// format up; each item statement (227, 230) takes the next field.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"

namespace runtime {

namespace {

bool isfieldchar(uint8_t c) { return c == '#' || c == '.' || c == ','; }

// The literal text from usingp up to the next '#' or the end mark; leaves
// usingp on that '#' or end mark.
void takeliteral(usingstate& u, std::string& literal) {
    literal.clear();
    while (u.usingp < usingsize) {
        uint8_t c = u.usingbuf[u.usingp];
        if (c == '#' || c == usingendmark) break;
        literal.push_back(char(c));
        u.usingp++;
    }
}

// Adds 1 to the digit at position i and carries leftward over the digits,
// stepping over the point. A carry out of the leading digit puts a new 1 in
// front of it, after a minus sign.
void roundup(std::string& text, size_t i) {
    for (;;) {
        if (text[i] == '.') {
            if (i == 0) break;
            i--;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            text.insert(i + 1, 1, '1');
            return;
        }
        if (text[i] != '9') {
            text[i]++;
            return;
        }
        text[i] = '0';
        if (i == 0) break;
        i--;
    }
    text.insert(0, 1, '1');
}

} // namespace

void clearusing(usingstate& u) {
    u.usingbuf.fill(0);
    u.usingbuf[0] = usingendmark;
    u.usingp = 0;
}

void setusing(usingstate& u, std::string_view format, std::string& literal) {
    // The buffer holds the format, the end mark and a zero byte; a longer
    // format is cut to fit.
    size_t n = format.size() < size_t(usingmaxformat) ? format.size() : size_t(usingmaxformat);
    for (size_t i = 0; i < n; i++)
        u.usingbuf[i] = uint8_t(format[i]);
    u.usingbuf[n] = usingendmark;
    u.usingbuf[n + 1] = 0;
    u.usingp = 0;
    takeliteral(u, literal);
}

usingfield readusingfield(const usingstate& u) {
    usingfield f;
    bool point = false;
    int hashes = 0;
    for (int i = u.usingp; i < usingsize && isfieldchar(u.usingbuf[i]); i++) {
        uint8_t c = u.usingbuf[i];
        f.formatstring.push_back(char(c));
        if (point) f.d++;
        if (c == ',') {
            f.k++;
        } else {
            hashes++;
            if (c == '.') point = true;
        }
    }
    // A run of commas only counts every comma as a position.
    f.w = hashes > 0 ? hashes : f.k;
    return f;
}

void nextusingliteral(usingstate& u, const usingfield& f, std::string& literal) {
    u.usingp = int16_t(u.usingp + f.formatstring.size());
    takeliteral(u, literal);
}

size_t formatfixed6(float x, char* buf) {
    double a = std::fabs(double(x));
    if (!(a < 2147483648.0)) return 0;
    // |x| = m * 2^e with a whole m below 2^24, so x * 10^6 = m * 5^6 * 2^(e + 6)
    // exactly; the shift to a whole number rounds half to even, as printf
    // rounds the exact value.
    int e = 0;
    uint64_t m = uint64_t(std::ldexp(std::frexp(a, &e), 24));
    e -= 24;
    uint64_t n = m * 15625;
    int k = e + 6;
    uint64_t q = 0;
    if (k >= 0) {
        q = n << k;
    } else if (-k < 62) {
        int sh = -k;
        q = n >> sh;
        uint64_t rest = n & ((uint64_t(1) << sh) - 1), half = uint64_t(1) << (sh - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }
    char digits[24];
    size_t nd = 0;
    for (uint64_t v = q; v != 0 || nd < 7; v /= 10)
        digits[nd++] = char('0' + v % 10);
    size_t len = 0;
    if (std::signbit(x)) buf[len++] = '-';
    while (nd > 6)
        buf[len++] = digits[--nd];
    buf[len++] = '.';
    while (nd > 0)
        buf[len++] = digits[--nd];
    buf[len] = 0;
    return len;
}

std::string formatusing(float rtresult, int l, int d, int commacount, std::string_view formatstring) {
    char buf[64];
    std::string text;
    // "%f" of the value: written directly for every value below 2^31.
    int n = int(formatfixed6(rtresult, buf));
    if (n == 0) n = std::snprintf(buf, sizeof buf, "%f", double(rtresult));
    if (n >= int(sizeof buf)) {
        text.resize(size_t(n) + 1);
        std::snprintf(text.data(), text.size(), "%f", double(rtresult));
        text.resize(size_t(n));
    } else {
        text = buf;
    }

    // Infinities and NaN have no point and are kept as they are.
    size_t point = text.find('.');
    if (point != std::string::npos) {
        if (d == 0) {
            // The fraction is dropped, not rounded.
            text.resize(point);
        } else if (d < 6) {
            if (text[point + d + 1] >= '5') roundup(text, point + d);
            point = text.find('.');
            text.resize(point + d + 1);
        } else if (d > 6) {
            text.append(size_t(d - 6), '0');
        }
    }
    if (int(text.size()) < l) text.insert(0, size_t(l) - text.size(), ' ');
    // A number too wide for its field is shown whole behind a "%", without
    // the field's commas, so no digit is ever lost. This holds for every
    // destination, the screen, the printer and a channel alike.
    if (l > 0 && int(text.size()) > l) return "%" + text;

    // The field's characters pick the text's characters in order; a comma
    // is shown only once a digit has been shown.
    std::string out;
    size_t p = 0;
    bool digitseen = false;
    size_t walk = size_t(l + commacount);
    if (walk > formatstring.size()) walk = formatstring.size();
    for (size_t i = 0; i < walk; i++) {
        if (formatstring[i] == ',') {
            out.push_back(digitseen ? ',' : ' ');
        } else if (p < text.size()) {
            char c = text[p++];
            if (c >= '0' && c <= '9') digitseen = true;
            out.push_back(c);
        }
    }
    return out;
}

void printuinteger(consolerun& rt, float rtresult, int l, int d, int commacount,
                   std::string_view formatstring) {
    printstring(rt, formatusing(rtresult, l, d, commacount, formatstring));
}

} // namespace runtime
