// PRINT USING: the format buffer, its fields of '#', '.' and ',', and the
// text of one number shaped by a field. The format statement (226) sets the
// format up; each item statement (227, 230) takes the next field.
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
    for (size_t i = 0; i < n; i++) u.usingbuf[i] = uint8_t(format[i]);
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

std::string formatusing(float rtresult, int l, int d, int commacount, std::string_view formatstring) {
    char buf[64];
    std::string text;
    int n = std::snprintf(buf, sizeof buf, "%f", double(rtresult));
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

void printuinteger(runstate& rt, float rtresult, int l, int d, int commacount, std::string_view formatstring) {
    printstring(rt, formatusing(rtresult, l, d, commacount, formatstring));
}

namespace {

// Where a PRINT USING statement writes: the channel of PRINT # USING (its
// number was taken from the # prefix by 233), else the screen, or the
// printer while LPRINT's echo is on.
const outputdest& usingdest(runstate& rt) {
    int n = rt.console.printusing.usingfile;
    if (n == 0) return printdest(rt);
    rt.files.currentfile = n;
    return channeldest();
}

} // namespace

// 226 (PRINT USING) and 233 (PRINT # USING): E format. A string result
// becomes the format and its text up to the first field is written; any
// other result leaves no field.
void rtprintu(runstate& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    common::operandref r = nextref(rt);
    datum format;
    getdata(rt, r, format);
    usingstate& u = rt.console.printusing;
    u.usingfile = rtcmd == common::opfprintusing ? rt.files.currentfile : 0;
    if (!common::isstringkind(r.type, r.number)) {
        clearusing(u);
        return;
    }
    std::string literal;
    setusing(u, format.text, literal);
    usingdest(rt).put(rt, literal);
}

// 227, 230: E item. The item takes the next field; 230 ends the line after
// the literal text that follows the field.
void rtprintuc(runstate& rt, int rtcmd) {
    usingstate& u = rt.console.printusing;
    usingfield f = readusingfield(u);
    evaluate(rt, rtcmd);
    common::operandref r = nextref(rt);
    datum item;
    getdata(rt, r, item);
    const outputdest& d = usingdest(rt);
    if (common::isstringkind(r.type, r.number))
        d.put(rt, item.text); // strings are not shaped by the field
    else
        d.put(rt, formatusing(item.number, f.w, f.d, f.k, f.formatstring));
    std::string literal;
    nextusingliteral(u, f, literal);
    d.put(rt, literal);
    if (rtcmd == common::opprintulast) d.endusing(rt);
}

} // namespace runtime
