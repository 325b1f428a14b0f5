// The windowed host: the program's window on FLTK, a PC text screen of
// cells drawn from the grids in the bitmap cell faces. It never runs an
// event loop of its own: the run time's message check polls it, and every
// user action becomes one queued event for the window procedure.
//
// Drawing is lazy. The host keeps a copy of the cells the window shows; at
// most about 60 times a second, and always before the program waits, shows
// a message or ends, it compares the grid with that copy and draws the
// cells that differ, each run of one colour as one bitmap in its two
// colours (an eighth of the bytes of a colour picture). A scroll moves the
// window's pixels instead of drawing the region again. So a program that
// prints a lot pays nothing for the display per character, and the window
// shows what the grid holds at every update.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "runtime/shell/cellfaces.h"
#include "runtime/shell/glyphs.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

// The window system is looked at no more often than this while the
// program runs (a close still stops it within a few milliseconds), and
// the screen brought up to date no more often than this.
constexpr long long pollnanoseconds = 2'000'000;
constexpr long long presentnanoseconds = 16'000'000;
constexpr size_t maxqueued = 256; // events not yet taken; more are dropped

// The coarse clock (a few milliseconds fine) is enough for both limits and
// costs a fraction of the fine one, read as it is on every host poll.
long long nanosecondsnow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return (long long)ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

struct guihost;

// The program's window: hands what the user does to its host.
struct textwindow final : Fl_Window {
    guihost& owner;
    textwindow(guihost& h, int w, int h2, const char* caption) : Fl_Window(0, 0, w, h2, caption), owner(h) {}
    int handle(int e) override;
    void draw() override;
};

struct guihost final : host {
    std::unique_ptr<textwindow> win;
    std::string caption; // the window keeps a pointer to its label
    windowlayout layout;
    screenview screen;
    int face = systemface;
    int cellw = 8, cellh = 16;
    int pixw = 0, pixh = 0; // the text window in pixels

    // The cell each place of the window shows (character in the low byte,
    // colour word above; -1: to be drawn).
    std::vector<int32_t> shown;            // layout.cols x layout.rows
    std::vector<uint8_t> bits;             // one run of cells as a bitmap, reused
    std::array<unsigned long, 16> pixel{}; // the window system's value of each colour
    unsigned long caretpixel = 0;          // flips the top bit of each colour
    // Scrolls since the last update of the screen: one region moved up
    // `scrolled` rows, or several regions (then the grid is compared in full).
    int scrolled = 0;
    bool mixedscrolls = false;
    int scrolltop = 0, scrollleft = 0, scrollbottom = 0, scrollright = 0;
    // The caret as the run time placed it, and as it is on the screen.
    int caretrow = 1, caretcol = 1;
    bool caretwanted = false;
    int caretshownrow = 0, caretshowncol = 0;
    bool caretonscreen = false;

    std::deque<event> queue;
    long long polledat = 0;
    long long presentedat = 0;

    guihost() {
        for (size_t i = 0; i < palette.size(); ++i)
            pixel[i] = fl_xpixel(palette[i].red, palette[i].green, palette[i].blue);
        caretpixel = fl_xpixel(0x80, 0x80, 0x80) ^ fl_xpixel(0, 0, 0);
    }
    ~guihost() override {
        if (win) win->hide();
        Fl::check();
    }

    // ---- the picture

    bool visible(int row, int col) const {
        return row >= layout.toprow && row < layout.toprow + layout.rows && col >= layout.leftcol &&
               col < layout.leftcol + layout.cols;
    }
    int32_t& shownat(int row, int col) {
        return shown[size_t((row - layout.toprow) * layout.cols + (col - layout.leftcol))];
    }
    // What the grid holds at a place of the text window; a place outside
    // the grid shows a blank, 7 on 0.
    int32_t cellat(int row, int col) const {
        if (!screen.con || row < 1 || row > screenrows || col < 1 || col > screencols) return ' ' | 7 << 8;
        return int32_t(screen.charat(row, col)) | int32_t(screen.colorat(row, col)) << 8;
    }
    bool gridchanged() {
        for (int row = layout.toprow; row < layout.toprow + layout.rows; ++row)
            for (int col = layout.leftcol; col < layout.leftcol + layout.cols; ++col)
                if (cellat(row, col) != shownat(row, col)) return true;
        return false;
    }
    // Any colour number outside the palette shows white.
    unsigned long pixelof(int n) const {
        return n >= 0 && n < int(pixel.size()) ? pixel[size_t(n)] : pixel[15];
    }

    // Draws n cells of one row, all of colour word `color`, as one bitmap in
    // their two colours.
    void drawrun(int row, int col, int n, uint16_t color) {
        int w = n * cellw, perline = (w + 7) / 8;
        bits.assign(size_t(perline * cellh), 0);
        for (int i = 0; i < n; ++i) {
            uint8_t c = uint8_t(cellat(row, col + i) & 0xFF);
            int x0 = i * cellw;
            for (int y = 0; y < cellh; ++y) {
                uint32_t g = glyphrow(face, c, y);
                uint8_t* line = &bits[size_t(y * perline)];
                for (int x = 0; g != 0 && x < cellw; ++x, g <<= 1)
                    if (g & 0x80000000u) line[(x0 + x) >> 3] |= uint8_t(0x80 >> ((x0 + x) & 7));
            }
        }
        XImage* img =
            XCreateImage(fl_display, fl_visual->visual, 1, XYBitmap, 0, reinterpret_cast<char*>(bits.data()),
                         unsigned(w), unsigned(cellh), 8, perline);
        if (!img) return;
        img->bitmap_bit_order = MSBFirst;
        img->byte_order = MSBFirst;
        XSetForeground(fl_display, fl_gc, pixelof(color & 0xFF));
        XSetBackground(fl_display, fl_gc, pixelof(color >> 8));
        XPutImage(fl_display, fl_window, fl_gc, img, 0, 0, (col - layout.leftcol) * cellw,
                  (row - layout.toprow) * cellh, unsigned(w), unsigned(cellh));
        img->data = nullptr; // the bitmap is ours
        XDestroyImage(img);
    }

    // Draws every cell that differs from what the window shows, in runs of
    // one colour.
    void drawchanged() {
        for (int row = layout.toprow; row < layout.toprow + layout.rows; ++row) {
            int col = layout.leftcol, end = layout.leftcol + layout.cols;
            while (col < end) {
                int32_t cell = cellat(row, col);
                if (cell == shownat(row, col)) {
                    ++col;
                    continue;
                }
                int n = 0;
                while (col + n < end) {
                    int32_t next = cellat(row, col + n);
                    if (next == shownat(row, col + n) || (next >> 8) != (cell >> 8)) break;
                    shownat(row, col + n) = next;
                    ++n;
                }
                drawrun(row, col, n, uint16_t(cell >> 8));
                col += n;
            }
        }
    }

    // Moves the window's pixels of the pending scroll up by its rows; the
    // cells whose picture comes from outside the text window are drawn anew.
    void applyscroll() {
        int k = scrolled;
        scrolled = 0;
        bool mixed = mixedscrolls;
        mixedscrolls = false;
        if (k == 0 || mixed) return;
        int t = std::max(scrolltop, layout.toprow),
            b = std::min(scrollbottom, layout.toprow + layout.rows - 1);
        int l = std::max(scrollleft, layout.leftcol),
            r = std::min(scrollright, layout.leftcol + layout.cols - 1);
        if (t > b || l > r) return;
        int kept = std::min(b, scrollbottom - k) - t + 1; // rows whose picture moves
        if (kept > 0) {
            int x = (l - layout.leftcol) * cellw, y = (t - layout.toprow) * cellh;
            XCopyArea(fl_display, fl_window, fl_window, fl_gc, x, y + k * cellh,
                      unsigned((r - l + 1) * cellw), unsigned(kept * cellh), x, y);
        }
        for (int row = t; row <= b; ++row)
            for (int col = l; col <= r; ++col)
                shownat(row, col) = row - t < kept ? shownat(row + k, col) : -1;
    }

    // The caret: the colours of its cell flipped, a grey block that the
    // same call takes off again.
    void xorcaret(int row, int col) {
        XSetFunction(fl_display, fl_gc, GXxor);
        XSetForeground(fl_display, fl_gc, caretpixel);
        XFillRectangle(fl_display, fl_window, fl_gc, (col - layout.leftcol) * cellw,
                       (row - layout.toprow) * cellh, unsigned(cellw), unsigned(cellh));
        XSetFunction(fl_display, fl_gc, GXcopy);
    }

    // Brings the window up to date with the grid and the caret. With `all`
    // the window's picture is lost (an expose) and everything is drawn.
    void present(bool all = false) {
        presentedat = nanosecondsnow();
        if (!win || !win->shown() || shown.empty()) return;
        if (all) {
            std::fill(shown.begin(), shown.end(), -1);
            caretonscreen = false;
            scrolled = 0;
            mixedscrolls = false;
        }
        bool caretnow = caretwanted && visible(caretrow, caretcol);
        bool caretmoves = caretnow != caretonscreen ||
                          (caretnow && (caretrow != caretshownrow || caretcol != caretshowncol));
        if (!all && scrolled == 0 && !caretmoves && !gridchanged()) return;
        win->make_current();
        if (caretonscreen) xorcaret(caretshownrow, caretshowncol);
        applyscroll();
        drawchanged();
        if (caretnow) xorcaret(caretrow, caretcol);
        caretonscreen = caretnow;
        caretshownrow = caretrow;
        caretshowncol = caretcol;
        XFlush(fl_display);
    }

    // ---- events

    void push(const event& ev) {
        // Pointer moves between two takes are one move.
        if (ev.kind == evmousemove && !queue.empty() && queue.back().kind == evmousemove) {
            queue.back() = ev;
            return;
        }
        if (ev.kind == evpaint && !queue.empty() && queue.back().kind == evpaint) return;
        if (queue.size() < maxqueued) queue.push_back(ev);
    }

    event mouseevent(int kind, int code) const {
        event ev;
        ev.kind = uint8_t(kind);
        ev.code = code;
        ev.x = Fl::event_x();
        ev.y = Fl::event_y();
        ev.col = layout.leftcol + (ev.x >= 0 ? ev.x / cellw : -1);
        ev.row = layout.toprow + (ev.y >= 0 ? ev.y / cellh : -1);
        return ev;
    }

    static int mousebit(int flbutton) {
        return flbutton == FL_LEFT_MOUSE ? mouseleft : flbutton == FL_RIGHT_MOUSE ? mouseright : mousemiddle;
    }

    // The font commands where a user finds them: the right mouse button
    // (with Shift once the program reads the mouse itself).
    void fontmenu() {
        const Fl_Menu_Item items[] = {
            {"Smaller Font", 0, nullptr, reinterpret_cast<void*>(intptr_t(cmdsmallerfont)), 0, 0, 0, 0, 0},
            {"Larger Font", 0, nullptr, reinterpret_cast<void*>(intptr_t(cmdlargerfont)), FL_MENU_DIVIDER, 0,
             0, 0, 0},
            {"Make Current Font Default", 0, nullptr, reinterpret_cast<void*>(intptr_t(cmdsavefont)), 0, 0, 0,
             0, 0},
            {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
        };
        const Fl_Menu_Item* m = items->popup(Fl::event_x(), Fl::event_y());
        if (!m) return;
        event ev;
        ev.kind = evsyscommand;
        ev.code = int(reinterpret_cast<intptr_t>(m->user_data()));
        push(ev);
    }

    int handle(int e) {
        switch (e) {
        case FL_KEYBOARD: {
            int state = Fl::event_state();
            keypress k;
            k.sym = Fl::event_key();
            k.shift = state & FL_SHIFT;
            k.ctrl = state & FL_CTRL;
            k.alt = state & FL_ALT;
            k.text = std::string_view(Fl::event_text(), size_t(Fl::event_length()));
            event evs[16];
            int n = translatekey(k, evs, 16);
            for (int i = 0; i < n; ++i)
                push(evs[i]);
            return 1; // Escape too: it must not close the window
        }
        case FL_PUSH: {
            int bit = mousebit(Fl::event_button());
            bool programmouse = screen.sh && screen.sh->mousestate != 0;
            if (bit == mouseright && (!programmouse || Fl::event_shift())) {
                fontmenu();
                return 1;
            }
            push(mouseevent(evmousedown, bit));
            return 1;
        }
        case FL_RELEASE: push(mouseevent(evmouseup, mousebit(Fl::event_button()))); return 1;
        case FL_MOVE:
        case FL_DRAG: push(mouseevent(evmousemove, 0)); return 1;
        case FL_ENTER:
        case FL_LEAVE: return 1;
        case FL_FOCUS:
        case FL_UNFOCUS: {
            event ev;
            ev.kind = evfocus;
            ev.code = e == FL_FOCUS;
            Fl_Widget* to = Fl::focus();
            if (e == FL_UNFOCUS && to && to != win.get() && to->window() == win.get())
                ev.flags = focustochild;
            push(ev);
            return 1;
        }
        default: return 0;
        }
    }

    // ---- the host contract

    cellsize openwindow(const windowlayout& l, const screenview& s) override {
        layout = l;
        screen = s;
        face = realisedface(l.charysize);
        cellw = cellfaces[size_t(face)].width;
        cellh = cellfaces[size_t(face)].height;
        layout.charxsize = cellw;
        layout.charysize = cellh;
        pixw = std::max(layout.cols, 0) * cellw;
        pixh = std::max(layout.rows, 0) * cellh;
        shown.assign(size_t(std::max(layout.cols, 0) * std::max(layout.rows, 0)), -1);
        scrolled = 0;
        mixedscrolls = false;
        caretonscreen = false;
        int w = std::max(pixw, 1), h = std::max(pixh, 1);
        if (!win) {
            caption = l.caption;
            win = std::make_unique<textwindow>(*this, w, h, caption.c_str());
            win->color(FL_WHITE);
            win->callback(
                [](Fl_Widget*, void* p) {
                    // The window manager's close (Escape never gets here: the
                    // window takes every key).
                    event ev;
                    ev.kind = evclose;
                    static_cast<guihost*>(p)->push(ev);
                },
                this);
            win->size_range(w, h, w, h);
            win->end();
            win->show();
        } else {
            // A new cell size: the window keeps its place (its corner at
            // the top left of the screen) and fits the text window in
            // whole cells.
            win->size_range(w, h, w, h);
            win->resize(win->x(), win->y(), w, h);
            win->redraw();
        }
        event ev;
        ev.kind = evsize;
        ev.x = w;
        ev.y = h;
        push(ev);
        return {cellw, cellh};
    }

    bool nextevent(event& ev, int waitms) override {
        long long now = nanosecondsnow();
        if (waitms > 0) {
            present();
            if (queue.empty()) {
                Fl::wait(waitms / 1000.0);
                polledat = nanosecondsnow();
            }
        } else if (queue.empty()) {
            if (now - polledat < pollnanoseconds) return false;
            polledat = now;
            Fl::check();
        }
        if (waitms <= 0 && now - presentedat >= presentnanoseconds) present();
        if (queue.empty()) return false;
        ev = queue.front();
        queue.pop_front();
        return true;
    }

    void drawcells(int, int, const uint8_t*, uint16_t, int) override {
    } // the grid is compared at the next update
    void scrollup(int top, int left, int bottom, int right) override {
        if (scrolled > 0 &&
            (top != scrolltop || left != scrollleft || bottom != scrollbottom || right != scrollright))
            mixedscrolls = true;
        scrolltop = top;
        scrollleft = left;
        scrollbottom = bottom;
        scrollright = right;
        ++scrolled;
    }
    void caret(int row, int col, bool shown) override {
        caretrow = row;
        caretcol = col;
        caretwanted = shown;
    }
    void beep() override { fl_beep(); }

    // A modal box with the message and one OK button, over the program's
    // window when it has one; the same text goes to stderr.
    void messagebox(const char* boxcaption, const char* text) override {
        present();
        std::fprintf(stderr, "%s: %s\n", boxcaption, text);
        std::fflush(stderr);
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        int tw = 0, th = 0;
        fl_measure(text, tw, th, 0);
        int w = std::max(tw + 60, 240), h = th + 80; // room to spare: no wrap of a measured line
        Fl_Window box(w, h, boxcaption);
        Fl_Box label(20, 15, w - 40, th + 10, text);
        label.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP);
        Fl_Return_Button ok((w - 80) / 2, h - 45, 80, 28, "OK");
        ok.callback([](Fl_Widget* b, void*) { b->window()->hide(); });
        box.end();
        box.set_modal();
        if (win && win->shown()) box.position(win->x() + (win->w() - w) / 2, win->y() + (win->h() - h) / 2);
        box.show();
        while (box.shown())
            Fl::wait();
    }
    void setbutton(int, const buttonlayout*) override {}
    void setmenu(const menulayout&) override {}
    void flush() override { present(); }
    void endofrun() override {
        present();
        if (const char* p = std::getenv("WTW_SCREENDUMP")) writescreendump(p, screen);
    }
};

int textwindow::handle(int e) { return owner.handle(e); }

void textwindow::draw() {
    owner.present(true);
    event ev;
    ev.kind = evpaint;
    owner.push(ev);
}

} // namespace

} // namespace runtime

// The module's entry (hosts.cpp finds it by this name): the windowed host,
// or null with the reason in why when no display can be reached.
extern "C" runtime::host* wtwmakeguihost(std::string* why) {
    // FLTK ends the process when it cannot open the display itself, so the
    // display is opened here first and handed over.
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        const char* name = XDisplayName(nullptr);
        *why = std::string("no display can be reached at \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    fl_open_display(d);
    return new runtime::guihost();
}
