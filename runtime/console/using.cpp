// PRINT USING: the format buffer, its fields of '#', '.' and ',', and the
// text of one number shaped by a field. The format statement (226) sets the
// format up; each item statement (227, 230) takes the next field.
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    int start = u.usingp;
    while (u.usingp < usingsize) {
        uint8_t c = u.usingbuf[u.usingp];
        if (c == '#' || c == usingendmark) break;
        u.usingp++;
    }
    literal.assign(reinterpret_cast<const char*>(u.usingbuf.data()) + start, size_t(u.usingp - start));
}

// Adds 1 to the digit at position i of the n characters of text and
// carries leftward over the digits, stepping over the point. A carry out of
// the leading digit puts a new 1 in front of it, after a minus sign.
// Returns the new length; text has room for one more character.
size_t roundup(char* text, size_t n, size_t i) {
    auto insertone = [&](size_t at) {
        std::memmove(text + at + 1, text + at, n - at);
        text[at] = '1';
        return n + 1;
    };
    for (;;) {
        if (text[i] == '.') {
            if (i == 0) break;
            i--;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return insertone(i + 1);
        if (text[i] != '9') {
            text[i]++;
            return n;
        }
        text[i] = '0';
        if (i == 0) break;
        i--;
    }
    return insertone(0);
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
    int hashes = 0, i = u.usingp;
    for (; i < usingsize && isfieldchar(u.usingbuf[i]); i++) {
        uint8_t c = u.usingbuf[i];
        if (point) f.d++;
        if (c == ',') {
            f.k++;
        } else {
            hashes++;
            if (c == '.') point = true;
        }
    }
    f.formatstring.assign(reinterpret_cast<const char*>(u.usingbuf.data()) + u.usingp, size_t(i - u.usingp));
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
    // The text is built in place: "%f" of a single takes at most 48
    // characters, the zeros past the sixth decimal and the blanks before
    // the number at most a format's length each.
    constexpr size_t room = 64 + 2 * size_t(usingsize);
    assert(l >= 0 && l <= usingsize && d >= 0 && d <= usingsize && commacount >= 0);
    char text[room];
    // "%f" of the value: written directly for every value below 2^31.
    size_t n = formatfixed6(rtresult, text);
    if (n == 0) n = size_t(std::snprintf(text, 64, "%f", double(rtresult)));

    // Infinities and NaN have no point and are kept as they are.
    const char* dot = static_cast<const char*>(std::memchr(text, '.', n));
    if (dot != nullptr) {
        size_t point = size_t(dot - text);
        if (d == 0) {
            // The fraction is dropped, not rounded.
            n = point;
        } else if (d < 6) {
            if (text[point + size_t(d) + 1] >= '5') {
                n = roundup(text, n, point + size_t(d));
                point = size_t(static_cast<const char*>(std::memchr(text, '.', n)) - text);
            }
            n = point + size_t(d) + 1;
        } else if (d > 6) {
            std::memset(text + n, '0', size_t(d - 6));
            n += size_t(d - 6);
        }
    }
    if (n < size_t(l)) {
        size_t pad = size_t(l) - n;
        std::memmove(text + pad, text, n);
        std::memset(text, ' ', pad);
        n = size_t(l);
    }
    // A number too wide for its field is shown whole behind a "%", without
    // the field's commas, so no digit is ever lost. This holds for every
    // destination, the screen, the printer and a channel alike.
    if (l > 0 && n > size_t(l)) return "%" + std::string(text, n);

    // The field's characters pick the text's characters in order; a comma
    // is shown only once a digit has been shown.
    char out[room];
    size_t len = 0, p = 0;
    bool digitseen = false;
    size_t walk = size_t(l + commacount);
    if (walk > formatstring.size()) walk = formatstring.size();
    for (size_t i = 0; i < walk; i++) {
        if (formatstring[i] == ',') {
            out[len++] = digitseen ? ',' : ' ';
        } else if (p < n) {
            char c = text[p++];
            if (c >= '0' && c <= '9') digitseen = true;
            out[len++] = c;
        }
    }
    return std::string(out, len);
}

// ---- PRINT USING of a classic program

namespace {

// A field of a classic format, as classicfield reads it.
struct classicfieldinfo {
    size_t length = 0; // characters of the format it takes; 0: no field here
    bool text = false; // ! & or \  \ (width: characters shown, 0 for &)
    size_t width = 0;
    bool plus = false;  // a leading +
    bool stars = false; // ** fill
    bool dollar = false;
    bool commas = false;
    int before = 0; // digit positions before the point (the $ and fill ones included)
    int after = -1; // digits after the point; -1 no point
    bool exponent = false;
    char trail = 0; // a trailing + or -
};

bool at(std::string_view f, size_t i, std::string_view s) { return f.substr(i, s.size()) == s; }

// The field at position i of format f, if one starts there.
classicfieldinfo classicfield(std::string_view f, size_t i) {
    classicfieldinfo r;
    if (i >= f.size()) return r;
    char c = f[i];
    if (c == '!' || c == '&') {
        r.text = true;
        r.width = c == '!' ? 1 : 0;
        r.length = 1;
        return r;
    }
    if (c == '\\') {
        size_t j = i + 1;
        while (j < f.size() && f[j] == ' ')
            ++j;
        if (j < f.size() && f[j] == '\\') {
            r.text = true;
            r.width = j - i + 1;
            r.length = r.width;
        }
        return r;
    }
    size_t j = i;
    if (c == '+') {
        r.plus = true;
        ++j;
    }
    bool start = false;
    if (at(f, j, "**")) {
        r.stars = true;
        r.before = 2;
        j += 2;
        if (at(f, j, "$")) {
            r.dollar = true;
            ++r.before;
            ++j;
        }
        start = true;
    } else if (at(f, j, "$$")) {
        r.dollar = true;
        r.before = 2;
        j += 2;
        start = true;
    } else if (at(f, j, "#") || at(f, j, ".#")) {
        start = true;
    }
    if (!start) return r;
    while (j < f.size() && (f[j] == '#' || f[j] == ',')) {
        if (f[j] == ',') r.commas = true;
        ++r.before;
        ++j;
    }
    if (j < f.size() && f[j] == '.') {
        r.after = 0;
        ++j;
        while (j < f.size() && f[j] == '#') {
            ++r.after;
            ++j;
        }
    }
    if (at(f, j, "^^^^")) {
        r.exponent = true;
        j += 4;
    }
    if (!r.plus && j < f.size() && (f[j] == '+' || f[j] == '-')) r.trail = f[j++];
    r.length = j - i;
    return r;
}

// The decimal digits of |v| to eight significant places and the power of
// ten of the first: |v| = 0.d1d2... * 10^e (digits empty for 0).
void decimaldigits(float v, std::string& digits, int& e) {
    digits.clear();
    e = 0;
    if (v == 0 || !std::isfinite(v)) return;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7e", std::fabs(double(v)));
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    e = std::atoi(std::strchr(buf, 'e') + 1) + 1;
}

// Digits rounded half up to the first n of them (n may be 0 or below: the
// value rounds to 0 or to one unit at that place); e follows a carry.
void rounddigits(std::string& digits, int& e, int n) {
    if (digits.empty()) return;
    if (n < 0) {
        digits.clear();
        return;
    }
    if (size_t(n) >= digits.size()) {
        digits.append(size_t(n) - digits.size(), '0');
        return;
    }
    bool up = digits[size_t(n)] >= '5';
    digits.resize(size_t(n));
    if (up) {
        int k = n - 1;
        while (k >= 0 && digits[size_t(k)] == '9')
            digits[size_t(k--)] = '0';
        if (k >= 0) {
            digits[size_t(k)]++;
        } else {
            digits.insert(0, 1, '1');
            digits.pop_back();
            ++e;
            if (n == 0) digits = "1";
        }
    }
}

std::string fixedtext(float v, const classicfieldinfo& f, bool& negative) {
    std::string digits;
    int e = 0;
    decimaldigits(v, digits, e);
    int decimals = f.after < 0 ? 0 : f.after;
    rounddigits(digits, e, e + decimals);
    if (digits.find_first_not_of('0') == std::string::npos) digits.clear();
    std::string whole, fraction;
    for (int k = 0; k < e; ++k)
        whole.push_back(size_t(k) < digits.size() ? digits[size_t(k)] : '0');
    for (int k = 0; k < decimals; ++k) {
        int at = e + k;
        fraction.push_back(at >= 0 && size_t(at) < digits.size() ? digits[size_t(at)] : '0');
    }
    if (f.commas)
        for (int k = int(whole.size()) - 3; k > 0; k -= 3)
            whole.insert(size_t(k), 1, ',');
    negative = std::signbit(v) && v != 0;
    return f.after < 0 ? whole : whole + "." + fraction;
}

std::string exponenttext(float v, const classicfieldinfo& f, bool signplace) {
    // Digits before the point: a position goes to the sign where no + or
    // - of the field takes it.
    int lead = f.before - (signplace ? 1 : 0);
    if (lead < 0) lead = 0;
    int decimals = f.after < 0 ? 0 : f.after;
    std::string digits;
    int e = 0;
    decimaldigits(v, digits, e);
    int power = 0;
    if (!digits.empty()) {
        rounddigits(digits, e, lead + decimals);
        power = e - lead;
    }
    digits.resize(size_t(lead + decimals), '0');
    std::string out = digits.substr(0, size_t(lead));
    if (f.after >= 0) out += "." + digits.substr(size_t(lead));
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", power < 0 ? '-' : '+', power < 0 ? -power : power);
    return out + buf;
}

} // namespace

std::string classicnumber(float v, std::string_view field) {
    classicfieldinfo f = classicfield(field, 0);
    int width = int(f.length);
    bool negative = std::signbit(v) && v != 0;
    std::string body;
    if (f.exponent) {
        bool signplace = !f.plus && !f.trail;
        body = exponenttext(v, f, signplace);
        if (f.plus)
            body.insert(0, 1, negative ? '-' : '+');
        else if (!f.trail &&
                 (negative || f.before > 0)) // a positive one with no digit before the point shows 0
            body.insert(0, 1, negative ? '-' : f.before == 1 ? '0' : ' ');
    } else {
        body = fixedtext(v, f, negative);
        negative = std::signbit(v) && v != 0;
        // Room for the digits: the field less its sign, $ and point.
        int room = width - (f.plus || f.trail ? 1 : 0) - (f.dollar ? 1 : 0) -
                   (negative && !f.plus && !f.trail ? 1 : 0);
        size_t point = body.find('.');
        size_t wholelength = point == std::string::npos ? body.size() : point;
        // A 0 before the point: always for a value that rounds to 0 (where
        // the field has a digit there), else where there is room, but never
        // before the point of an amount of money.
        bool nonzero = body.find_first_of("123456789") != std::string::npos;
        bool zero = nonzero ? int(body.size()) < room && !f.dollar : f.before > 0;
        if (wholelength == 0 && zero) body.insert(0, 1, '0');
        if (f.dollar) body.insert(0, 1, '$');
        if (f.plus)
            body.insert(0, 1, negative ? '-' : '+');
        else if (negative && !f.trail)
            body.insert(0, 1, '-');
    }
    if (f.trail == '+') body.push_back(negative ? '-' : '+');
    if (f.trail == '-') body.push_back(negative ? '-' : ' ');
    if (int(body.size()) > width) return "%" + body;
    return std::string(size_t(width) - body.size(), f.stars ? '*' : ' ') + body;
}

std::string classicliteral(usingstate& u) {
    std::string_view f = u.classicformat;
    std::string out;
    while (u.classicp < f.size() && classicfield(f, u.classicp).length == 0) {
        if (f[u.classicp] == '_' && u.classicp + 1 < f.size()) ++u.classicp;
        out.push_back(f[u.classicp++]);
    }
    return out;
}

int classicitem(usingstate& u, const datum& item, bool isstring, std::string& lead, std::string& out) {
    std::string_view f = u.classicformat;
    lead.clear();
    if (u.classicp >= f.size()) {
        u.classicp = 0;
        lead = classicliteral(u);
        if (u.classicp >= f.size()) return errusingfield;
    }
    classicfieldinfo field = classicfield(f, u.classicp);
    if (field.text != isstring) return errusingtype;
    std::string_view text = f.substr(u.classicp, field.length);
    u.classicp += field.length;
    if (field.text) {
        const std::string& s = item.text;
        if (field.width == 0) {
            out = s;
        } else {
            out = s.substr(0, field.width);
            out.append(field.width - out.size(), ' ');
        }
    } else {
        out = classicnumber(item.number, text);
    }
    return 0;
}

void printuinteger(consolerun& rt, float rtresult, int l, int d, int commacount,
                   std::string_view formatstring) {
    printstring(rt, formatusing(rtresult, l, d, commacount, formatstring));
}

} // namespace runtime
