// PRINT and LPRINT items, the number texts, print zones, TAB and the
// printer. While the printer echo is on (from LPRINT's 241 to its 249) the
// same characters go to the printer instead of the screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/numconv.h"
#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/console/host.h"
#include "runtime/core/core.h"

namespace runtime {

namespace {

constexpr size_t numberroom = 40; // a number text with its blanks and a zero byte

// "%d" of a 16-bit value into buf; returns the length.
size_t formatinteger(int16_t v, char* buf) {
    char digits[8];
    size_t n = 0;
    uint32_t u = v < 0 ? uint32_t(-int32_t(v)) : uint32_t(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    size_t len = 0;
    if (v < 0) buf[len++] = '-';
    while (n > 0)
        buf[len++] = digits[--n];
    buf[len] = 0;
    return len;
}

// "%10.7g" of a single, without its blanks, into buf; returns the length.
// A value that is exactly m / 10^k with m below 10^7 (every whole number
// below 10^7, and halves, quarters and so on) has at most seven significant
// digits, so the format writes it exactly, in decimal notation and without
// trailing zeros: it is written here directly. Everything else is left to
// snprintf.
size_t formatnumber(float x, char* buf) {
    double d = x;
    if (d == 0) {
        size_t len = 0;
        if (std::signbit(d)) buf[len++] = '-';
        buf[len++] = '0';
        buf[len] = 0;
        return len;
    }
    double a = std::fabs(d);
    if (a < 1e7) {
        // a * 10^k is exact: a single's 24-bit significand times 5^k (17
        // bits at most) times a power of two fits a double.
        double scale = 1;
        for (int k = 0; k <= 7; ++k, scale *= 10) {
            double y = a * scale;
            if (y >= 1e7) break;
            if (y != std::floor(y)) continue;
            char digits[8];
            size_t n = 0;
            for (uint32_t m = uint32_t(y); m != 0; m /= 10)
                digits[n++] = char('0' + m % 10);
            // The digits of m with a point before the last k of them.
            size_t places = size_t(k), len = 0;
            if (d < 0) buf[len++] = '-';
            if (n <= places) {
                buf[len++] = '0';
                buf[len++] = '.';
                for (size_t z = n; z < places; ++z)
                    buf[len++] = '0';
            } else {
                while (n > places)
                    buf[len++] = digits[--n];
                if (places > 0) buf[len++] = '.';
            }
            while (n > 0)
                buf[len++] = digits[--n];
            buf[len] = 0;
            return len;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%10.7g", d);
    size_t len = 0;
    for (const char* p = text; *p && len + 1 < numberroom; ++p)
        if (*p != ' ') buf[len++] = *p;
    buf[len] = 0;
    return len;
}

// A number as the Minimal BASIC standard prints it, with 7 significant
// digits: a whole number of up to 7 digits as it is (76767); a number that
// 7 digits after the point show completely in plain notation (.987789,
// -.0012, 923456.8), without a zero before the point; anything else scaled,
// with one digit before the point and the exponent as short as it goes
// (1.234568E+9, -9.234568E-2, 1E+10).
size_t classicnumber(float x, char* buf, bool twodigits) {
    constexpr int digitsmax = 7;
    double d = x;
    size_t len = 0;
    if (d == 0 || !std::isfinite(d)) return formatnumber(x, buf);
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", digitsmax - 1, std::fabs(d));
    // text: d.dddddde[+-]xx
    std::string digits;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int exponent = *p ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int n = int(digits.size());
    if (d < 0) buf[len++] = '-';
    auto put = [&](const std::string& s) {
        for (char c : s)
            if (len + 1 < numberroom) buf[len++] = c;
    };
    if (exponent >= 0 && exponent < digitsmax) {
        if (n <= exponent + 1) {
            put(digits + std::string(size_t(exponent + 1 - n), '0'));
        } else {
            put(digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1)));
        }
    } else if (exponent < 0 && -exponent - 1 + n <= digitsmax) {
        put("." + std::string(size_t(-exponent - 1), '0') + digits);
    } else {
        std::string s = digits.substr(0, 1);
        if (n > 1) s += "." + digits.substr(1);
        std::string e = std::to_string(std::abs(exponent));
        if (twodigits && e.size() < 2) e = "0" + e;
        put(s + (exponent < 0 ? "E-" : "E+") + e);
    }
    buf[len] = 0;
    return len;
}

// The next zone start at or after col; past column 71 the column itself.
constexpr int lastzone = 71; // the first column of the last print zone
constexpr int zonewidth = 14;

int zonetarget(int col) {
    for (int zone : {15, 29, 43, 57, lastzone})
        if (zone >= col) return zone;
    return col;
}

// The caret is hidden once per item: the flag is cleared so the character
// routines leave the caret alone, and restored afterwards. The host is told
// only of the caret shown again at its new cell: every host records the
// caret and draws it at a flush or a poll, and nothing between the two
// (the item's text, its line end or zone fill) polls the host or ends the
// run. A line end inside the item tells the host of the hidden caret as
// before (`movecaret`).
int hideforitem(consolerun& rt) {
    consolestate& con = rt.console;
    int remembered = con.icaretonoff;
    if (remembered > 0) {
        con.icaretonoff = 0;
        con.caretshown = false;
    }
    return remembered;
}
void restoreafteritem(consolerun& rt, int remembered) {
    if (remembered <= 0) return;
    showcaret(rt);
    rt.console.icaretonoff = 1;
}

// In a classic program an item that does not fit the rest of the line
// starts a new one, unless the line is still empty.
void fitonline(consolerun& rt, const outputdest& d, size_t len) {
    if (!rt.core.classic) return;
    int margin = d.margin(rt), col = d.column(rt);
    if (margin > 0 && col > 1 && col + int(len) - 1 > margin) d.newline(rt);
}

} // namespace

std::string integertext(int16_t v) {
    char buf[numberroom];
    return std::string(buf, formatinteger(v, buf));
}

std::string numbertext(float x) {
    char buf[numberroom];
    return std::string(buf, formatnumber(x, buf));
}

std::string booksnumbertext(float x) {
    char buf[numberroom];
    return std::string(buf, classicnumber(x, buf, true));
}

std::string printfinteger(int16_t rtintresult, int pwtype) {
    if (pwtype == 1) return integertext(rtintresult);
    return (rtintresult >= 0 ? " " : "") + integertext(rtintresult) + " ";
}

std::string printffloat(float rtresult, int pwtype) {
    if (pwtype == 1) return numbertext(rtresult);
    return (rtresult < 0 ? "" : " ") + numbertext(rtresult) + " ";
}

// ---- the screen

int screenoutput::column(consolerun& rt) const { return rt.console.currentcol; }

// TAB counts the column as POS reports it: the low byte of CSRLIN, plus 1.
int screenoutput::tabcolumn(consolerun& rt) const { return (uint16_t(csrlin(rt.console)) & 0xFF) + 1; }

// The screen's lines end where the cursor wraps.
int screenoutput::margin(consolerun& rt) const { return rt.console.imaxcol; }

namespace {
// What a text holds: a control code (below 32), else codes of 127 and above,
// else printable ASCII alone. Eight characters at a time, the last eight
// (or the last four, or single characters) read again where the text is
// short: a byte below 32 is one whose high bit the subtraction of 32 sets
// where it was clear, a byte of 127 or above one whose high bit is set
// before or after adding 1.
enum textkind { textcontrols, textgraphics, textascii };
textkind classify(std::string_view s) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const char* p = s.data();
    size_t n = s.size();
    uint64_t low = 0, high = 0;
    auto look = [&](uint64_t w) {
        low |= (w - ones * 32) & ~w;
        high |= w | (w + ones);
    };
    if (n >= 8) {
        uint64_t w;
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, p + i, sizeof w);
            look(w);
        }
        std::memcpy(&w, p + n - 8, sizeof w);
        look(w);
    } else if (n >= 4) {
        uint32_t first, last;
        std::memcpy(&first, p, sizeof first);
        std::memcpy(&last, p + n - 4, sizeof last);
        look(first | uint64_t(last) << 32);
    } else if (n > 0) {
        // Three characters (some of them twice) among blanks.
        uint64_t w = ones * ' ' & ~uint64_t(0xFFFFFF);
        look(w | uint8_t(p[0]) | uint64_t(uint8_t(p[n / 2])) << 8 | uint64_t(uint8_t(p[n - 1])) << 16);
    }
    if ((low & highs) != 0) return textcontrols;
    return (high & highs) != 0 ? textgraphics : textascii;
}
} // namespace

void screenoutput::put(consolerun& rt, std::string_view s) const {
    consolestate& con = rt.console;
    if (con.currentrow > con.imaxrow) screenlinefeed(rt);
    int remembered = hideforitem(rt);
    textkind kind = classify(s);
    int len = int(s.size());
    if (kind != textcontrols && con.currentcol + len <= std::min(con.rightcol, con.imaxcol)) {
        // Fits on the line: one draw for the whole string. It ends before
        // the window's last column and the region's, so no wrap is needed.
        // The part of it that lies on the screen goes into the grids.
        int row = con.currentrow;
        int first = std::max(con.currentcol, 1), last = std::min(con.currentcol + len - 1, screencols);
        int count = row >= 1 && row <= screenrows && first <= last ? last - first + 1 : 0;
        uint16_t color = colorword(con);
        if (count > 0) {
            std::memcpy(&con.backdisplay[size_t(row)][size_t(first)], s.data() + (first - con.currentcol),
                        size_t(count));
            std::fill_n(&con.backcolor[size_t(row)][size_t(first)], count, color);
        }
        const uint8_t* text = reinterpret_cast<const uint8_t*>(s.data());
        if (kind == textascii)
            rt.host.wroteascii(text, s.size());
        else
            rt.host.wrotetext(text, s.size());
        if (count > 0)
            rt.host.drawcells(row, first, &con.backdisplay[size_t(row)][size_t(first)], color, count);
        con.currentcol += len;
    } else {
        for (char c : s)
            cprint(rt, uint8_t(c));
    }
    restoreafteritem(rt, remembered);
}

// Blanks that fit the line go as one string: each of them alone would take
// put's one-draw path, with the same cells, colours and transcript.
void screenoutput::blanksto(consolerun& rt, int target) const {
    static constexpr char blanks[] =
        "                                                                                ";
    const consolestate& con = rt.console;
    int n = target - con.currentcol;
    if (n > 1 && n < int(sizeof blanks) && con.currentrow <= con.imaxrow &&
        con.currentcol + n <= std::min(con.rightcol, con.imaxcol)) {
        put(rt, {blanks, size_t(n)});
        return;
    }
    outputdest::blanksto(rt, target);
}

void screenoutput::newline(consolerun& rt) const { screenlinefeed(rt); }

void screenoutput::endprint(consolerun& rt) const {
    screenlinefeed(rt);
    rt.console.currentcol = 1; // column 1 even when the scroll region starts further right
}

void screenoutput::endusing(consolerun& rt) const { cprint(rt, 10); }

// ---- the printer

int printeroutput::column(consolerun& rt) const { return rt.console.pcurrentcol; }

void printeroutput::put(consolerun& rt, std::string_view s) const {
    for (char c : s)
        pprint(rt, uint8_t(c)); // control characters go unchanged
}

void printeroutput::newline(consolerun& rt) const {
    pprint(rt, 13);
    pprint(rt, 10);
    rt.console.pcurrentcol = 1;
}

const outputdest& printdest(const consolerun& rt) {
    static constexpr screenoutput screen;
    static constexpr printeroutput printer;
    if (rt.console.cprinterflag) return printer;
    return screen;
}

void docrlf(consolerun& rt) { printdest(rt).newline(rt); }

void printstring(consolerun& rt, std::string_view s) { printdest(rt).put(rt, s); }

void printinteger(consolerun& rt, const outputdest& d, int16_t rtintresult) {
    char buf[numberroom + 2];
    size_t len = 0;
    if (rtintresult >= 0) buf[len++] = ' ';
    len += formatinteger(rtintresult, buf + len);
    buf[len++] = ' ';
    fitonline(rt, d, len);
    d.put(rt, {buf, len});
}
void printinteger(consolerun& rt, int16_t rtintresult) { printinteger(rt, printdest(rt), rtintresult); }

void printfloat(consolerun& rt, const outputdest& d, float rtresult) {
    char buf[numberroom + 2];
    size_t len = 0;
    if (!(rtresult < 0)) buf[len++] = ' ';
    len += rt.core.classic ? classicnumber(rtresult, buf + len, rt.core.books)
                           : formatnumber(rtresult, buf + len);
    buf[len++] = ' ';
    fitonline(rt, d, len);
    d.put(rt, {buf, len});
}
void printfloat(consolerun& rt, float rtresult) { printfloat(rt, printdest(rt), rtresult); }

void zonefill(consolerun& rt) { zonefill(rt, printdest(rt)); }

void zonefill(consolerun& rt, const outputdest& d) {
    // A classic program's comma always leaves the zone it stands in, also
    // from the zone's first column; in the last zone it ends the line. In
    // the old books' programs the last zone is the last that is whole.
    int col = d.column(rt);
    int target = rt.core.classic && col > 1 ? zonetarget(col + 1) : zonetarget(col);
    int margin = d.margin(rt);
    bool books = rt.core.books && margin > 0 && target + zonewidth - 1 > margin;
    if (books || (rt.core.classic && col >= lastzone && margin > 0)) {
        d.newline(rt);
        return;
    }
    d.blanksto(rt, target);
}

void outputdest::blanksto(consolerun& rt, int target) const {
    while (column(rt) < target) {
        int before = column(rt);
        put(rt, " ");
        // A scroll region narrower than the zone wraps before the target is
        // reached; the next item then starts on the new line.
        if (column(rt) <= before) break;
    }
}

// A PRINT item: E item. 200 ends the line, 209 fills to the next zone, 206
// does nothing more. Leaves runpoint after the item.
void rtprint(consolerun& rt, int rtcmd) {
    int ending = rtcmd == common::opprint        ? itemendline
                 : rtcmd == common::opprintcomma ? itemendzone
                                                 : itemendnone;
    printitem(rt, printdest(rt), rtcmd, ending);
}

void printitem(consolerun& rt, const outputdest& d, int rtcmd, int ending) {
    evaluate(rt, rtcmd);
    common::operandref r = nextref(rt);
    // The item's buffer is kept from one item to the next; a function that
    // yields no value leaves the number at 0, as for a fresh item.
    datum& item = rt.core.printitem;
    // A literal is printed where it lies, without a copy.
    std::string_view text;
    if (r.type != common::otliteral || !literalview(rt.core, r.number, text)) {
        item.number = 0;
        item.sarraye = 0;
        rt.console.itemdest = &d;
        getdata(rt, r, item); // TAB moves the cursor here, before the item is printed
        rt.console.itemdest = nullptr;
        text = item.text;
    }
    // The caret stays hidden for the whole item, its line end or zone fill included.
    int remembered = hideforitem(rt);
    if (common::isstringkind(r.type, r.number)) {
        fitonline(rt, d, text.size());
        d.put(rt, text);
    } else if (r.type == common::otintvar || r.type == common::otintarray)
        printinteger(rt, d, common::toint16(item.number));
    else
        printfloat(rt, d, item.number);
    if (ending == itemendline)
        d.endprint(rt);
    else if (ending == itemendzone)
        zonefill(rt, d);
    restoreafteritem(rt, remembered);
}

// 241 starts an LPRINT statement, 249 ends it; no operands.
void proclprint(consolerun& rt, int rtcmd) { rt.console.cprinterflag = rtcmd == common::oplprint ? 1 : 0; }

// TAB(n): one argument. Blanks up to column n, on the next line when the
// cursor is already past it; the result is the empty string.
void rtftab(consolerun& rt, int, datum& out) {
    datum arg;
    getdata(rt, nextref(rt), arg);
    out.number = 0;
    out.text.clear();
    if (arg.number < 1 && rt.core.classic) {
        displayrterror(rt, errtabargument);
        arg.number = 1;
    }
    if (arg.number < 1) return;
    int t = common::toint16(arg.number);
    const outputdest& d = (rt.console.itemdest ? *rt.console.itemdest : printdest(rt)).tabdest(rt);
    // In a classic program a column past the margin counts round again
    // from the line's first column.
    int margin = rt.core.classic ? d.margin(rt) : 0;
    if (margin > 0 && t > margin) t -= margin * ((t - 1) / margin);
    int c = d.tabcolumn(rt);
    int blanks = t - c;
    if (c > t) {
        d.newline(rt);
        blanks = t - 1;
    }
    for (int i = 0; i < blanks; ++i)
        d.put(rt, " ");
}

} // namespace runtime
