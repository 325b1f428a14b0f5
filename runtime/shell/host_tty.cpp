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
//
// What the cells show and what keys and clicks on the menus and buttons
// mean is the cell UI's (cellui.h), and the terminal's modes, escape
// sequences and reading are terminalio.h's: this file decides when the
// terminal is drawn and read, holds the program in a menu or a message, and
// handles the signals.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/shell/cellui.h"
#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"
#include "runtime/shell/terminalio.h"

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

struct ttyhost final : host {
    terminalio term;
    bool active = false; // the terminal is ours (raw mode, alternate screen)
    std::array<struct sigaction, handledsignals.size()> savedactions{};

    cellui ui; // what the terminal is to show: the text window, the buttons, the menus

    bool fullredraw = true;  // the terminal is cleared and everything drawn again
    std::vector<bool> dirty; // terminal rows whose cells may differ from what is shown
    bool anydirty = true;
    bool cursordirty = true;
    // Scrolls of one region since the last frame, sent as a scroll of the
    // terminal's lines; scrollok is false when they were not all alike.
    int scrolls = 0, scrolltop = 0, scrollbottom = 0;
    bool scrollok = true;

    std::deque<event> events; // for the program
    bool closing = false;     // the program is to end as when its window is closed
    long long lastlook = 0;
    std::vector<std::string> messages; // every message shown, printed again after the restore

    ~ttyhost() override { restore(); }

    // ---- the terminal

    // A terminal that has gone ends the program as a close does.
    void send() {
        term.send();
        if (term.gone) closing = true;
    }
    void readinput(int timeout) {
        term.readinput(timeout);
        if (term.gone) closing = true;
    }
    void querysize() {
        term.querysize();
        ui.rows = term.rows;
        ui.cols = term.cols;
        fullredraw = true;
    }
    bool enterterminal() {
        if (!term.enter()) return false;
        querysize();
        return true;
    }
    void leaveterminal() {
        term.leave();
        if (term.gone) closing = true;
    }

    bool setup() {
        if (!term.savemodes() || !enterterminal()) return false;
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

    void printlastscreen() { term.writeall(lastscreentext(ui.screen, ui.layout, "\r\n")); }

    // ---- drawing

    void markrow(int termrow) {
        if (termrow >= 1 && termrow <= int(dirty.size())) {
            dirty[size_t(termrow - 1)] = true;
            anydirty = true;
        }
    }
    void markbutton(const buttonlayout& b) {
        if (b.buttontype == buttonfree) return;
        for (int r = b.topy; r < b.topy + b.sizey && r < ui.layout.rows; ++r)
            markrow(originrow(ui) + r);
    }

    void clearterminal() {
        term.clear();
        dirty.assign(size_t(term.rows), true);
        anydirty = true;
        cursordirty = true;
        scrolls = 0;
        scrollok = true;
    }

    // The terminal is smaller than the text window: a line says so, broken
    // at blanks into as many lines as a narrow terminal needs.
    void drawtoosmall() {
        char b[160];
        std::snprintf(b, sizeof b,
                      "The terminal is %d x %d; this program needs %d x %d. Make it larger to go on.",
                      term.cols, term.rows, ui.layout.cols, ui.layout.rows + originrow(ui) - 1);
        std::string_view rest = b;
        for (int row = 1; row <= term.rows && !rest.empty(); ++row) {
            size_t n = rest.size();
            if (int(n) > term.cols) {
                size_t blank = rest.rfind(' ', size_t(std::max(term.cols, 1)));
                n = blank == std::string_view::npos || blank == 0 ? size_t(std::max(term.cols, 1)) : blank;
            }
            term.puttext(row, 1, std::string(rest.substr(0, n)), defaultcolor, defaultcolor);
            rest.remove_prefix(n);
            while (!rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
        }
    }

    // Sends the scrolls of the frame as a scroll of the terminal's lines, so
    // the lines that only moved are not sent again.
    void sendscroll() {
        int top = displayrowof(ui, scrolltop), bottom = displayrowof(ui, scrollbottom);
        int k = scrolls;
        scrolls = 0;
        bool ok = scrollok;
        scrollok = true;
        if (!ok || k <= 0 || k > bottom - top || top < 1 || bottom > term.rows) return;
        term.scroll(top, bottom, k);
    }

    // One frame: what changed since the last one, in one write.
    void render() {
        if (!active) return;
        if (fullredraw) {
            fullredraw = false;
            clearterminal();
            if (toosmall(ui)) drawtoosmall();
        }
        if (toosmall(ui)) {
            anydirty = cursordirty = false;
            send();
            return;
        }
        bool hid = false;
        if (anydirty) {
            if (scrolls > 0) sendscroll();
            size_t before = term.outbuf.size();
            if (term.cursorvisible) term.outbuf += "\x1b[?25l";
            size_t mark = term.outbuf.size();
            std::vector<uicell> cells;
            for (int row = 1; row <= term.rows; ++row) {
                if (!dirty[size_t(row - 1)]) continue;
                dirty[size_t(row - 1)] = false;
                composerow(ui, row, cells);
                const uicell* now = &term.shown[size_t((row - 1) * term.cols)];
                for (int col = 1; col <= term.cols; ++col)
                    if (cells[size_t(col - 1)] != now[col - 1]) term.put(row, col, cells[size_t(col - 1)]);
            }
            anydirty = false;
            if (term.outbuf.size() == mark) {
                term.outbuf.resize(before); // nothing changed: the cursor stays as it is
            } else {
                hid = term.cursorvisible;
                term.cursorvisible = false;
            }
        }
        if (cursordirty || hid) {
            cursordirty = false;
            const screenview& screen = ui.screen;
            bool want = screen.con && screen.caretshown();
            if (want) {
                int row = displayrowof(ui, screen.caretrow());
                int col = screen.caretcol() - ui.layout.leftcol + 1;
                want = row >= originrow(ui) && row < originrow(ui) + ui.layout.rows && col >= 1 &&
                       col <= ui.layout.cols;
                if (want) {
                    // Placed on every frame: the terminal's cursor may have moved.
                    term.atrow = term.atcol = -1;
                    term.moveto(row, col);
                }
            }
            if (want && !term.cursorvisible) term.outbuf += "\x1b[?25h";
            if (!want && term.cursorvisible) term.outbuf += "\x1b[?25l";
            term.cursorvisible = want;
        }
        send();
    }

    // ---- input

    // Turns what was read into events for the program, through the cell UI:
    // Ctrl+\ ends the program; a menu the input opens holds the program
    // until it closes.
    void takeinput() {
        while (!term.raw.empty() && !closing) {
            decodedkey k = term.raw.front();
            term.raw.pop_front();
            if (k.kind == evchar && k.code == 28) { // Ctrl+\ ends the program as a close does
                closing = true;
                return;
            }
            uianswer a = uiinput(ui, k);
            events.insert(events.end(), a.events.begin(), a.events.begin() + a.count);
            if (a.menu == menuopened) runmenu();
        }
    }

    // ---- an open menu

    // The bar with the open menu's title chosen, and the menu's box below it.
    void drawmenu() {
        std::vector<uicell> bar(size_t(term.cols), blankcell);
        composebar(ui, ui.openmenu, bar);
        for (int c = 1; c <= term.cols; ++c)
            if (bar[size_t(c - 1)] != term.shown[size_t(c - 1)]) term.put(1, c, bar[size_t(c - 1)]);
        markrow(1);
        cellblock box = composemenu(ui);
        term.putblock(box);
        for (int r = 0; r < box.height(); ++r)
            markrow(box.top + r);
        term.hidecursor();
        cursordirty = true;
        send();
    }
    // The terminal's loop while a menu is open: the program waits, and the
    // keys and the mouse go to the menu until it closes.
    void runmenu() {
        bool redraw = true;
        while (ui.openmenu >= 0 && !closing && active) {
            if (fullredraw) {
                waitforroom();
                render();
                redraw = true;
            }
            if (redraw) drawmenu();
            redraw = false;
            if (term.raw.empty()) readinput(sleepms);
            looksignals();
            while (!term.raw.empty() && ui.openmenu >= 0 && !closing) {
                decodedkey k = term.raw.front();
                term.raw.pop_front();
                if (k.kind == evchar && k.code == 28) {
                    closing = true;
                    continue;
                }
                uianswer a = uiinput(ui, k);
                events.insert(events.end(), a.events.begin(), a.events.begin() + a.count);
                if (a.menu == menuswitched) fullredraw = true; // the old box goes
                redraw = redraw || a.menu == menuswitched || a.menu == menumoved;
            }
        }
        closemenu(ui);
        // The screen under the box comes back on the next frame.
        for (int row = 1; row <= term.rows; ++row)
            markrow(row);
        cursordirty = true;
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
        while (active && toosmall(ui) && !closing) {
            render();
            readinput(sleepms);
            for (const decodedkey& k : term.raw)
                if (k.kind == evchar && k.code == 28) closing = true;
            looksignals();
        }
    }

    // ---- the host contract

    cellsize openwindow(const windowlayout& l, const screenview& s) override {
        ui.layout = l;
        ui.screen = s;
        ui.cell = {8, 16};
        if (l.charxsize > 0 && l.charysize > 0) ui.cell = {l.charxsize, l.charysize};
        if (!active) setup();
        fullredraw = true;
        return ui.cell;
    }

    bool nextevent(event& ev, int waitms) override {
        looksignals();
        // While the program runs, the terminal is drawn and read once a
        // tick; events already read are handed out one a poll meanwhile.
        long long now = millisecondsnow();
        if (waitms > 0 || now - lastlook >= lookms || closing) {
            lastlook = now;
            render();
            if (events.empty() && term.raw.empty() && !closing) readinput(waitms > 0 ? waitms : 0);
            looksignals();
            if (toosmall(ui)) waitforroom();
            takeinput();
        }
        return takequeued(events, closing, ev);
    }

    void drawcells(int row, int, const uint8_t*, uint16_t, int) override { markrow(displayrowof(ui, row)); }
    void scrollup(int top, int left, int bottom, int right) override {
        const windowlayout& layout = ui.layout;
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
            markrow(displayrowof(ui, row));
    }
    void caret(int, int, bool) override { cursordirty = true; }
    void beep() override { term.outbuf += '\a'; }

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
            if (term.raw.empty()) readinput(sleepms);
            looksignals();
            bool dismissed = false;
            while (!term.raw.empty() && !dismissed) {
                const decodedkey& k = term.raw.front();
                if (k.kind == evchar && k.code == 28) closing = true;
                dismissed = dismissesnotice(k);
                term.raw.pop_front();
            }
            if (dismissed) break;
        }
    }
    void drawnotice(const char* caption, const char* text) {
        cellblock box = composenotice(ui, caption, text);
        term.putblock(box);
        for (int r = 0; r < box.height(); ++r)
            markrow(box.top + r);
        term.hidecursor();
        cursordirty = true;
    }

    void setbutton(int slot, const buttonlayout* b) override {
        if (slot < 0 || slot >= maxbuttons) return;
        markbutton(ui.buttons[size_t(slot)]);
        placebutton(ui, slot, b);
        markbutton(ui.buttons[size_t(slot)]);
    }
    // A bar that comes or goes moves the text window by a row.
    void setmenu(const menulayout& m) override {
        bool had = ui.menu.exists;
        ui.menu = m;
        if (had != m.exists)
            fullredraw = true;
        else
            markrow(1);
    }
    // The terminal is asked to report the mouse; whether it can is not known.
    bool mousepresent() override { return true; }
    void flush() override { render(); }
    void endofrun() override {
        render();
        restore();
        if (const char* p = std::getenv("WTW_SCREENDUMP")) writescreendump(p, ui.screen);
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
