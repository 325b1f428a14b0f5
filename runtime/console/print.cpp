// PRINT and LPRINT items, the number texts, print zones, TAB and the
// printer. While the printer echo is on (from LPRINT's 241 to its 249) the
// same characters go to the printer instead of the screen.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/numconv.h"
#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"

namespace runtime {

namespace {

// One character to the screen or, with the echo on, to the printer.
void outchar(runstate& rt, uint8_t c) {
    if (rt.console.cprinterflag)
        pprint(rt, c);
    else
        cprint(rt, c);
}

void outtext(runstate& rt, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i)
        outchar(rt, uint8_t(text[i]));
}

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

// The next zone start at or after col; past column 71 the column itself.
int zonetarget(int col) {
    for (int zone : {15, 29, 43, 57, 71})
        if (zone >= col) return zone;
    return col;
}

// The caret is hidden once per item: the flag is cleared so the character
// routines leave the caret alone, and restored afterwards.
int hideforitem(runstate& rt) {
    consolestate& con = rt.console;
    int remembered = con.icaretonoff;
    if (remembered > 0) {
        con.icaretonoff = 0;
        hidecaret(rt);
    }
    return remembered;
}
void restoreafteritem(runstate& rt, int remembered) {
    if (remembered <= 0) return;
    showcaret(rt);
    rt.console.icaretonoff = 1;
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

std::string printfinteger(int16_t rtintresult, int pwtype) {
    if (pwtype == 1) return integertext(rtintresult);
    return (rtintresult >= 0 ? " " : "") + integertext(rtintresult) + " ";
}

std::string printffloat(float rtresult, int pwtype) {
    if (pwtype == 1) return numbertext(rtresult);
    return (rtresult < 0 ? "" : " ") + numbertext(rtresult) + " ";
}

void pprint(runstate& rt, uint8_t c) {
    consolestate& con = rt.console;
    con.pcurrentcol++;
    if (!con.printeropened) {
        con.printeropened = true;
        const char* path = std::getenv("WTW_PRINTER");
        if (path && *path) con.printer.reset(std::fopen(path, "ab"));
    }
    if (!con.printer) return;
    std::fputc(c, con.printer.get());
    if (c == 10) std::fflush(con.printer.get()); // a finished line is on paper at once
}

void printstring(runstate& rt, std::string_view s) {
    consolestate& con = rt.console;
    if (con.cprinterflag) {
        for (char c : s) pprint(rt, uint8_t(c)); // control characters go unchanged
        return;
    }
    if (con.currentrow > con.imaxrow) docrlf(rt);
    int remembered = hideforitem(rt);
    bool plain = true;
    for (char c : s)
        if (uint8_t(c) < 32) plain = false;
    int len = int(s.size());
    if (plain && con.currentcol + len <= rt.shell.rightcol) {
        // Fits on the line: one draw for the whole string. It never ends in
        // the window's last column, so no wrap is needed.
        int row = con.currentrow;
        int first = -1, count = 0;
        uint16_t color = colorword(con);
        for (int i = 0; i < len; ++i) {
            int col = con.currentcol + i;
            uint8_t c = uint8_t(s[size_t(i)]);
            if (row >= 1 && row <= screenrows && col >= 1 && col <= screencols) {
                con.backdisplay[size_t(row)][size_t(col)] = c;
                con.backcolor[size_t(row)][size_t(col)] = color;
                if (first < 0) first = col;
                count++;
            }
        }
        rt.host.wrotetext(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        if (count > 0) rt.host.drawcells(row, first, &con.backdisplay[size_t(row)][size_t(first)], color, count);
        con.currentcol += len;
    } else {
        for (char c : s) cprint(rt, uint8_t(c));
    }
    restoreafteritem(rt, remembered);
}

void printinteger(runstate& rt, int16_t rtintresult) {
    char buf[numberroom + 2];
    size_t len = 0;
    if (rtintresult >= 0) buf[len++] = ' ';
    len += formatinteger(rtintresult, buf + len);
    buf[len++] = ' ';
    outtext(rt, buf, len);
}

void printfloat(runstate& rt, float rtresult) {
    char buf[numberroom + 2];
    size_t len = 0;
    if (!(rtresult < 0)) buf[len++] = ' ';
    len += formatnumber(rtresult, buf + len);
    buf[len++] = ' ';
    outtext(rt, buf, len);
}

void zonefill(runstate& rt) {
    consolestate& con = rt.console;
    if (con.cprinterflag) {
        int target = zonetarget(con.pcurrentcol);
        while (con.pcurrentcol < target) pprint(rt, ' ');
        return;
    }
    int target = zonetarget(con.currentcol);
    while (con.currentcol < target) {
        int before = con.currentcol;
        cprint(rt, ' ');
        // A scroll region narrower than the zone wraps before the target is
        // reached; the next item then starts on the new line.
        if (con.currentcol <= before) break;
    }
}

// A PRINT item: E item. 200 ends the line, 209 fills to the next zone, 206
// does nothing more. Leaves runpoint after the item.
void rtprint(runstate& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    common::operandref r = nextref(rt);
    // The item's buffer is kept from one item to the next; a function that
    // yields no value leaves the number at 0, as for a fresh item.
    datum& item = rt.core.printitem;
    item.number = 0;
    item.sarraye = 0;
    getdata(rt, r, item); // TAB moves the cursor here, before the item is printed
    consolestate& con = rt.console;
    bool screen = con.cprinterflag == 0;
    int remembered = screen ? hideforitem(rt) : 0;
    if (common::isstringkind(r.type, r.number))
        printstring(rt, item.text);
    else if (r.type == common::otintvar || r.type == common::otintarray)
        printinteger(rt, common::toint16(item.number));
    else
        printfloat(rt, item.number);
    if (rtcmd == common::opprint) {
        docrlf(rt);
        if (screen) con.currentcol = 1; // column 1 even when the scroll region starts further right
    } else if (rtcmd == common::opprintcomma) {
        zonefill(rt);
    }
    restoreafteritem(rt, remembered);
}

// 241 starts an LPRINT statement, 249 ends it; no operands.
void proclprint(runstate& rt, int rtcmd) { rt.console.cprinterflag = rtcmd == common::oplprint ? 1 : 0; }

// TAB(n): one argument. Blanks up to column n, on the next line when the
// cursor is already past it; the result is the empty string.
void rtftab(runstate& rt, int, datum& out) {
    datum arg;
    getdata(rt, nextref(rt), arg);
    out.number = 0;
    out.text.clear();
    if (arg.number < 1) return;
    int t = common::toint16(arg.number);
    consolestate& con = rt.console;
    int c = con.cprinterflag ? con.pcurrentcol : (uint16_t(csrlin(con)) & 0xFF) + 1;
    int blanks = t - c;
    if (c > t) {
        docrlf(rt); // CR LF on the printer
        blanks = t - 1;
    }
    for (int i = 0; i < blanks; ++i) outchar(rt, ' ');
}

} // namespace runtime
