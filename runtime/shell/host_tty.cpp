// The terminal host: the text window drawn full-screen on a terminal's
// alternate screen, in ANSI colours, with the characters of the PC's code
// page as UTF-8 and the terminal's cursor as the caret. Keys come in raw
// mode and the mouse through xterm's SGR reports, decoded as the headless
// host decodes its input. Only cells that changed are sent, in one write per
// poll, so a program that prints a lot stays fast over a slow line.
//
// The terminal is given back as it was at every end of the run: the normal
// end, STOP, a run-time error (its text is printed after the terminal is
// restored), a hang-up, Ctrl+\ and the signals that end a program.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

// Signals reach the host through this one flag, a bit for each kind. A
// handler can be given no pointer to the host, and all it may safely do is
// write a sig_atomic_t: the host looks at the flag on its next poll and ends
// the run or redraws on its own path, where restoring the terminal is safe.
// It is the run time's one mutable global, for that reason alone.
volatile sig_atomic_t pendingsignals = 0;
constexpr int signalend = 1;      // SIGTERM, SIGHUP, SIGINT, SIGQUIT: end the program as a close does
constexpr int signalresize = 2;   // SIGWINCH: the terminal has a new size
constexpr int signalstop = 4;     // SIGTSTP: stop, the terminal given back meanwhile
constexpr int signalcontinue = 8; // SIGCONT: going on after a stop
constexpr std::array<int, 7> handledsignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

void notesignal(int sig) {
    int bit = sig == SIGWINCH  ? signalresize
              : sig == SIGTSTP ? signalstop
              : sig == SIGCONT ? signalcontinue
                               : signalend;
    pendingsignals = pendingsignals | bit;
}

// Takes the noted signals; an ending signal stays noted. The handlers are
// held off meanwhile, so no signal is lost between the read and the write.
int takesignals() {
    if (pendingsignals == 0) return 0;
    sigset_t ours, old;
    sigemptyset(&ours);
    for (int s : handledsignals)
        sigaddset(&ours, s);
    sigprocmask(SIG_BLOCK, &ours, &old);
    int taken = pendingsignals;
    pendingsignals = taken & signalend;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return taken;
}

long long millisecondsnow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1'000'000;
}

// While the program runs, the terminal is looked at (keys, the screen sent)
// at most this often; while it waits for a key, at once.
constexpr long long lookms = 10;
// A sequence the terminal sends arrives at once; an ESC with nothing after
// it for this long is the Escape key.
constexpr int escapewaitms = 25;
// How long one wait inside the host (a message, a too small terminal)
// sleeps before it looks at the signals again.
constexpr int sleepms = 100;

// What one cell of the terminal shows: a character and its two colour
// numbers; defaultcolor is the terminal's own colours, outside the text window.
constexpr uint8_t defaultcolor = 255;
struct termcell {
    uint16_t glyph = ' ';
    uint8_t fore = defaultcolor;
    uint8_t back = defaultcolor;
    bool operator==(const termcell& o) const { return glyph == o.glyph && fore == o.fore && back == o.back; }
    bool operator!=(const termcell& o) const { return !(*this == o); }
};
constexpr termcell blankcell{};
constexpr uint16_t unknownglyph = 0xFFFF; // a cell whose content on the terminal is not known

// What the terminal is sent for code c: the character a PC shows, with the
// pictures of the codes below 32 (a terminal must never get those bytes as
// they are) and code 0 as a blank.
uint16_t glyphof(uint8_t c) { return c == 0 ? uint16_t(' ') : cp437unicode[c]; }

// The ANSI colour of each of the 16 colour numbers (ANSI counts red before blue).
constexpr std::array<int, 8> ansicolor = {0, 4, 2, 6, 1, 5, 3, 7};

struct ttyhost final : host {
    int in = STDIN_FILENO;
    int out = STDOUT_FILENO;
    bool active = false; // the terminal is ours (raw mode, alternate screen)
    termios saved{};
    std::array<struct sigaction, handledsignals.size()> savedactions{};
    bool truecolor = false;

    screenview screen;
    windowlayout layout;
    cellsize cell{8, 16};
    int termrows = 24;
    int termcols = 80;

    std::vector<termcell> shown; // what the terminal shows, termrows x termcols
    std::string outbuf;          // what the next write sends
    bool fullredraw = true;      // the terminal is cleared and everything drawn again
    std::vector<bool> dirty;     // terminal rows whose cells may differ from shown
    bool anydirty = true;
    bool cursordirty = true;
    int atrow = -1, atcol = -1;     // where the terminal's cursor is, -1 unknown
    int curfore = -1, curback = -1; // the colours last selected, -1 unknown
    bool cursorvisible = false;
    // Scrolls of one region since the last frame, sent as a scroll of the
    // terminal's lines; scrollok is false when they were not all alike.
    int scrolls = 0, scrolltop = 0, scrollbottom = 0;
    bool scrollok = true;

    std::array<buttonlayout, maxbuttons> buttons{}; // as the run time last set them
    menulayout menu;                                // the menu bar, on the terminal's first row
    pointerrouting pointer;                         // the mouse between the buttons and the text area

    keydecoder decoder;
    std::deque<decodedkey> raw; // read from the terminal, not yet looked at
    std::deque<event> events;   // for the program
    bool closing = false;       // the program is to end as when its window is closed
    long long lastlook = 0;
    std::vector<std::string> messages; // every message shown, printed again after the restore

    ttyhost() {
        const char* ct = std::getenv("COLORTERM");
        truecolor = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
    }
    ~ttyhost() override { restore(); }

    // The terminal row of the text window's first row: one lower while a
    // menu bar exists.
    int originrow() const { return menu.exists ? 2 : 1; }
    bool toosmall() const { return termcols < layout.cols || termrows < layout.rows + originrow() - 1; }
    int terminalrowof(int gridrow) const { return gridrow - layout.toprow + originrow(); }

    // ---- the terminal

    void writeall(const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            ssize_t n = ::write(out, s.data() + done, s.size() - done);
            if (n > 0) {
                done += size_t(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{out, POLLOUT, 0};
                poll(&p, 1, sleepms);
            } else {
                closing = true; // the terminal has gone
                return;
            }
        }
    }
    void send() {
        if (outbuf.empty()) return;
        writeall(outbuf);
        outbuf.clear();
    }

    void querysize() {
        winsize ws{};
        if (ioctl(out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
            termrows = ws.ws_row;
            termcols = ws.ws_col;
        }
        fullredraw = true;
    }

    // Raw mode, the alternate screen, no wrap at the right edge (the last
    // cell is written without scrolling), the cursor hidden until the caret
    // is placed and then a steady block, the mouse reported in SGR form.
    bool enterterminal() {
        termios mode = saved;
        // Every key reaches the program as it is typed: no echo, no line
        // editing, no signals from Ctrl+C, Ctrl+\ or Ctrl+Z, no flow control.
        mode.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        mode.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        mode.c_cflag &= ~tcflag_t(CSIZE | PARENB);
        mode.c_cflag |= CS8;
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        // TCSANOW keeps keys typed before the program started.
        if (tcsetattr(in, TCSANOW, &mode) != 0) return false;
        outbuf += "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[2 q\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
        cursorvisible = false;
        querysize();
        return true;
    }
    void leaveterminal() {
        outbuf += "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l";
        send();
        tcsetattr(in, TCSADRAIN, &saved);
    }

    bool setup() {
        if (tcgetattr(in, &saved) != 0 || !enterterminal()) return false;
        struct sigaction sa {};
        sa.sa_handler = notesignal;
        sigemptyset(&sa.sa_mask);
        for (int s : handledsignals)
            sigaddset(&sa.sa_mask, s);
        sa.sa_flags = 0; // no restart: a signal ends a wait in poll at once
        for (size_t i = 0; i < handledsignals.size(); ++i)
            sigaction(handledsignals[i], &sa, &savedactions[i]);
        active = true;
        return true;
    }

    // Stopped from outside (SIGTSTP): the terminal goes back to the shell
    // while the program is stopped, and is taken again when it goes on.
    void suspend() {
        leaveterminal();
        struct sigaction dfl {
        }, ours{};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(SIGTSTP, &dfl, &ours);
        raise(SIGTSTP); // stops here until SIGCONT
        sigaction(SIGTSTP, &ours, nullptr);
        enterterminal();
    }

    // Gives the terminal back as it was, then prints the last screen of the
    // text window and the messages the program showed, which the alternate
    // screen took with it.
    void restore() {
        if (!active) return;
        active = false;
        leaveterminal();
        for (size_t i = 0; i < handledsignals.size(); ++i)
            sigaction(handledsignals[i], &savedactions[i], nullptr);
        printlastscreen();
        for (const std::string& m : messages)
            std::fprintf(stderr, "%s\n", m.c_str());
        std::fflush(stderr);
    }

    // The rows of the text window down to the last one that is not blank,
    // as plain text lines.
    void printlastscreen() {
        if (!screen.con) return;
        int bottom = std::min(layout.toprow + layout.rows - 1, screenrows);
        int right = std::min(layout.leftcol + layout.cols - 1, screencols);
        auto blank = [](uint8_t c) { return c == ' ' || c == 0; };
        int last = layout.toprow - 1;
        for (int row = layout.toprow; row <= bottom; ++row)
            for (int col = layout.leftcol; col <= right; ++col)
                if (!blank(screen.charat(row, col))) last = row;
        std::string text;
        for (int row = std::max(layout.toprow, 1); row <= last; ++row) {
            int end = right;
            while (end >= layout.leftcol && blank(screen.charat(row, end)))
                --end;
            for (int col = std::max(layout.leftcol, 1); col <= end; ++col)
                appendutf8(text, glyphof(screen.charat(row, col)));
            text += "\r\n";
        }
        writeall(text);
    }

    // ---- drawing

    void moveto(int row, int col) {
        if (row == atrow && col == atcol) return;
        char b[32];
        std::snprintf(b, sizeof b, "\x1b[%d;%dH", row, col);
        outbuf += b;
        atrow = row;
        atcol = col;
    }
    void colorcode(int n, bool back) {
        if (n < 0 || n > 15) n = 15; // a number outside the 16 colours shows as white
        char b[32];
        if (truecolor) {
            const rgb& c = palette[size_t(n)];
            std::snprintf(b, sizeof b, "%d;2;%d;%d;%d", back ? 48 : 38, c.red, c.green, c.blue);
        } else {
            int base = n < 8 ? (back ? 40 : 30) : (back ? 100 : 90);
            std::snprintf(b, sizeof b, "%d", base + ansicolor[size_t(n & 7)]);
        }
        outbuf += b;
    }
    void setcolors(uint8_t fore, uint8_t back) {
        if (fore == curfore && back == curback) return;
        if (fore == defaultcolor || back == defaultcolor) {
            outbuf += "\x1b[0m";
        } else {
            outbuf += "\x1b[";
            colorcode(fore, false);
            outbuf += ';';
            colorcode(back, true);
            outbuf += 'm';
        }
        curfore = fore;
        curback = back;
    }
    // Draws one cell of the terminal (rows and columns from 1) and notes it.
    void put(int row, int col, termcell c) {
        if (row < 1 || row > termrows || col < 1 || col > termcols) return; // never past the edge
        moveto(row, col);
        setcolors(c.fore, c.back);
        appendutf8(outbuf, c.glyph);
        shown[size_t((row - 1) * termcols + (col - 1))] = c;
        atcol = col < termcols ? col + 1 : -1; // at the last column the cursor stays put
        if (atcol < 0) atrow = -1;
    }
    void puttext(int row, int col, const std::string& text, uint8_t fore, uint8_t back) {
        for (unsigned char ch : text)
            put(row, col++, termcell{uint16_t(ch), fore, back});
    }

    void markrow(int termrow) {
        if (termrow >= 1 && termrow <= int(dirty.size())) {
            dirty[size_t(termrow - 1)] = true;
            anydirty = true;
        }
    }

    // What terminal row `row` should show: the menu bar, or a row of the
    // grid with the buttons over it.
    void composerow(int row, std::vector<termcell>& cells) {
        cells.assign(size_t(termcols), blankcell);
        if (menu.exists && row == 1) {
            composebar(cells, -1);
            return;
        }
        int gridrow = row - originrow() + layout.toprow;
        if (row < originrow() || gridrow > layout.toprow + layout.rows - 1 || !screen.con) return;
        for (int i = 0; i < layout.cols && i < termcols; ++i) {
            int col = layout.leftcol + i;
            if (gridrow < 1 || gridrow > screenrows || col < 1 || col > screencols) continue;
            uint16_t color = screen.colorat(gridrow, col);
            cells[size_t(i)] = {glyphof(screen.charat(gridrow, col)), uint8_t(color & 0xFF),
                                uint8_t(color >> 8)};
        }
        // The first slot is drawn last, on top: it is the one a click finds.
        for (int slot = maxbuttons - 1; slot >= 0; --slot)
            composebutton(buttons[size_t(slot)], row - originrow(), cells);
    }

    // ---- buttons

    static bool shownbutton(const buttonlayout& b) {
        return b.buttontype != buttonfree && b.buttontype != buttonhotzone && b.sizex > 0 && b.sizey > 0;
    }
    // Row r of the text window (from 0) with button b over it, in its
    // colours: a push button as its label in brackets, or in a frame when it
    // is three rows high or more; an option button as its marker (code 4 on,
    // "o" off), a blank and its label.
    void composebutton(const buttonlayout& b, int r, std::vector<termcell>& cells) const {
        if (!shownbutton(b) || r < b.topy || r >= b.topy + b.sizey) return;
        const std::string label = buttonlabel(b);
        int w = b.sizex, h = b.sizey, dy = r - b.topy;
        uint8_t fore = uint8_t(b.forecolor & 0xFF), back = uint8_t(b.backcolor & 0xFF);
        auto labelat = [&](int i) -> uint16_t { // the label's i-th character, a blank past its end
            return i >= 0 && i < int(label.size()) ? glyphof(uint8_t(label[size_t(i)])) : ' ';
        };
        bool framed = b.buttontype == buttonpush && h >= 3 && w >= 2;
        bool bracketed = b.buttontype == buttonpush && !framed && w >= 2;
        int inner = framed || bracketed ? w - 2 : w;
        int start = std::max(0, (inner - int(label.size())) / 2); // a push button's label is centred
        int labelrow = framed ? (h - 1) / 2 : 0;
        for (int dx = 0; dx < w; ++dx) {
            size_t at = size_t(b.leftx + dx);
            if (b.leftx + dx >= layout.cols || at >= cells.size()) break;
            uint16_t g = ' ';
            if (b.buttontype != buttonpush) { // option buttons and standard radio buttons
                if (dy == 0)
                    g = dx == 0 ? (b.buttonstatus == 1 ? glyphof(4) : 'o') : dx == 1 ? ' ' : labelat(dx - 2);
            } else if (framed) {
                bool top = dy == 0, bottom = dy == h - 1, edge = dx == 0 || dx == w - 1;
                if (top || bottom)
                    g = dx == 0 ? (top ? 0x250C : 0x2514) : dx == w - 1 ? (top ? 0x2510 : 0x2518) : 0x2500;
                else if (edge)
                    g = 0x2502;
                else if (dy == labelrow)
                    g = labelat(dx - 1 - start);
            } else if (dy == 0) {
                g = bracketed && dx == 0       ? '['
                    : bracketed && dx == w - 1 ? ']'
                                               : labelat(dx - (bracketed ? 1 : 0) - start);
            }
            cells[at] = {g, fore, back};
        }
    }
    void markbutton(const buttonlayout& b) {
        if (b.buttontype == buttonfree) return;
        for (int r = b.topy; r < b.topy + b.sizey && r < layout.rows; ++r)
            markrow(originrow() + r);
    }

    // ---- the menu bar

    // A title or item text as shown: "&" marks the access letter (kept as
    // its index in access), "&&" is an ampersand.
    static std::string menutext(const std::string& t, int* access = nullptr) {
        std::string shownas;
        if (access) *access = -1;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '&' && i + 1 < t.size()) {
                ++i;
                if (t[i] != '&' && access && *access < 0) *access = int(shownas.size());
            }
            shownas.push_back(t[i]);
        }
        return shownas;
    }
    static char accessletter(const std::string& t) {
        int at;
        std::string shownas = menutext(t, &at);
        if (at < 0) return 0;
        unsigned char c = uint8_t(shownas[size_t(at)]);
        return char(c < 128 ? std::toupper(c) : c);
    }
    // Where title m stands on the bar: its first column (from 0) and width;
    // width 0 when it is not on the bar.
    std::pair<int, int> titlespan(int m) const {
        int x = 1;
        for (int i = 0; i < maxmenus; ++i) {
            const std::string& t = menu.titles[size_t(i)];
            if (t.empty()) continue;
            int w = int(menutext(t).size()) + 2;
            if (i == m) return {x, w};
            x += w;
        }
        return {0, 0};
    }
    int titleat(int c) const {
        for (int m = 0; m < maxmenus; ++m) {
            auto [x, w] = titlespan(m);
            if (w > 0 && c >= x && c < x + w) return m;
        }
        return -1;
    }
    // The bar across the text window's width, black on grey, the access
    // letters in red; menu `open` is shown chosen.
    static constexpr uint8_t barfore = 0, barback = 7, baraccess = 4;
    void composebar(std::vector<termcell>& cells, int open) const {
        int width = std::min(layout.cols, termcols);
        for (int i = 0; i < width; ++i)
            cells[size_t(i)] = {' ', barfore, barback};
        for (int m = 0; m < maxmenus; ++m) {
            auto [x, w] = titlespan(m);
            if (w == 0) continue;
            int at;
            std::string t = menutext(menu.titles[size_t(m)], &at);
            uint8_t fore = m == open ? barback : barfore, back = m == open ? barfore : barback;
            for (int i = 0; i < w && x + i < width; ++i) {
                int ti = i - 1;
                uint16_t g = ti >= 0 && ti < int(t.size()) ? glyphof(uint8_t(t[size_t(ti)])) : ' ';
                cells[size_t(x + i)] = {g, ti == at && m != open ? baraccess : fore, back};
            }
        }
    }

    void clearterminal() {
        outbuf += "\x1b[0m\x1b[2J";
        curfore = curback = defaultcolor;
        atrow = atcol = -1;
        shown.assign(size_t(termrows) * size_t(termcols), blankcell);
        dirty.assign(size_t(termrows), true);
        anydirty = true;
        cursordirty = true;
        scrolls = 0;
        scrollok = true;
    }

    // The terminal is smaller than the text window: one line says so.
    void drawtoosmall() {
        char b[160];
        std::snprintf(b, sizeof b,
                      "The terminal is %d x %d; this program needs %d x %d. Make it larger to go on.",
                      termcols, termrows, layout.cols, layout.rows + originrow() - 1);
        puttext(1, 1, b, defaultcolor, defaultcolor);
    }

    // Sends the scrolls of the frame as a scroll of the terminal's lines, so
    // the lines that only moved are not sent again.
    void sendscroll() {
        int top = terminalrowof(scrolltop), bottom = terminalrowof(scrollbottom);
        int k = scrolls;
        scrolls = 0;
        bool ok = scrollok;
        scrollok = true;
        if (!ok || k <= 0 || k > bottom - top || top < 1 || bottom > termrows) return;
        setcolors(defaultcolor, defaultcolor);
        char b[48];
        std::snprintf(b, sizeof b, "\x1b[%d;%dr\x1b[%dS\x1b[r", top, bottom, k);
        outbuf += b;
        atrow = atcol = -1; // setting the margins homes the cursor
        auto rowat = [&](int r) { return shown.begin() + (r - 1) * termcols; };
        std::copy(rowat(top + k), rowat(bottom + 1), rowat(top));
        std::fill(rowat(bottom - k + 1), rowat(bottom + 1), blankcell);
    }

    // One frame: what changed since the last one, in one write.
    void render() {
        if (!active) return;
        if (fullredraw) {
            fullredraw = false;
            clearterminal();
            if (toosmall()) drawtoosmall();
        }
        if (toosmall()) {
            anydirty = cursordirty = false;
            send();
            return;
        }
        bool hid = false;
        if (anydirty) {
            if (scrolls > 0) sendscroll();
            size_t before = outbuf.size();
            if (cursorvisible) outbuf += "\x1b[?25l";
            size_t mark = outbuf.size();
            std::vector<termcell> cells;
            for (int row = 1; row <= termrows; ++row) {
                if (!dirty[size_t(row - 1)]) continue;
                dirty[size_t(row - 1)] = false;
                composerow(row, cells);
                const termcell* now = &shown[size_t((row - 1) * termcols)];
                for (int col = 1; col <= termcols; ++col)
                    if (cells[size_t(col - 1)] != now[col - 1]) put(row, col, cells[size_t(col - 1)]);
            }
            anydirty = false;
            if (outbuf.size() == mark) {
                outbuf.resize(before); // nothing changed: the cursor stays as it is
            } else {
                hid = cursorvisible;
                cursorvisible = false;
            }
        }
        if (cursordirty || hid) {
            cursordirty = false;
            bool want = screen.con && screen.caretshown();
            if (want) {
                int row = terminalrowof(screen.caretrow());
                int col = screen.caretcol() - layout.leftcol + 1;
                want =
                    row >= originrow() && row < originrow() + layout.rows && col >= 1 && col <= layout.cols;
                if (want) {
                    atrow = atcol = -1; // placed on every frame: the terminal's cursor may have moved
                    moveto(row, col);
                }
            }
            if (want && !cursorvisible) outbuf += "\x1b[?25h";
            if (!want && cursorvisible) outbuf += "\x1b[?25l";
            cursorvisible = want;
        }
        send();
    }

    // ---- input

    // Alt held with a key: the terminal sends ESC and the key together.
    static constexpr int keyalt = 16;

    // Reads what the terminal has sent into raw, waiting up to timeout ms.
    void readinput(int timeout) {
        for (;;) {
            pollfd p{in, POLLIN, 0};
            int ready = poll(&p, 1, timeout);
            if (ready < 0) return; // a signal: the caller looks at it
            decodedkey k[maxdecoded];
            if (ready == 0) {
                if (decodepending(decoder)) {
                    int n = decodeflush(decoder, k);
                    raw.insert(raw.end(), k, k + n);
                }
                return;
            }
            if (!(p.revents & POLLIN)) { // hung up
                closing = true;
                return;
            }
            uint8_t buf[256];
            ssize_t got = ::read(in, buf, sizeof buf);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
            if (got <= 0) { // end of input or a hang-up
                closing = true;
                return;
            }
            for (ssize_t i = 0; i < got; ++i) {
                int n = decodebyte(decoder, buf[i], k);
                for (int j = 0; j < n; ++j) {
                    if (k[j].kind == evchar && k[j].code == 27 && j + 1 < n && k[j + 1].kind == evchar &&
                        std::isalnum(k[j + 1].code)) {
                        raw.push_back({evchar, k[j + 1].code, keyalt});
                        ++j;
                    } else {
                        raw.push_back(k[j]);
                    }
                }
            }
            if (!decodepending(decoder)) return;
            timeout = escapewaitms;
        }
    }

    // The menu whose title has access letter c; -1 for none.
    int menuofletter(int c) const {
        if (!menu.exists) return -1;
        for (int m = 0; m < maxmenus; ++m)
            if (titlespan(m).second > 0 && accessletter(menu.titles[size_t(m)]) == std::toupper(c)) return m;
        return -1;
    }

    // Turns what was read into events for the program: Ctrl+\ ends it, Alt
    // with a title's access letter and a click on a title open a menu, a
    // press and release of the left button on a button is a click on it, and
    // the mouse over the text window (and not over a button) is the mouse.
    void takeinput() {
        while (!raw.empty() && !closing) {
            decodedkey k = raw.front();
            raw.pop_front();
            if (k.kind == evchar && k.code == 28) { // Ctrl+\ ends the program as a close does
                closing = true;
                return;
            }
            if (k.kind == evchar && k.flags == keyalt) {
                int m = menuofletter(k.code);
                if (m >= 0) {
                    runmenu(m);
                    continue;
                }
                events.push_back(eventof({evchar, 27, 0}, layout, cell, originrow()));
                k.flags = 0;
            }
            // The command strings a test script gives the headless host have
            // no place in a terminal: its menus are worked by hand.
            if (k.kind == evcommand || k.kind == evsyscommand) continue;
            if (k.kind != evmousedown && k.kind != evmouseup && k.kind != evmousemove) {
                events.push_back(eventof(k, layout, cell, originrow()));
                continue;
            }
            int r = k.row - originrow(), c = k.col - 1;
            if (menu.exists && k.row == 1) {
                int m = titleat(c);
                if (k.kind == evmousedown && k.code == mouseleft && m >= 0) runmenu(m);
                continue;
            }
            if (r < 0 || r >= layout.rows || c < 0 || c >= layout.cols) continue; // outside the text window
            int slot = -1;
            int route = routepointer(pointer, buttons, k.kind, k.code, c, r, slot);
            if (route == routeclick) {
                event ev;
                ev.kind = evcommand;
                ev.code = buttons[size_t(slot)].kbchar;
                events.push_back(ev);
            }
            if (route != routemouse) continue;
            events.push_back(eventof(k, layout, cell, originrow()));
        }
    }

    // ---- an open menu
    // While a menu is open it has the keyboard and the mouse, and the
    // program waits, as a window's menu holds its program: Up and Down move
    // through the items, Left and Right to the next menu on the bar, Enter
    // or an item's access letter or a click chooses, Escape or a click
    // outside closes. A choice reaches the program as a command.

    const std::vector<menuitem>& itemsof(int m) const { return menu.mysubmenu[size_t(m)]; }
    bool choosable(int m, int i) const {
        const std::vector<menuitem>& items = itemsof(m);
        return i >= 0 && i < int(items.size()) && !items[size_t(i)].text.empty() && !items[size_t(i)].grayed;
    }
    // The next item from `from` in direction `step` that can be chosen; from when none.
    int nextitem(int m, int from, int step) const {
        int n = int(itemsof(m).size());
        for (int k = 1; k <= n; ++k) {
            int i = ((from + step * k) % n + n) % n;
            if (choosable(m, i)) return i;
        }
        return from;
    }
    int nexttitle(int m, int step) const {
        for (int k = 1; k <= maxmenus; ++k) {
            int t = ((m + step * k) % maxmenus + maxmenus) % maxmenus;
            if (titlespan(t).second > 0) return t;
        }
        return m;
    }
    // The pull-down box of menu m: its first terminal column (from 1) and width.
    std::pair<int, int> boxspan(int m) const {
        int w = 4;
        for (const menuitem& it : itemsof(m))
            w = std::max(w, int(menutext(it.text).size()) + 4);
        w = std::min(w, termcols);
        int left = std::min(titlespan(m).first + 1, termcols - w + 1);
        return {std::max(left, 1), w};
    }
    void drawmenu(int m, int sel) {
        std::vector<termcell> bar(size_t(termcols), blankcell);
        composebar(bar, m);
        for (int c = 1; c <= termcols; ++c)
            if (bar[size_t(c - 1)] != shown[size_t(c - 1)]) put(1, c, bar[size_t(c - 1)]);
        markrow(1);
        auto [left, w] = boxspan(m);
        const std::vector<menuitem>& items = itemsof(m);
        int rows = int(items.size()) + 2;
        for (int r = 0; r < rows && 2 + r <= termrows; ++r) {
            int row = 2 + r;
            bool edge = r == 0 || r == rows - 1;
            const menuitem* it = edge ? nullptr : &items[size_t(r - 1)];
            bool separator = it && it->text.empty();
            int at = -1;
            std::string t = it ? menutext(it->text, &at) : "";
            bool chosen = r - 1 == sel;
            uint8_t fore = chosen             ? barback
                           : it && it->grayed ? 8
                                              : barfore,
                    back = chosen ? barfore : barback;
            for (int i = 0; i < w; ++i) {
                uint16_t g = ' ';
                if (edge)
                    g = i == 0       ? (r == 0 ? 0x250C : 0x2514)
                        : i == w - 1 ? (r == 0 ? 0x2510 : 0x2518)
                                     : 0x2500;
                else if (i == 0 || i == w - 1)
                    g = separator ? (i == 0 ? 0x251C : 0x2524) : 0x2502;
                else if (separator)
                    g = 0x2500;
                else if (i >= 2 && i - 2 < int(t.size()))
                    g = glyphof(uint8_t(t[size_t(i - 2)]));
                bool letter = !edge && !separator && i - 2 == at && !chosen && !it->grayed;
                put(row, left + i,
                    {g,
                     edge || separator || i == 0 || i == w - 1 ? barfore
                     : letter                                  ? baraccess
                                                               : fore,
                     edge || separator || i == 0 || i == w - 1 ? barback : back});
            }
            markrow(row);
        }
        if (cursorvisible) outbuf += "\x1b[?25l";
        cursorvisible = false;
        cursordirty = true;
        send();
    }
    void runmenu(int m) {
        int sel = nextitem(m, -1, 1);
        if (!choosable(m, sel)) sel = -1;
        bool open = true, redraw = true;
        while (open && !closing && active) {
            if (fullredraw) {
                waitforroom();
                render();
                redraw = true;
            }
            if (redraw) drawmenu(m, sel);
            redraw = false;
            if (raw.empty()) readinput(sleepms);
            looksignals();
            while (!raw.empty() && open && !closing) {
                decodedkey k = raw.front();
                raw.pop_front();
                int was = m, wassel = sel;
                auto [left, w] = boxspan(m);
                int item = k.row - 3; // the item under the mouse
                bool inbox = k.col >= left && k.col < left + w && item >= 0 && item < int(itemsof(m).size());
                if (k.kind == evkeydown && k.code == keyup) {
                    sel = nextitem(m, sel < 0 ? 0 : sel, -1);
                } else if (k.kind == evkeydown && k.code == keydown) {
                    sel = nextitem(m, sel, 1);
                } else if (k.kind == evkeydown && (k.code == keyleft || k.code == keyright)) {
                    m = nexttitle(m, k.code == keyleft ? -1 : 1);
                } else if (k.kind == evchar && k.code == 28) {
                    closing = true;
                } else if (k.kind == evchar && k.code == 27) {
                    open = false;
                } else if (k.kind == evchar && k.code == 13) {
                    if (choosable(m, sel)) choose(m, sel);
                    open = false;
                } else if (k.kind == evchar && k.flags == keyalt && menuofletter(k.code) >= 0) {
                    m = menuofletter(k.code);
                } else if (k.kind == evchar) {
                    for (int i = 0; i < int(itemsof(m).size()); ++i)
                        if (choosable(m, i) &&
                            accessletter(itemsof(m)[size_t(i)].text) == std::toupper(k.code)) {
                            choose(m, i);
                            open = false;
                            break;
                        }
                } else if (k.kind == evmousemove || k.kind == evmousedown) {
                    if (inbox && choosable(m, item)) sel = item;
                    if (k.kind == evmousedown && k.code == mouseleft && !inbox) {
                        int t = menu.exists && k.row == 1 ? titleat(k.col - 1) : -1;
                        if (t >= 0 && t != m)
                            m = t;
                        else
                            open = false;
                    }
                } else if (k.kind == evmouseup && k.code == mouseleft && inbox) {
                    if (choosable(m, item)) {
                        choose(m, item);
                        open = false;
                    }
                }
                if (m != was) {
                    sel = nextitem(m, -1, 1);
                    if (!choosable(m, sel)) sel = -1;
                    fullredraw = true; // the old box goes
                }
                redraw = redraw || m != was || sel != wassel;
            }
        }
        // The screen under the box comes back on the next frame.
        for (int row = 1; row <= termrows; ++row)
            markrow(row);
        cursordirty = true;
    }
    void choose(int m, int i) {
        event ev;
        ev.kind = evcommand;
        ev.code = itemsof(m)[size_t(i)].id;
        events.push_back(ev);
    }

    void looksignals() {
        int s = takesignals();
        if (s & signalend) closing = true;
        if (s & signalresize) querysize();
        if ((s & signalstop) && active && !closing) suspend();
        // Continued after a stop the host did not see (SIGSTOP): the shell
        // may have set the terminal back to its own modes.
        if ((s & signalcontinue) && !(s & signalstop) && active && !closing) enterterminal();
    }

    // Waits while the terminal is too small for the text window; keys typed
    // meanwhile are kept.
    void waitforroom() {
        while (active && toosmall() && !closing) {
            render();
            readinput(sleepms);
            for (const decodedkey& k : raw)
                if (k.kind == evchar && k.code == 28) closing = true;
            looksignals();
        }
    }

    // ---- the host contract

    cellsize openwindow(const windowlayout& l, const screenview& s) override {
        layout = l;
        screen = s;
        cell = {8, 16};
        if (l.charxsize > 0 && l.charysize > 0) cell = {l.charxsize, l.charysize};
        if (!active) setup();
        fullredraw = true;
        return cell;
    }

    bool nextevent(event& ev, int waitms) override {
        looksignals();
        // While the program runs, the terminal is drawn and read once a
        // tick; events already read are handed out one a poll meanwhile.
        long long now = millisecondsnow();
        if (waitms > 0 || now - lastlook >= lookms || closing) {
            lastlook = now;
            render();
            if (events.empty() && raw.empty() && !closing) readinput(waitms > 0 ? waitms : 0);
            looksignals();
            if (toosmall()) waitforroom();
            takeinput();
        }
        ev = event{};
        if (closing) {
            ev.kind = evclose;
            return true;
        }
        if (events.empty()) return false;
        ev = events.front();
        events.pop_front();
        return true;
    }

    void drawcells(int row, int, const uint8_t*, uint16_t, int) override { markrow(terminalrowof(row)); }
    void scrollup(int top, int left, int bottom, int right) override {
        int vtop = std::max(top, layout.toprow), vbottom = std::min(bottom, layout.toprow + layout.rows - 1);
        bool fullwidth = left <= layout.leftcol && right >= layout.leftcol + layout.cols - 1;
        if (!fullwidth || vtop >= vbottom) {
            scrollok = false;
        } else if (scrolls == 0) {
            scrolltop = vtop;
            scrollbottom = vbottom;
            scrolls = 1;
        } else if (scrolltop == vtop && scrollbottom == vbottom) {
            ++scrolls;
        } else {
            scrollok = false;
        }
        for (int row = vtop; row <= vbottom; ++row)
            markrow(terminalrowof(row));
    }
    void caret(int, int, bool) override { cursordirty = true; }
    void beep() override { outbuf += '\a'; }

    // A framed notice over the middle of the text window, and a wait for a
    // key (or a click) that takes it away.
    void messagebox(const char* caption, const char* text) override {
        if (!active) { // before the window opened: there is no screen yet
            std::fprintf(stderr, "%s: %s\n", caption, text);
            std::fflush(stderr);
            return;
        }
        messages.push_back(std::string(caption) + ": " + text);
        bool drawn = false;
        while (!closing) {
            if (fullredraw || !drawn) {
                waitforroom();
                render();
                drawnotice(caption, text);
                send();
                drawn = true;
            }
            if (raw.empty()) readinput(sleepms);
            looksignals();
            bool dismissed = false;
            while (!raw.empty() && !dismissed) {
                const decodedkey& k = raw.front();
                if (k.kind == evchar && k.code == 28) closing = true;
                dismissed = k.kind == evchar || k.kind == evkeydown || k.kind == evmousedown;
                raw.pop_front();
            }
            if (dismissed) break;
        }
    }
    // The characters of a message: UTF-8 where it is (a file name), any
    // other byte a character of the PC's code page.
    static std::vector<uint16_t> messageglyphs(const std::string& t) {
        std::vector<uint16_t> g;
        for (size_t i = 0; i < t.size();) {
            auto b = [&](size_t k) { return k < t.size() ? uint8_t(t[k]) : uint8_t(0); };
            uint8_t c = b(i);
            if (c >= 0xC2 && c < 0xE0 && (b(i + 1) & 0xC0) == 0x80) {
                g.push_back(uint16_t(((c & 0x1F) << 6) | (b(i + 1) & 0x3F)));
                i += 2;
            } else if (c >= 0xE0 && c < 0xF0 && (b(i + 1) & 0xC0) == 0x80 && (b(i + 2) & 0xC0) == 0x80) {
                g.push_back(uint16_t(((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F)));
                i += 3;
            } else {
                g.push_back(glyphof(c));
                ++i;
            }
        }
        return g;
    }

    // The notice: the caption in the top edge, the text's lines, and a hint,
    // cut at the terminal's edge.
    void drawnotice(const char* caption, const char* text) {
        std::vector<std::vector<uint16_t>> lines;
        std::string body = text;
        for (size_t start = 0;;) {
            size_t end = body.find('\n', start);
            lines.push_back(messageglyphs(body.substr(start, end == std::string::npos ? end : end - start)));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        std::vector<uint16_t> cap = messageglyphs(std::string(" ") + caption + " ");
        std::vector<uint16_t> hint = messageglyphs("Press a key");
        size_t widest = std::max(cap.size(), hint.size());
        for (const auto& l : lines)
            widest = std::max(widest, l.size());
        int width = std::min(int(widest) + 4, termcols);
        int height = int(lines.size()) + 4;
        int top = originrow() + std::max(0, (std::min(layout.rows, termrows) - height) / 2);
        int left = 1 + std::max(0, (std::min(layout.cols, termcols) - width) / 2);
        constexpr uint8_t fore = 0, back = 7;
        auto line = [&](int row, uint16_t l, uint16_t fill, uint16_t r, const std::vector<uint16_t>& inner,
                        int indent) {
            put(row, left, {l, fore, back});
            for (int i = 1; i < width - 1; ++i) {
                int at = i - 2 - indent;
                put(row, left + i,
                    {at >= 0 && at < int(inner.size()) ? inner[size_t(at)] : fill, fore, back});
            }
            put(row, left + width - 1, {r, fore, back});
            markrow(row);
        };
        int row = top;
        line(row++, 0x250C, 0x2500, 0x2510, cap, 0);
        for (const auto& l : lines)
            line(row++, 0x2502, ' ', 0x2502, l, 0);
        line(row++, 0x2502, ' ', 0x2502, {}, 0);
        line(row++, 0x2502, ' ', 0x2502, hint, std::max(0, (width - 4 - int(hint.size())) / 2));
        line(row, 0x2514, 0x2500, 0x2518, {}, 0);
        if (cursorvisible) outbuf += "\x1b[?25l";
        cursorvisible = false;
        cursordirty = true;
    }

    void setbutton(int slot, const buttonlayout* b) override {
        if (slot < 0 || slot >= maxbuttons) return;
        buttonlayout& shownas = buttons[size_t(slot)];
        markbutton(shownas);
        shownas = b ? *b : buttonlayout{};
        markbutton(shownas);
        if (pointer.pressed == slot) pointer.pressed = -1;
    }
    // A bar that comes or goes moves the text window by a row.
    void setmenu(const menulayout& m) override {
        bool had = menu.exists;
        menu = m;
        if (had != m.exists)
            fullredraw = true;
        else
            markrow(1);
    }
    // The terminal is asked to report the mouse; whether it can is not known.
    bool mousepresent() override { return true; }
    bool windowclosed() override { return closing; }
    void flush() override { render(); }
    void endofrun() override {
        render();
        restore();
        if (const char* p = std::getenv("WTW_SCREENDUMP")) writescreendump(p, screen);
    }
};

} // namespace

std::unique_ptr<host> makettyhost(std::string& why) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why = "the terminal host needs a terminal on stdin and stdout";
        return nullptr;
    }
    return std::make_unique<ttyhost>();
}

} // namespace runtime
