// The terminal as the terminal host drives it: its modes, its size, the
// cells it shows and the escape sequences that change them, and the bytes
// it sends decoded into keys and mouse reports. What to show is the cell
// UI's (cellui.h); when to show it and the signals are the host's
// (host_tty.cpp).
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/shell/cellui.h"

namespace runtime {

// A sequence the terminal sends arrives at once; an ESC with nothing after
// it for this long is the Escape key.
constexpr int escapewaitms = 25;
// How long one wait on the terminal sleeps before the host looks at the
// signals again.
constexpr int sleepms = 100;

// Typed characters arrive from the terminal as UTF-8; the program reads
// them as code page 437, as the window gives them. Gathers one character's
// bytes: the code of a finished character (ASCII bytes as they are), or -1
// while a character is incomplete and for one code page 437 lacks or a
// malformed sequence, which are dropped.
struct utf8reader {
    uint32_t code = 0; // the bits gathered so far
    int need = 0;      // continuation bytes still to come
};
int readutf8(utf8reader& r, uint8_t byte);

struct terminalio {
    int in = STDIN_FILENO;
    int out = STDOUT_FILENO;
    termios saved{};        // the terminal's modes before the run
    bool truecolor = false; // the 16 colours sent as 24-bit colours
    int rows = 24;          // the terminal's size in cells
    int cols = 80;
    bool gone = false; // a write or a read found the terminal gone (a hang-up)

    std::vector<uicell> shown;      // what the terminal shows, rows x cols
    std::string outbuf;             // what the next write sends
    int atrow = -1, atcol = -1;     // where the terminal's cursor is, -1 unknown
    int curfore = -1, curback = -1; // the colours last selected, -1 unknown
    bool cursorvisible = false;

    utf8reader utf8;
    keydecoder decoder;
    std::deque<decodedkey> raw; // read from the terminal, not yet looked at

    terminalio();

    // Keeps the terminal's modes; false when in is no terminal.
    bool savemodes() { return tcgetattr(in, &saved) == 0; }
    // Raw mode, the alternate screen, no wrap at the right edge, the cursor
    // hidden, the mouse reported; false when the modes cannot be set.
    bool enter();
    // The modes and the screen as they were.
    void leave();
    // rows and cols from the terminal, when it says.
    void querysize();

    void writeall(const std::string& s);
    void send(); // outbuf, in one write
    void moveto(int row, int col);
    void setcolors(uint8_t fore, uint8_t back);
    // Draws one cell (rows and columns from 1) and notes it in shown; a cell
    // past the edge is dropped.
    void put(int row, int col, uicell c);
    void puttext(int row, int col, const std::string& text, uint8_t fore, uint8_t back);
    // Draws the cells of a block, row after row.
    void putblock(const cellblock& b);
    void hidecursor();
    // Clears the terminal; shown becomes blank at the current size.
    void clear();
    // Lines top to bottom (from 1) scrolled up by k, as the terminal scrolls them.
    void scroll(int top, int bottom, int k);

    // Reads what the terminal has sent into raw, waiting up to timeout ms;
    // Alt with a letter or digit is the key with keyalt.
    void readinput(int timeout);

  private:
    void colorcode(int n, bool back);
};

} // namespace runtime
