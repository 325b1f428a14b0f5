// The windowed host: the program's window on FLTK, a PC text screen of
// cells drawn from the grids in the bitmap cell faces. It never runs an
// event loop of its own: the run time's message check polls it, and every
// user action becomes one queued event for the window procedure.
//
// Drawing is lazy. The host keeps the picture of the text window in its
// own pixel buffer and a copy of the cells that picture shows; at most
// about 60 times a second, and always before the program waits, shows a
// message or ends, it compares the grid with that copy, draws the cells
// that differ into the buffer and puts the changed part on the screen. A
// scroll moves the buffer's pixels instead of drawing the region again. So
// a program that prints a lot pays nothing for the display per character.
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
constexpr uint8_t caretxor =
    0x80; // the caret: every colour of its cell with its top bit flipped, a grey block

long long nanosecondsnow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// The colour of a colour number; any number outside the palette shows white.
rgb colourof(int n) { return n >= 0 && n < int(palette.size()) ? palette[size_t(n)] : palette[15]; }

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

    // The picture of the text window, and the cell each place of it shows
    // (character in the low byte, colour word above; -1: not drawn yet).
    std::vector<uint8_t> pixels; // RGB, pixw x pixh
    std::vector<int32_t> shown;  // layout.cols x layout.rows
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

    // Draws one cell of the grid into the picture.
    void drawcell(int row, int col, uint8_t c, uint16_t color) {
        rgb fore = colourof(color & 0xFF), back = colourof(color >> 8);
        int x0 = (col - layout.leftcol) * cellw, y0 = (row - layout.toprow) * cellh;
        for (int y = 0; y < cellh; ++y) {
            uint32_t bits = glyphrow(face, c, y);
            uint8_t* p = &pixels[(size_t(y0 + y) * size_t(pixw) + size_t(x0)) * 3];
            for (int x = 0; x < cellw; ++x, p += 3) {
                const rgb& v = (bits & (0x80000000u >> x)) ? fore : back;
                p[0] = v.red;
                p[1] = v.green;
                p[2] = v.blue;
            }
        }
    }

    // Moves the picture of the pending scroll up by its rows; the cells
    // whose picture came from outside the text window are drawn anew.
    // Returns the rows touched (top, bottom), or false when none moved.
    bool applyscroll(int& top, int& bottom) {
        int k = scrolled;
        scrolled = 0;
        if (k == 0 || mixedscrolls) return false;
        int t = std::max(scrolltop, layout.toprow),
            b = std::min(scrollbottom, layout.toprow + layout.rows - 1);
        int l = std::max(scrollleft, layout.leftcol),
            r = std::min(scrollright, layout.leftcol + layout.cols - 1);
        if (t > b || l > r) return false;
        size_t x0 = size_t(l - layout.leftcol) * size_t(cellw), width = size_t(r - l + 1) * size_t(cellw) * 3;
        for (int row = t; row <= b; ++row) {
            int from = row + k;
            if (from <= b && from <= scrollbottom) {
                for (int y = 0; y < cellh; ++y) {
                    size_t dst = (size_t((row - layout.toprow) * cellh + y) * size_t(pixw) + x0) * 3;
                    size_t src = (size_t((from - layout.toprow) * cellh + y) * size_t(pixw) + x0) * 3;
                    std::copy_n(&pixels[src], width, &pixels[dst]);
                }
                for (int col = l; col <= r; ++col)
                    shownat(row, col) = shownat(from, col);
            } else {
                for (int col = l; col <= r; ++col)
                    shownat(row, col) = -1;
            }
        }
        top = t;
        bottom = b;
        return true;
    }

    // Brings the picture up to date with the grid; returns the rectangle of
    // cells that changed, or false when none did.
    bool updatepicture(int& top, int& left, int& bottom, int& right) {
        top = left = 1 << 20;
        bottom = right = -1;
        int st, sb;
        if (applyscroll(st, sb)) {
            top = st;
            bottom = sb;
            left = std::max(scrollleft, layout.leftcol);
            right = std::min(scrollright, layout.leftcol + layout.cols - 1);
        }
        mixedscrolls = false;
        if (!screen.con) return bottom >= 0;
        for (int row = layout.toprow; row < layout.toprow + layout.rows; ++row) {
            if (row < 1 || row > screenrows) continue;
            for (int col = layout.leftcol; col < layout.leftcol + layout.cols; ++col) {
                if (col < 1 || col > screencols) continue;
                uint8_t c = screen.charat(row, col);
                uint16_t color = screen.colorat(row, col);
                int32_t cell = int32_t(c) | int32_t(color) << 8;
                int32_t& was = shownat(row, col);
                if (was == cell) continue;
                was = cell;
                drawcell(row, col, c, color);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, col);
                right = std::max(right, col);
            }
        }
        return bottom >= 0;
    }

    // Puts cells top..bottom x left..right of the picture on the screen.
    void blit(int top, int left, int bottom, int right) {
        int x = (left - layout.leftcol) * cellw, y = (top - layout.toprow) * cellh;
        int w = (right - left + 1) * cellw, h = (bottom - top + 1) * cellh;
        fl_draw_image(&pixels[(size_t(y) * size_t(pixw) + size_t(x)) * 3], x, y, w, h, 3, pixw * 3);
    }

    // The caret's cell with its colours flipped, over the picture.
    void blitcaret(int row, int col) {
        int x = (col - layout.leftcol) * cellw, y = (row - layout.toprow) * cellh;
        std::vector<uint8_t> cell(size_t(cellw * cellh * 3));
        for (int j = 0; j < cellh; ++j)
            for (int i = 0; i < cellw * 3; ++i)
                cell[size_t(j * cellw * 3 + i)] =
                    pixels[(size_t(y + j) * size_t(pixw) + size_t(x)) * 3 + size_t(i)] ^ caretxor;
        fl_draw_image(cell.data(), x, y, cellw, cellh, 3, 0);
    }

    // Brings the window up to date: the changed cells and the caret.
    void present() {
        presentedat = nanosecondsnow();
        if (!win || pixels.empty()) return;
        int top, left, bottom, right;
        bool changed = updatepicture(top, left, bottom, right);
        bool caretnow = caretwanted && visible(caretrow, caretcol);
        bool caretmoved = caretnow != caretonscreen ||
                          (caretnow && (caretrow != caretshownrow || caretcol != caretshowncol));
        if (!win->shown() || (!changed && !caretmoved)) return;
        win->make_current();
        if (changed) blit(top, left, bottom, right);
        if (caretonscreen && (caretmoved || changed))
            blit(caretshownrow, caretshowncol, caretshownrow, caretshowncol);
        if (caretnow) blitcaret(caretrow, caretcol);
        caretonscreen = caretnow;
        caretshownrow = caretrow;
        caretshowncol = caretcol;
        XFlush(fl_display);
    }

    // The whole window again (an expose).
    void drawall() {
        int top, left, bottom, right;
        updatepicture(top, left, bottom, right);
        if (pixels.empty()) return;
        blit(layout.toprow, layout.leftcol, layout.toprow + layout.rows - 1,
             layout.leftcol + layout.cols - 1);
        caretonscreen = caretwanted && visible(caretrow, caretcol);
        caretshownrow = caretrow;
        caretshowncol = caretcol;
        if (caretonscreen) blitcaret(caretrow, caretcol);
        presentedat = nanosecondsnow();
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
        pixels.assign(size_t(pixw) * size_t(pixh) * 3, 0);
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
    owner.drawall();
    event ev;
    ev.kind = evpaint;
    owner.push(ev);
}

} // namespace

std::unique_ptr<host> makeguihost(std::string& why) {
    // FLTK ends the process when it cannot open the display itself, so the
    // display is opened here first and handed over.
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        const char* name = XDisplayName(nullptr);
        why = std::string("no display can be reached at \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    fl_open_display(d);
    return std::make_unique<guihost>();
}

} // namespace runtime
