// The narrow interface through which the run time reaches the outside world.
// The run time owns every piece of state (grids, key ring, buttons, menus);
// a host only shows that state and reports events. There is a headless host
// (transcript on stdout), and the tests add a recording fake.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/console/console.h"

namespace runtime {

struct buttonlayout;
struct menulayout;

enum eventkind : uint8_t {
    evnone = 0,
    evkeydown =
        1,      // code: keyname, flags: keyshift/keyctrl/keysystem (keysynthetic: code is the extended code)
    evchar = 2, // code: character code
    evcommand = 3,   // code: button or menu command
    evmousemove = 4, // x, y in pixels
    evmousedown = 5,
    evmouseup = 6,
    evclose = 7, // the user asked to end the program (or input ended)
    evsize = 8,
    evpaint = 9,
    evsyscommand = 11, // code: one of the window's font commands below
};
// The font commands a windowed host offers.
constexpr int cmdsmallerfont = 8000; // "Smaller Font"
constexpr int cmdlargerfont = 8001;  // "Larger Font"
constexpr int cmdsavefont = 8002;    // "Make Current Font Default"

struct event {
    uint8_t kind = evnone;
    int code = 0;
    int x = 0;
    int y = 0;
    int flags = 0;
};

struct host {
    virtual ~host() = default;
    // Opens the window (or resizes it): cols x rows cells of cellw x cellh pixels.
    virtual void openwindow(const char* caption, int cols, int rows, int cellw, int cellh) = 0;
    // Takes at most one pending event. With wait set the program is waiting
    // for input (a key or a serial byte), so the host may block briefly or
    // read its input source; otherwise it must return at once.
    virtual bool nextevent(event& ev, bool wait) = 0;
    // Draws n cells of row `row` from column `col` on (counted from 1), all in
    // the colour word `color`.
    virtual void drawcells(int row, int col, const uint8_t* text, uint16_t color, int n) = 0;
    // Moves the block of cells top..bottom x left..right up by one row; the
    // caller draws the freed bottom row itself.
    virtual void scrollup(int top, int left, int bottom, int right) = 0;
    // Places the cell-sized block cursor and shows or hides it.
    virtual void caret(int row, int col, bool shown) = 0;
    virtual void beep() = 0;
    virtual void messagebox(const char* caption, const char* text) = 0;
    virtual void setbutton(int slot, const buttonlayout* b) = 0; // null removes the button
    virtual void setmenu(const menulayout& m) = 0;
    // Transcript: every character written into the grid, and every line feed.
    virtual void wrote(uint8_t) {}
    // The same for n characters in a row.
    virtual void wrotetext(const uint8_t* text, size_t n) {
        for (size_t i = 0; i < n; ++i)
            wrote(text[i]);
    }
    virtual void linefeed() {}
    // Pushes buffered output out (the program waits for input, or the run ends).
    virtual void flush() {}
    // The run is over (any end); the host may record the final screen.
    virtual void endofrun(const consolestate&) {}
    // The key ring has room for `bytes` more bytes (a special key takes two);
    // a host that reads keys from a stream reads no more than fits, so none is
    // dropped. Told at every change of the ring.
    virtual void keyroom(int) {}
};

// The headless host: transcript on stdout, screen dump to WTW_SCREENDUMP.
std::unique_ptr<host> makeheadlesshost();

} // namespace runtime
