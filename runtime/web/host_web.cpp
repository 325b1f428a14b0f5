// The web host: the text window drawn on the page's canvas from the glyph
// tables of the program's window, the menu bar, the buttons and message
// notices composed by the cell UI (cellui.h) as the terminal composes them,
// and keys, the mouse and touch taken from the page (library.js). Waits
// yield to the browser: while the program waits for input the run sleeps
// in short slices, and a program that never waits gives the page a turn
// every few milliseconds, so the page never misses a frame (16.7 ms at
// 60 Hz) and stays responsive.
//
// Keys given in the page's address (?keys=...) are read as the headless
// host reads its stdin, before any key of the page's own. The screen's text
// (and the lines of the buttons and the menus) is kept in the page for
// screen readers and tests.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/shell/cellui.h"
#include "runtime/shell/cp437.h"
#include "runtime/shell/glyphs.h"
#include "runtime/shell/host.h"
#include "runtime/web/web.h"

extern "C" {
// The page's side (library.js).
void wtwweb_present(const uint8_t* pixels, int width, int height, int cols, int rows);
int wtwweb_takeinput(int* record);
void wtwweb_screentext(const char* text, const char* controls);
void wtwweb_caption(const char* caption);
void wtwweb_beep();
double wtwweb_now();
void wtwweb_yield();
}

namespace runtime {

namespace {

// A wait for input sleeps at most this long at a time, so a key is taken
// soon; a program that does not wait yields once this long has passed:
// well inside a frame, since a turn that comes just after the browser's
// moment to draw waits for the next one (16 ms here gave frames of 33 ms).
constexpr int slicems = 8;
constexpr double framems = 6;

// The code page 437 code a composed cell shows (the cell UI gives code
// points): the codes by their code points, searched in order.
struct glyphcodes {
    std::array<std::pair<uint16_t, uint8_t>, 256> bypoint{};
    glyphcodes() {
        for (int c = 0; c < 256; ++c)
            bypoint[size_t(c)] = {glyphof(uint8_t(c)), uint8_t(c)};
        std::sort(bypoint.begin(), bypoint.end());
    }
    uint8_t codeof(uint16_t point) const {
        auto it = std::lower_bound(bypoint.begin(), bypoint.end(), std::pair<uint16_t, uint8_t>{point, 0});
        return it != bypoint.end() && it->first == point ? it->second : uint8_t('?');
    }
};

struct webhost final : host {
    cellui ui;
    glyphcodes codes;
    int face = systemface;
    int width = 0, height = 0;      // the picture in pixels
    std::vector<uint32_t> pixels;   // RGBA, row after row
    std::vector<uicell> shown;      // what each display cell shows now
    std::vector<uicell> want;       // what it is to show
    int caretrow = 0, caretcol = 0; // display cell of the caret drawn, 0: none
    std::string lasttext, lastcontrols;

    std::deque<int> feed;       // the bytes of the keys given in the address, not yet read; -1: the end
    keydecoder decoder;         // reads them
    std::deque<decodedkey> raw; // inputs decoded, not yet given to the cell UI
    std::deque<event> events;   // for the program
    int room = kbmaxone;
    int quietpolls = 0; // polls without a wait since the input was last looked at
    bool closing = false;
    double yieldedat = 0;
    // The page's clock is a call out of the run time, too dear for every
    // poll of a tight loop: a poll without a wait reads it (and gathers the
    // page's input) on every clockstride-th call only, the stride doubling
    // while reads come less than a quarter of a millisecond apart and
    // shrinking in proportion when they come more than half a millisecond
    // apart. It stays at most maxclockstride, so a loop whose statements
    // turn slow at once is still seen within a few milliseconds.
    static constexpr int maxclockstride = 32;
    int clockstride = 1;
    int sinceclock = 0;
    double clockat = 0;
    // The address's keys end the program once they are used up and it
    // waits for more, as the end of the headless host's input does.
    bool feedcloses = false;
    bool fedout() const { return feedcloses && feed.empty() && raw.empty() && events.empty(); }

    webhost() { yieldedat = clockat = wtwweb_now(); }

    // ---- the picture

    void fitdisplay() {
        ui.cols = ui.layout.cols;
        ui.rows = ui.layout.rows + originrow(ui) - 1;
        face = realisedface(ui.cell.height);
        width = ui.cols * ui.cell.width;
        height = ui.rows * ui.cell.height;
        pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
        shown.assign(size_t(ui.rows) * size_t(ui.cols), uicell{0xFFFF, 0, 0});
        want.assign(shown.size(), blankcell);
        caretrow = caretcol = 0;
    }

    static uint32_t rgbaof(uint8_t n, bool fore) {
        if (n == defaultcolor) n = fore ? 7 : 0;
        const rgb& c = palette[n & 15];
        return 0xFF000000u | uint32_t(c.blue) << 16 | uint32_t(c.green) << 8 | uint32_t(c.red);
    }
    void drawcell(int row, int col, const uicell& c) {
        uint8_t code = codes.codeof(c.glyph);
        uint32_t fore = rgbaof(c.fore, true), back = rgbaof(c.back, false);
        int cw = ui.cell.width, ch = ui.cell.height;
        uint32_t* p = &pixels[size_t((row - 1) * ch) * size_t(width) + size_t((col - 1) * cw)];
        for (int y = 0; y < ch; ++y, p += width) {
            uint32_t g = glyphrow(face, code, y);
            for (int x = 0; x < cw; ++x, g <<= 1)
                p[x] = (g & 0x80000000u) ? fore : back;
        }
    }
    // The caret as the window shows it: the colours of its cell flipped by
    // a grey block.
    void xorcaret(int row, int col) {
        int cw = ui.cell.width, ch = ui.cell.height;
        uint32_t* p = &pixels[size_t((row - 1) * ch) * size_t(width) + size_t((col - 1) * cw)];
        for (int y = 0; y < ch; ++y, p += width)
            for (int x = 0; x < cw; ++x)
                p[x] ^= 0x00808080u;
    }

    // What every display cell is to show: the bar, the text window with its
    // buttons, and an open menu's box over them.
    void compose() {
        std::vector<uicell> cells;
        for (int row = 1; row <= ui.rows; ++row) {
            composerow(ui, row, cells);
            std::copy_n(cells.begin(), ui.cols, want.begin() + (row - 1) * ui.cols);
        }
        if (ui.openmenu >= 0) {
            std::vector<uicell> bar(size_t(ui.cols), blankcell);
            composebar(ui, ui.openmenu, bar);
            std::copy_n(bar.begin(), ui.cols, want.begin());
            overlay(composemenu(ui));
        }
    }
    void overlay(const cellblock& b) {
        for (int r = 0; r < b.height(); ++r)
            for (int c = 0; c < b.width; ++c) {
                int row = b.top + r, col = b.left + c;
                if (row >= 1 && row <= ui.rows && col >= 1 && col <= ui.cols)
                    want[size_t((row - 1) * ui.cols + col - 1)] = b.at(r, c);
            }
    }

    // Brings the canvas up to date with what is to be shown.
    void present(const cellblock* notice = nullptr) {
        if (!ui.screen.con || pixels.empty()) return;
        compose();
        if (notice) overlay(*notice);
        // The caret drawn comes off first; the picture goes to the page
        // only when a cell or the caret's place changed.
        int drawnrow = caretrow, drawncol = caretcol;
        if (caretrow) xorcaret(caretrow, caretcol);
        bool changed = false;
        for (int row = 1; row <= ui.rows; ++row)
            for (int col = 1; col <= ui.cols; ++col) {
                size_t i = size_t((row - 1) * ui.cols + col - 1);
                if (want[i] == shown[i]) continue;
                shown[i] = want[i];
                drawcell(row, col, want[i]);
                changed = true;
            }
        caretrow = caretcol = 0;
        const screenview& s = ui.screen;
        if (!notice && ui.openmenu < 0 && s.caretshown()) {
            int row = displayrowof(ui, s.caretrow()), col = s.caretcol() - ui.layout.leftcol + 1;
            if (row >= originrow(ui) && row <= ui.rows && col >= 1 && col <= ui.cols) {
                caretrow = row;
                caretcol = col;
                xorcaret(row, col);
            }
        }
        if (changed || caretrow != drawnrow || caretcol != drawncol)
            wtwweb_present(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, ui.cols, ui.rows);
        publishtext();
    }

    // The grid's rows as the screen dump gives them, and the lines of the
    // buttons and the menu bar, into the page when they changed.
    void publishtext() {
        std::string text;
        for (int row = 1; row <= screenrows; ++row) {
            int last = screencols;
            auto blank = [](uint8_t c) { return c == ' ' || c == 0; };
            while (last >= 1 && blank(ui.screen.charat(row, last)))
                --last;
            for (int col = 1; col <= last; ++col) {
                uint8_t c = ui.screen.charat(row, col);
                appendcp437(text, c == 0 ? ' ' : c);
            }
            text += '\n';
        }
        std::string controls = ui.screen.sh ? controldump(*ui.screen.con, *ui.screen.sh) : "";
        if (text == lasttext && controls == lastcontrols) return;
        lasttext = text;
        lastcontrols = controls;
        wtwweb_screentext(lasttext.c_str(), lastcontrols.c_str());
    }

    // ---- input

    // Everything the page has gathered: the address's keys into the feed,
    // the page's own inputs behind what is already decoded.
    void gather() {
        int rec[6];
        while (wtwweb_takeinput(rec)) {
            if (rec[0] == webfeedbyte) {
                feed.push_back(rec[1]);
                if (rec[1] < 0 && rec[2] == webfeedcloses) feedcloses = true;
            } else if (rec[0] == webkey) {
                keyof(rec);
            } else if (rec[0] == webclose) {
                closing = true;
            } else {
                raw.push_back(decodedkey{rec[0], rec[1], rec[2], rec[3], rec[4]});
            }
        }
    }
    // Reads the feed as the headless host reads stdin: a byte at a time
    // while nothing decoded waits and the key ring has room for a special
    // key; without a wait one byte, with one until a key is decoded.
    void readfeed(bool wait) {
        while (raw.empty() && !feed.empty() && room >= 2) {
            int b = feed.front();
            feed.pop_front();
            decodedkey k[maxdecoded];
            int n = b < 0 ? decodeflush(decoder, k) : decodebyte(decoder, uint8_t(b), k);
            // Its mouse reports count rows from the text window's first, as
            // the headless host's do: the display has the menu bar above it.
            for (int i = 0; i < n; ++i)
                if (k[i].kind == evmousedown || k[i].kind == evmouseup || k[i].kind == evmousemove)
                    k[i].row += originrow(ui) - 1;
            raw.insert(raw.end(), k, k + n);
            if (!wait) break;
        }
    }
    // A key of the page: rec holds the key's symbol (the window's
    // numbering), its modifiers (bits 1 Shift, 2 Control, 4 Alt) and the
    // character it types (0 for none).
    void keyof(const int* rec) {
        int sym = rec[1], mods = rec[2], ch = rec[3];
        bool alt = mods & 4;
        // Alt with a title's access letter opens its menu; Alt with any other
        // key goes on as the window translates it.
        if (alt && ch > 32 && ch < 127 && opensmenu(ui, ch)) {
            raw.push_back(decodedkey{evchar, ch, keyalt, 0, 0});
            return;
        }
        std::string text;
        if (ch > 0) appendutf8(text, uint32_t(ch));
        event out[4];
        int n = translatekey(keypress{sym, bool(mods & 1), bool(mods & 2), alt, text}, out, 4);
        for (int i = 0; i < n; ++i)
            raw.push_back(decodedkey{out[i].kind, out[i].code, out[i].flags, 0, 0});
    }
    // The bytes of the key ring an input needs free before it is handed on,
    // as the headless host counts them: a press on a hot zone is a click.
    int roomfor(const decodedkey& k) const {
        switch (k.kind) {
        case evchar: return 1;
        case evmousedown:
            return k.code == mouseleft &&
                           buttonat(ui.buttons, k.col - 1, k.row - originrow(ui), buttonhotzone) >= 0
                       ? 2
                       : 0;
        case evmouseup:
        case evmousemove:
        case evsyscommand: return 0;
        default: return 2;
        }
    }
    // Hands the next input to the cell UI when the program has taken what
    // the last one gave and the key ring has room: an input means what the
    // program's state (its buttons, its menus) makes it mean when it is
    // handed on, as the headless host decides it when it reads it. A menu
    // that opens holds the program until it closes.
    void takeinput() {
        while (events.empty() && !raw.empty() && !closing && room >= roomfor(raw.front())) {
            decodedkey k = raw.front();
            raw.pop_front();
            // A menu choice or a font command the address gives by its
            // command string, as the headless host takes it.
            if (k.kind == evcommand || k.kind == evsyscommand) {
                if (k.kind == evsyscommand || menuchoice(ui.menu, k.code))
                    events.push_back(eventof(k, ui.layout, ui.cell, originrow(ui)));
                continue;
            }
            uianswer a = uiinput(ui, k);
            events.insert(events.end(), a.events.begin(), a.events.begin() + a.count);
            if (a.menu == menuopened) runmenu();
        }
    }
    void runmenu() {
        while (ui.openmenu >= 0 && !closing) {
            present();
            pause();
            gather();
            readfeed(true);
            while (!raw.empty() && ui.openmenu >= 0) {
                decodedkey k = raw.front();
                raw.pop_front();
                uianswer a = uiinput(ui, k);
                events.insert(events.end(), a.events.begin(), a.events.begin() + a.count);
            }
        }
        closemenu(ui);
        present();
    }
    // Gives the browser its turn for a slice.
    void pause() {
        emscripten_sleep(slicems);
        yieldedat = clockat = wtwweb_now();
    }

    // ---- the host contract

    cellsize openwindow(const windowlayout& l, const screenview& s) override {
        ui.layout = l;
        ui.screen = s;
        ui.cell = cellsize{8, 16};
        if (l.charxsize > 0 && l.charysize > 0) ui.cell = cellsize{l.charxsize, l.charysize};
        wtwweb_caption(l.caption);
        fitdisplay();
        return ui.cell;
    }
    bool nextevent(event& ev, int waitms) override {
        bool wait = waitms > 0;
        if (wait || ++sinceclock >= clockstride) {
            double now = wtwweb_now();
            if (!wait) {
                double gap = now - clockat;
                if (gap < 0.25 && clockstride < maxclockstride)
                    clockstride *= 2;
                else if (gap > 0.5)
                    clockstride = std::max(1, int(clockstride * 0.25 / gap));
            }
            sinceclock = 0;
            clockat = now;
            if (wait || now - yieldedat >= framems) {
                present();
                if (wait && fedout())
                    closing = true;
                else if (wait && events.empty() && raw.empty())
                    pause();
                else if (now - yieldedat >= framems)
                    wtwweb_yield(), yieldedat = clockat = wtwweb_now();
            }
            gather();
        }
        // Without a wait the input is looked at on every 16th poll only, as
        // the headless host looks at stdin.
        if (!wait && events.empty() && raw.empty() && !closing && ++quietpolls < 16) return false;
        quietpolls = 0;
        readfeed(wait);
        takeinput();
        return takequeued(events, closing, ev);
    }
    void keyroom(int bytes) override { room = bytes; }
    // The picture is composed again from the screen view at every frame and
    // wait, and only the cells that changed are drawn, so the notices of
    // changes are not needed.
    void drawcells(int, int, const uint8_t*, uint16_t, int) override {}
    void scrollup(int, int, int, int) override {}
    void caret(int, int, bool) override {}
    void beep() override { wtwweb_beep(); }
    // A framed notice over the middle of the text window, until a key or a
    // press takes it away.
    void messagebox(const char* caption, const char* text) override {
        if (pixels.empty()) return;
        cellblock box = composenotice(ui, caption, text);
        present(&box);
        while (!closing && !fedout()) {
            pause();
            gather();
            readfeed(true);
            bool dismissed = false;
            while (!raw.empty() && !dismissed) {
                dismissed = dismissesnotice(raw.front());
                raw.pop_front();
            }
            if (dismissed) break;
        }
        present();
    }
    void setbutton(int slot, const buttonlayout* b) override {
        if (slot < 0 || slot >= maxbuttons) return;
        placebutton(ui, slot, b);
    }
    // A bar that comes or goes moves the text window by a row.
    void setmenu(const menulayout& m) override {
        bool had = ui.menu.exists;
        ui.menu = m;
        if (had != m.exists) fitdisplay();
    }
    bool mousepresent() override { return true; }
    void flush() override { present(); }
    void endofrun() override {
        closemenu(ui);
        present();
    }
};

} // namespace

std::unique_ptr<host> makewebhost() { return std::make_unique<webhost>(); }

} // namespace runtime
