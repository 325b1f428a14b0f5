// The text screen: the character and colour grids, the cursor and its
// caret, the scroll region, colours, and the CLS, COLOR and LOCATE
// statements. The grids are the truth: every write goes into them first and
// the host only draws what they hold.
//
// LOCATE and SCROLLAREA store whatever values they are given. A cell outside
// rows 1..25 and columns 1..80 is never written: such a write is dropped
// (the cursor still moves as if it had happened), and a scroll or clear of a
// region reaching past the grid acts on the part inside it.
#include <algorithm>
#include <cstring>

#include "common/numconv.h"

#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/console/host.h"
#include "runtime/core/core.h"

namespace runtime {

namespace {

bool ingrid(int row, int col) { return row >= 1 && row <= screenrows && col >= 1 && col <= screencols; }

// A rectangle cut to the grid; empty when top > bottom or left > right.
struct cellrect {
    int top, left, bottom, right;
    bool empty() const { return top > bottom || left > right; }
};
cellrect clipped(int top, int left, int bottom, int right) {
    return {std::max(top, 1), std::max(left, 1), std::min(bottom, screenrows), std::min(right, screencols)};
}

// Blanks a rectangle of the grid in the current colours.
void blankcells(consolestate& con, const cellrect& r) {
    uint16_t color = colorword(con);
    if (r.empty()) return;
    size_t width = size_t(r.right - r.left + 1);
    for (int row = r.top; row <= r.bottom; ++row) {
        std::memset(&con.backdisplay[size_t(row)][size_t(r.left)], ' ', width);
        std::fill_n(&con.backcolor[size_t(row)][size_t(r.left)], width, color);
    }
}

// The caret's cell as the host is told it.
int caretrow(const consolestate& con) { return viewof(con).caretrow(); }
int caretcol(const consolestate& con) { return viewof(con).caretcol(); }

void createcaret(consolerun& rt) {
    rt.console.caretexists = true;
    rt.console.caretshown = false;
}
void destroycaret(consolerun& rt) {
    consolestate& con = rt.console;
    if (con.caretexists && con.caretshown) rt.host.caret(caretrow(con), caretcol(con), false);
    con.caretexists = false;
    con.caretshown = false;
}

// Writes one printable character into its cell and moves the cursor on.
void putcell(consolerun& rt, uint8_t c) {
    consolestate& con = rt.console;
    int row = con.currentrow, col = con.currentcol;
    if (ingrid(row, col)) {
        uint16_t color = colorword(con);
        con.backdisplay[size_t(row)][size_t(col)] = c;
        con.backcolor[size_t(row)][size_t(col)] = color;
        rt.host.drawcells(row, col, &c, color, 1);
    }
    rt.host.wrote(c);
    if (++con.currentcol > con.imaxcol) {
        con.currentcol = 1; // column 1, not the region's first column
        con.currentrow++;
    }
}

// Form feed: clears the scroll region and homes to its corner.
void formfeed(consolerun& rt) {
    consolestate& con = rt.console;
    cellrect r = clipped(con.iminrow, con.imincol, con.imaxrow, con.imaxcol);
    if (!r.empty()) {
        blankcells(con, r);
        redraw(rt, r.top, r.bottom, r.left, r.right);
    }
    con.currentrow = con.iminrow;
    con.currentcol = con.imincol;
}

// Moves the scroll region up by one row; its bottom row becomes blank.
void scrollregion(consolerun& rt) {
    consolestate& con = rt.console;
    cellrect r = clipped(con.iminrow, con.imincol, con.imaxrow, con.imaxcol);
    if (r.empty()) return;
    rt.host.scrollup(r.top, r.left, r.bottom, r.right);
    size_t width = size_t(r.right - r.left + 1);
    if (r.left == 1 && r.right == screencols) {
        // The full width: the rows are renamed, no cell moves.
        con.backdisplay.scrollrows(size_t(r.top), size_t(r.bottom));
        con.backcolor.scrollrows(size_t(r.top), size_t(r.bottom));
    } else {
        // Row by row: a region may be narrower than the screen.
        for (int row = r.top; row < r.bottom; ++row) {
            std::memmove(&con.backdisplay[size_t(row)][size_t(r.left)],
                         &con.backdisplay[size_t(row + 1)][size_t(r.left)], width);
            std::memmove(&con.backcolor[size_t(row)][size_t(r.left)],
                         &con.backcolor[size_t(row + 1)][size_t(r.left)], width * sizeof(uint16_t));
        }
    }
    blankcells(con, {r.bottom, r.left, r.bottom, r.right});
    // The new row is blanks in one colour: the one run a redraw would draw.
    rt.host.drawcells(r.bottom, r.left, &con.backdisplay[size_t(r.bottom)][size_t(r.left)], colorword(con),
                      int(width));
}

} // namespace

void resetconsole(consolestate& con) {
    con.currentcol = 1;
    con.pcurrentcol = 1;
    con.cprinterflag = 0;
    con.itemdest = nullptr;
}

void loadconsole(consolestate& con, bool first) {
    clearusing(con.printusing);
    if (first) con.currentcol = con.currentrow = 1;
}

void releaseconsole(consolestate& con) {
    con.printer.reset();
    con.printeropened = false;
}

uint16_t colorword(const consolestate& con) {
    return uint16_t(((con.backrgb & 0xFF) << 8) | (con.forergb & 0xFF));
}

uint32_t setrgbcolor(int i) { return uint32_t(int32_t(i)) + palettebase; }

int16_t csrlin(const consolestate& con) {
    return common::wrap16((con.currentrow - 1) * 256 + (con.currentcol - 1));
}

void hidecaret(consolerun& rt) {
    consolestate& con = rt.console;
    if (con.caretexists && con.caretshown) {
        rt.host.caret(caretrow(con), caretcol(con), false);
        con.caretshown = false;
    }
}

void showcaret(consolerun& rt) {
    consolestate& con = rt.console;
    if (con.caretexists) {
        rt.host.caret(caretrow(con), caretcol(con), true);
        con.caretshown = true;
    }
}

void movecaret(consolerun& rt) {
    consolestate& con = rt.console;
    if (con.caretexists) rt.host.caret(caretrow(con), caretcol(con), con.caretshown);
}

void cprint(consolerun& rt, uint8_t c) {
    consolestate& con = rt.console;
    bool caret = con.icaretonoff > 0;
    if (caret) hidecaret(rt);
    if (con.currentrow > con.imaxrow) screenlinefeed(rt); // the pending line feed
    switch (c) {
    case 7: rt.host.beep(); break;
    case 10:
    case 13: screenlinefeed(rt); break;
    case 11: // home of the scroll region
        con.currentcol = con.imincol;
        con.currentrow = con.iminrow;
        break;
    case 12: formfeed(rt); break;
    case 28: putcell(rt, ' '); break;
    case 29:
        if (con.currentcol > con.imincol) con.currentcol--;
        break;
    case 30:
        if (con.currentrow > con.iminrow) con.currentrow--;
        break;
    case 31:
        if (con.currentrow < con.imaxrow) con.currentrow++;
        break;
    default: putcell(rt, c); break;
    }
    if (caret) showcaret(rt);
}

void screenlinefeed(consolerun& rt) {
    consolestate& con = rt.console;
    rt.host.linefeed();
    con.currentcol = con.imincol;
    con.currentrow++;
    if (con.currentrow > con.imaxrow) {
        // Only one scroll per line feed: a line that filled the bottom row
        // exactly is not followed by an empty one. A scroll brings the next
        // poll of the host nearer, never further away: a program that
        // scrolls on every statement must still see a close request.
        rt.messagecheckcount = std::max(rt.messagecheckcount, pollinterval);
        scrollregion(rt);
        con.currentrow = con.imaxrow;
        con.currentcol = con.imincol;
    }
    movecaret(rt);
}

void redraw(consolerun& rt, int itoprow, int ibottomrow, int ileftc, int irightc) {
    consolestate& con = rt.console;
    cellrect r = clipped(itoprow, ileftc, ibottomrow, irightc);
    for (int row = r.top; row <= r.bottom; ++row) {
        const textgrid::cellrow& text = con.backdisplay[size_t(row)];
        const colorgrid::cellrow& colors = con.backcolor[size_t(row)];
        // Runs of cells in one colour; a cell after a code 0 starts a new run.
        int start = r.left;
        for (int col = r.left + 1; col <= r.right + 1; ++col) {
            bool end =
                col > r.right || colors[size_t(col)] != colors[size_t(col - 1)] || text[size_t(col - 1)] == 0;
            if (!end) continue;
            rt.host.drawcells(row, start, &text[size_t(start)], colors[size_t(start)], col - start);
            start = col;
        }
    }
}

void bitcls(consolestate& con) { blankcells(con, {1, 1, screenrows, screencols}); }

void cls(consolerun& rt) {
    consolestate& con = rt.console;
    bool caret = con.icaretonoff > 0;
    if (caret) hidecaret(rt);
    if (rt.clearbuttons) rt.clearbuttons(rt); // every button in use goes, as DBUTTON takes it away
    bitcls(con);
    redraw(rt, rt.console.toprow, rt.console.bottomrow, rt.console.leftcol, rt.console.rightcol);
    con.currentrow = 1; // the grid's home, not the scroll region's
    con.currentcol = 1;
    if (caret) showcaret(rt);
}

void rtcolor(consolerun& rt, int rta, int rtb) {
    consolestate& con = rt.console;
    while (rtb > 7)
        rtb -= 8;
    while (rta > 31)
        rta -= 8;
    if (rta > 15) rta -= 16; // the blinking colours show without blinking
    // A negative colour number names no colour; it shows as 15, white, like
    // every number outside the palette.
    if (rta < 0) rta = 15;
    if (rtb < 0) rtb = 15;
    con.forergb = setrgbcolor(rta);
    con.backrgb = setrgbcolor(rtb);
    if (con.icaretonoff > 0) {
        hidecaret(rt);
        showcaret(rt);
    }
}

void setcursor(consolerun& rt, float rtresult) {
    consolestate& con = rt.console;
    if (con.icaretonoff == 0) return; // no focus: nothing changes
    if (rtresult == 0) {
        con.iwantcaretyesno = 0;
        destroycaret(rt);
    } else {
        if (!con.caretexists) createcaret(rt);
        showcaret(rt);
        con.iwantcaretyesno = 1;
    }
}

void locate(consolerun& rt) {
    if (rt.console.icaretonoff > 0) hidecaret(rt);
    showcaret(rt);
}

void dosetfocus(consolerun& rt) {
    consolestate& con = rt.console;
    if (con.iwantcaretyesno <= 0) return;
    createcaret(rt);
    showcaret(rt);
    con.icaretonoff = 1;
}

void dokillfocus(consolerun& rt) {
    consolestate& con = rt.console;
    if (con.icaretonoff <= 0) return;
    con.icaretonoff = 0;
    destroycaret(rt);
}

void firstcaret(consolerun& rt) {
    consolestate& con = rt.console;
    createcaret(rt);
    showcaret(rt);
    con.icaretonoff = 1;
    con.iwantcaretyesno = 1;
    rt.console.bitready = 1;
}

void screenstart(consolerun& rt) {
    rtcolor(rt, 7, 0);
    bitcls(rt.console);
    redraw(rt, rt.console.toprow, rt.console.bottomrow, rt.console.leftcol, rt.console.rightcol);
    rt.console.currentrow = 1;
    rt.console.currentcol = 1;
    firstcaret(rt);
}

// LOCATE row, col, cursor: E row, E col, E cursor. Leaves runpoint after the third.
void proclocate(consolerun& rt, int rtcmd) {
    int row = intexpression(rt, rtcmd);
    int col = intexpression(rt, rtcmd);
    int cursor = intexpression(rt, rtcmd);
    rt.console.currentrow = row;
    rt.console.currentcol = col;
    setcursor(rt, float(cursor));
    locate(rt);
}

// COLOR fore, back: E fore, E back.
void proccolor(consolerun& rt, int rtcmd) {
    int fore = intexpression(rt, rtcmd);
    int back = intexpression(rt, rtcmd);
    rtcolor(rt, fore, back);
}

// CLS: no operands.
void proccls(consolerun& rt, int) { cls(rt); }

} // namespace runtime
