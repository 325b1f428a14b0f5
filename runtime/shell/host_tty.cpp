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
constexpr int signalend = 1;    // SIGTERM, SIGHUP, SIGINT, SIGQUIT: end the program as a close does
constexpr int signalresize = 2; // SIGWINCH: the terminal has a new size
constexpr std::array<int, 5> handledsignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH};

void notesignal(int sig) { pendingsignals = pendingsignals | (sig == SIGWINCH ? signalresize : signalend); }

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

// The pictures the PC shows for codes 0-31 and 127 (code 0 as a blank): a
// terminal must never be sent those bytes as they are.
constexpr std::array<uint16_t, 32> lowpictures = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
uint16_t glyphof(uint8_t c) {
    if (c < 32) return lowpictures[c];
    if (c == 127) return 0x2302;
    if (c < 128) return c;
    return cp437upper[size_t(c - 128)];
}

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

    keydecoder decoder;
    std::deque<event> events;
    bool closing = false; // the program is to end as when its window is closed
    long long lastlook = 0;
    std::vector<std::string> messages; // every message shown, printed again after the restore

    ttyhost() {
        const char* ct = std::getenv("COLORTERM");
        truecolor = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
    }
    ~ttyhost() override { restore(); }

    int originrow() const { return 1; } // the terminal row of the text window's first row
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

    bool setup() {
        if (tcgetattr(in, &saved) != 0) return false;
        termios raw = saved;
        // Every key reaches the program as it is typed: no echo, no line
        // editing, no signals from Ctrl+C or Ctrl+Z, no flow control.
        raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
        raw.c_cflag |= CS8;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // TCSANOW keeps keys typed before the program started.
        if (tcsetattr(in, TCSANOW, &raw) != 0) return false;
        struct sigaction sa {};
        sa.sa_handler = notesignal;
        sigemptyset(&sa.sa_mask);
        for (int s : handledsignals)
            sigaddset(&sa.sa_mask, s);
        sa.sa_flags = 0; // no restart: a signal ends a wait in poll at once
        for (size_t i = 0; i < handledsignals.size(); ++i)
            sigaction(handledsignals[i], &sa, &savedactions[i]);
        active = true;
        querysize();
        // The alternate screen, no wrap at the right edge (the last cell is
        // written without scrolling), the cursor hidden until the caret is
        // placed and a steady block, the mouse reported in SGR form.
        outbuf += "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[2 q\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
        return true;
    }

    // Gives the terminal back as it was, then prints the last screen of the
    // text window and the messages the program showed, which the alternate
    // screen took with it.
    void restore() {
        if (!active) return;
        active = false;
        outbuf += "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l";
        send();
        tcsetattr(in, TCSADRAIN, &saved);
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

    // What terminal row `row` should show.
    void composerow(int row, std::vector<termcell>& cells) {
        cells.assign(size_t(termcols), blankcell);
        int gridrow = row - originrow() + layout.toprow;
        if (row < originrow() || gridrow > layout.toprow + layout.rows - 1 || !screen.con) return;
        for (int i = 0; i < layout.cols && i < termcols; ++i) {
            int col = layout.leftcol + i;
            if (gridrow < 1 || gridrow > screenrows || col < 1 || col > screencols) continue;
            uint16_t color = screen.colorat(gridrow, col);
            cells[size_t(i)] = {glyphof(screen.charat(gridrow, col)), uint8_t(color & 0xFF),
                                uint8_t(color >> 8)};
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

    void takeinput(const decodedkey& k) {
        if (k.kind == evchar && k.code == 28) { // Ctrl+\ ends the program as a close does
            closing = true;
            return;
        }
        if (k.kind == evmousedown || k.kind == evmouseup || k.kind == evmousemove) {
            int r = k.row - originrow(), c = k.col - 1;
            if (r < 0 || r >= layout.rows || c < 0 || c >= layout.cols) return; // outside the text window
        }
        events.push_back(eventof(k, layout, cell, originrow()));
    }

    // Reads what the terminal has sent, waiting up to timeout ms for it.
    void readinput(int timeout) {
        for (;;) {
            pollfd p{in, POLLIN, 0};
            int ready = poll(&p, 1, timeout);
            if (ready < 0) return; // a signal: the caller looks at it
            decodedkey k[maxdecoded];
            if (ready == 0) {
                if (decodepending(decoder)) {
                    int n = decodeflush(decoder, k);
                    for (int i = 0; i < n; ++i)
                        takeinput(k[i]);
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
                for (int j = 0; j < n; ++j)
                    takeinput(k[j]);
            }
            if (!decodepending(decoder)) return;
            timeout = escapewaitms;
        }
    }

    void looksignals() {
        int s = takesignals();
        if (s & signalend) closing = true;
        if (s & signalresize) querysize();
    }

    // Waits while the terminal is too small for the text window; keys typed
    // meanwhile are kept.
    void waitforroom() {
        while (active && toosmall() && !closing) {
            render();
            readinput(sleepms);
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
        if (waitms <= 0 && events.empty() && !closing) {
            long long now = millisecondsnow();
            if (now - lastlook < lookms) return false;
            lastlook = now;
        }
        render();
        if (events.empty() && !closing) readinput(waitms > 0 ? waitms : 0);
        looksignals();
        if (toosmall()) waitforroom();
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
            if (events.empty()) readinput(sleepms);
            looksignals();
            bool dismissed = false;
            while (!events.empty() && !dismissed) {
                uint8_t kind = events.front().kind;
                dismissed = kind == evchar || kind == evkeydown || kind == evmousedown;
                events.pop_front();
            }
            if (dismissed) break;
        }
    }
    void drawnotice(const char* caption, const char* text) {
        const std::string cap = std::string(" ") + caption + " ", body = text, hint = "Press a key";
        int width = int(std::max({cap.size() + 4, body.size() + 4, hint.size() + 4}));
        width = std::min(width, termcols);
        int height = 5;
        int top = originrow() + std::max(0, (std::min(layout.rows, termrows) - height) / 2);
        int left = 1 + std::max(0, (std::min(layout.cols, termcols) - width) / 2);
        constexpr uint8_t fore = 0, back = 7;
        auto line = [&](int row, uint16_t l, uint16_t fill, uint16_t r, const std::string& inner) {
            put(row, left, {l, fore, back});
            for (int i = 1; i < width - 1; ++i) {
                size_t at = size_t(i - 2);
                uint16_t g = i >= 2 && at < inner.size() ? uint16_t((unsigned char)inner[at]) : fill;
                put(row, left + i, {g, fore, back});
            }
            put(row, left + width - 1, {r, fore, back});
            markrow(row);
        };
        line(top, 0x250C, 0x2500, 0x2510, cap);
        line(top + 1, 0x2502, ' ', 0x2502, body);
        line(top + 2, 0x2502, ' ', 0x2502, "");
        std::string centred(size_t(std::max(0, (width - 4 - int(hint.size())) / 2)), ' ');
        line(top + 3, 0x2502, ' ', 0x2502, centred + hint);
        line(top + 4, 0x2514, 0x2500, 0x2518, "");
        if (cursorvisible) outbuf += "\x1b[?25l";
        cursorvisible = false;
        cursordirty = true;
    }

    void setbutton(int, const buttonlayout*) override {}
    void setmenu(const menulayout&) override {}
    void flush() override { render(); }
    void endofrun() override {
        render();
        restore();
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
