// The host contract: what every host (headless, terminal, windowed) is
// shown of the run (the grid, the caret, the window's layout) and how it
// reports what the user does. The console draws through it; the shell
// (runtime/shell) chooses and makes the hosts and owns the buttons and the
// menu bar a host shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "runtime/console/console.h"

namespace runtime {

struct shellstate;
struct buttonlayout;
struct menulayout;

// ---------------------------------------------------------------- events
enum eventkind : uint8_t {
    evnone = 0,
    evkeydown =
        1,      // code: keyname; flags: keyshift/keyctrl/keysystem (keysynthetic: code is the extended code)
    evchar = 2, // code: character code
    evcommand = 3,     // code: the command id of a button or menu item (the host gave the focus back first)
    evmousemove = 4,   // x, y: pixels in the client area; row, col: the cell under them
    evmousedown = 5,   // code: mouseleft, mouseright or mousemiddle; x, y, row, col as for a move
    evmouseup = 6,     // the same
    evclose = 7,       // the user asked to end the program (or input ended)
    evsize = 8,        // x, y: the new client width and height in pixels
    evpaint = 9,       // the window must be drawn again from the grid
    evfocus = 10,      // code: 1 gained, 0 lost; flags: focustochild when lost to one of the window's buttons
    evsyscommand = 11, // code: one of the system menu commands below
};
// Mouse buttons, the bits of mousebstate.
constexpr int mouseleft = 1;
constexpr int mouseright = 2;
constexpr int mousemiddle = 4;
constexpr int focustochild = 1;
// System menu commands a windowed host offers.
constexpr int cmdsmallerfont = 8000; // "Smaller Font"
constexpr int cmdlargerfont = 8001;  // "Larger Font"
constexpr int cmdsavefont = 8002;    // "Make Current Font Default"

struct event {
    uint8_t kind = evnone;
    int code = 0;
    int x = 0; // pixels
    int y = 0;
    int flags = 0;
    int row = 0; // cells of the grid, counted from 1 (mouse events)
    int col = 0;
};

// ---------------------------------------------------------------- what a host is shown
// The window's layout: the text window (a part of the 25 x 80 grid) in
// cells, the cell in pixels and the caption.
struct windowlayout {
    int leftcol = 1;
    int toprow = 1;
    int cols = 80;
    int rows = 25;
    int charxsize = 0; // 0 x 0: the host chooses
    int charysize = 0;
    const char* caption = "";
    bool hasmenu = false; // a menu bar takes room above the text window
};
// The cell size a host actually uses.
struct cellsize {
    int width = 0;
    int height = 0;
};

// A read-only view of the screen, valid for the whole run: a host may draw
// from it at any time (a repaint, a font change, a terminal redraw).
struct screenview {
    const consolestate* con = nullptr;
    const shellstate* sh = nullptr; // whether the program reads the mouse (mousestate)
    uint8_t charat(int row, int col) const { return con->backdisplay[size_t(row)][size_t(col)]; }
    // Background colour number in the high byte, foreground in the low.
    uint16_t colorat(int row, int col) const { return con->backcolor[size_t(row)][size_t(col)]; }
    int cursorrow() const { return con->currentrow; } // may lie outside the grid
    int cursorcol() const { return con->currentcol; }
    bool caretshown() const { return con->caretexists && con->caretshown; }
    // The caret's cell: the cursor kept on the grid (a pending line feed or a
    // LOCATE outside it puts the mark on the nearest cell).
    int caretrow() const { return std::clamp(con->currentrow, 1, screenrows); }
    int caretcol() const { return std::clamp(con->currentcol, 1, screencols); }
};

// ---------------------------------------------------------------- the host contract
struct host {
    virtual ~host() = default;
    // Opens the window, or fits it to a new layout (a font change, a menu
    // bar). Returns the cell size the host uses.
    virtual cellsize openwindow(const windowlayout& layout, const screenview& screen) = 0;
    // Takes at most one pending event. waitms 0: return at once. waitms > 0:
    // the program waits for input (a key, a serial byte) and the host may
    // block for up to that many milliseconds for an event.
    virtual bool nextevent(event& ev, int waitms) = 0;
    // Notices of what changed in the grid, for a host that draws as it
    // goes: n cells of row `row` from column `col` on, all in colour word
    // `color`; a block of cells moved up by one row (the freed bottom row is
    // drawn after it).
    virtual void drawcells(int row, int col, const uint8_t* text, uint16_t color, int n) = 0;
    virtual void scrollup(int top, int left, int bottom, int right) = 0;
    // Places the cell-sized block cursor and shows or hides it.
    virtual void caret(int row, int col, bool shown) = 0;
    virtual void beep() = 0;
    virtual void messagebox(const char* caption, const char* text) = 0;
    // Shows, changes or (null) removes the button of slot 0..19. A hot zone
    // is passed too: it shows nothing, but a host that decides clicks itself
    // (headless) needs to know where the zones are.
    virtual void setbutton(int slot, const buttonlayout* b) = 0;
    // Shows the menu bar as it now stands.
    virtual void setmenu(const menulayout& m) = 0;
    // Transcript: every character written into the grid, and every line feed.
    virtual void wrote(uint8_t) {}
    // The same for n characters in a row, none of them below 32.
    virtual void wrotetext(const uint8_t* text, size_t n) {
        for (size_t i = 0; i < n; ++i)
            wrote(text[i]);
    }
    // The same for n characters of printable ASCII (32 to 126).
    virtual void wroteascii(const uint8_t* text, size_t n) { wrotetext(text, n); }
    virtual void linefeed() {}
    // Pushes buffered output out (the program waits for input, or the run ends).
    virtual void flush() {}
    // The run is over (any end); the screen view is still valid.
    virtual void endofrun() {}
    // The key ring has room for `bytes` more bytes (a special key takes two);
    // a host that reads keys from a stream reads no more than fits, so none is
    // dropped. Told at every change of the ring.
    virtual void keyroom(int) {}
    // Whether the user has a pointer to click with (MOUSEON asks).
    virtual bool mousepresent() { return false; }
};

// The layout and the screen view a host is given.
inline screenview viewof(const consolestate& con, const shellstate* sh = nullptr) {
    return screenview{&con, sh};
}

} // namespace runtime
