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
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "runtime/shell/cellfaces.h"
#include "runtime/shell/cp437.h"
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
constexpr int menubarheight = 25; // the menu bar above the text window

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
    int childhandle(int e) { return Fl_Window::handle(e); } // the menu bar's events
};

// A widget of ours taken out of its window before it goes.
struct widgetdeleter {
    void operator()(Fl_Widget* w) const {
        if (w->parent()) w->parent()->remove(w);
        delete w;
    }
};
template <typename T> using widgetptr = std::unique_ptr<T, widgetdeleter>;

// A button the run time draws itself (an option button, a one-row push
// button on a small cell), in the cell font.
struct ownerbutton final : Fl_Button {
    guihost& owner;
    buttonlayout b;
    ownerbutton(guihost& h, const buttonlayout& layout, int w, int h2)
        : Fl_Button(0, 0, w, h2), owner(h), b(layout) {}
    void draw() override;
};

struct guihost final : host {
    std::unique_ptr<textwindow> win;
    // Each button is a window of its own inside the program's window, so
    // that drawing the cells never paints over it (a window's drawing stops
    // at its child windows). Declared after win: they go first.
    std::array<widgetptr<Fl_Window>, maxbuttons> buttonwindows;
    std::array<buttonlayout, maxbuttons> buttons{}; // as last set
    widgetptr<Fl_Menu_Bar> menubar;
    std::vector<std::string> menutexts; // the labels the bar's items point to
    std::vector<Fl_Menu_Item> menuitems;
    int bary = 0;        // the text window's top in the window: the bar's height when there is one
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
    std::vector<uint8_t> runtext;          // the characters of that run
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
    // Set by the window manager's close, for good: from then on every poll
    // gives the close, whatever else is queued, so no wait, full queue or
    // fresh start of the run can lose it.
    bool closed = false;
    Atom protocolsatom = 0, deleteatom = 0;

    guihost() {
        for (size_t i = 0; i < palette.size(); ++i)
            pixel[i] = fl_xpixel(palette[i].red, palette[i].green, palette[i].blue);
        caretpixel = fl_xpixel(0x80, 0x80, 0x80) ^ fl_xpixel(0, 0, 0);
        protocolsatom = XInternAtom(fl_display, "WM_PROTOCOLS", False);
        deleteatom = XInternAtom(fl_display, "WM_DELETE_WINDOW", False);
        Fl::add_system_handler(systemevent, this);
    }
    ~guihost() override {
        Fl::remove_system_handler(systemevent);
        if (win) win->hide();
        Fl::check();
    }

    // The close is taken from the window system's event itself: FLTK hands
    // a close to the window only while no menu is open and no box is modal,
    // and drops it otherwise. An open menu is ended as Escape ends it; the
    // message box sees the flag. The event then goes on to FLTK as usual.
    static int systemevent(void* xevent, void* p) {
        guihost& h = *static_cast<guihost*>(p);
        const XEvent& e = *static_cast<const XEvent*>(xevent);
        if (e.type != ClientMessage || !h.win || !h.win->shown() || e.xclient.window != fl_xid(h.win.get()) ||
            e.xclient.message_type != h.protocolsatom || Atom(e.xclient.data.l[0]) != h.deleteatom)
            return 0;
        h.closed = true;
        if (Fl_Window* menu = Fl::grab()) {
            Fl::e_keysym = FL_Escape;
            menu->handle(FL_KEYBOARD);
        }
        return 0;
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
        runtext.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            runtext[size_t(i)] = uint8_t(cellat(row, col + i) & 0xFF);
        drawglyphs((col - layout.leftcol) * cellw, bary + (row - layout.toprow) * cellh, runtext.data(), n,
                   pixelof(color & 0xFF), pixelof(color >> 8));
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
            int x = (l - layout.leftcol) * cellw, y = bary + (t - layout.toprow) * cellh;
            XCopyArea(fl_display, fl_window, fl_window, fl_gc, x, y + k * cellh,
                      unsigned((r - l + 1) * cellw), unsigned(kept * cellh), x, y);
        }
        for (int row = t; row <= b; ++row)
            for (int col = l; col <= r; ++col)
                shownat(row, col) = row - t < kept && !underbutton(row + k, col) ? shownat(row + k, col) : -1;
    }

    // Whether the pixel of the window is on the menu bar or a button.
    bool overchild(int x, int y) const {
        if (menubar && y < bary) return true;
        for (const auto& box : buttonwindows)
            if (box && x >= box->x() && x < box->x() + box->w() && y >= box->y() && y < box->y() + box->h())
                return true;
        return false;
    }
    // Whether a button's window covers the cell: the window's picture of it
    // is not the cell's (a scroll that moves it out must draw it anew).
    bool underbutton(int row, int col) const {
        for (size_t i = 0; i < buttonwindows.size(); ++i) {
            if (!buttonwindows[i]) continue;
            const buttonlayout& b = buttons[i];
            int c = col - layout.leftcol, r = row - layout.toprow;
            if (c >= b.leftx && c < b.leftx + b.sizex && r >= b.topy &&
                r < b.topy + b.sizey + (b.extraheight > 0))
                return true;
        }
        return false;
    }

    // The caret: the colours of its cell flipped, a grey block that the
    // same call takes off again.
    void xorcaret(int row, int col) {
        XSetFunction(fl_display, fl_gc, GXxor);
        XSetForeground(fl_display, fl_gc, caretpixel);
        XFillRectangle(fl_display, fl_window, fl_gc, (col - layout.leftcol) * cellw,
                       bary + (row - layout.toprow) * cellh, unsigned(cellw), unsigned(cellh));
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
        ev.y = Fl::event_y() - bary;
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
        // The menu bar and the buttons take the pointer over them (the
        // window system gives the pointer to the top window, which hands it
        // on), and the bar the Alt keys (its access letters) while it is
        // there. Whoever took a press gets its moves and its release
        // directly.
        bool mouse = e == FL_PUSH || e == FL_MOVE;
        if (mouse && overchild(Fl::event_x(), Fl::event_y())) return win->childhandle(e);
        if (menubar && e == FL_SHORTCUT) return win->childhandle(e);
        if (menubar && e == FL_KEYBOARD && (Fl::event_state() & FL_ALT)) return 0; // comes back as a shortcut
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
        bary = layout.hasmenu ? menubarheight : 0;
        shown.assign(size_t(std::max(layout.cols, 0) * std::max(layout.rows, 0)), -1);
        scrolled = 0;
        mixedscrolls = false;
        caretonscreen = false;
        int w = std::max(pixw, 1), h = std::max(pixh + bary, 1);
        if (!win) {
            caption = l.caption;
            win = std::make_unique<textwindow>(*this, w, h, caption.c_str());
            win->color(FL_WHITE);
            win->callback(
                [](Fl_Widget*, void* p) {
                    // The window manager's close (Escape never gets here: the
                    // window takes every key); the window stays until the run ends.
                    static_cast<guihost*>(p)->closed = true;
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
            if (menubar) menubar->resize(0, 0, w, menubarheight);
            for (size_t i = 0; i < buttonwindows.size(); ++i)
                if (buttonwindows[i]) placebutton(int(i));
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
            if (queue.empty() && !closed) {
                Fl::wait(waitms / 1000.0);
                polledat = nanosecondsnow();
            }
        } else if (queue.empty() && !closed) {
            if (now - polledat < pollnanoseconds) return false;
            polledat = now;
            Fl::check();
        }
        if (waitms <= 0 && now - presentedat >= presentnanoseconds) present();
        return takequeued(queue, closed, ev);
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
        while (box.shown() && !closed) // a close of the program's window ends the run here too
            Fl::wait();
    }
    // ---- buttons and the menu bar

    // A button's window over its cells (a standard push button may be made
    // a few pixels taller).
    void placebutton(int slot) {
        const buttonlayout& b = buttons[size_t(slot)];
        Fl_Window& box = *buttonwindows[size_t(slot)];
        int w = std::max(b.sizex * cellw, 1), h = std::max(b.sizey * cellh + b.extraheight, 1);
        box.resize(b.leftx * cellw, bary + b.topy * cellh, w, h);
        if (box.children() > 0) box.child(0)->resize(0, 0, w, h);
    }
    static Fl_Color flcolor(int n) {
        const rgb& c = palette[size_t(n >= 0 && n < int(palette.size()) ? n : 15)];
        return fl_rgb_color(c.red, c.green, c.blue);
    }
    // A label for FLTK: UTF-8, and "@" written twice (alone it names a symbol).
    static std::string fltext(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '@') out += '@';
            appendcp437(out, uint8_t(c));
        }
        return out;
    }
    // A click: its key code, and the keyboard back to the program's window.
    static void clicked(Fl_Widget* w, void* p) {
        guihost& h = *static_cast<guihost*>(p);
        for (size_t i = 0; i < h.buttonwindows.size(); ++i) {
            if (!h.buttonwindows[i] || w->window() != h.buttonwindows[i].get()) continue;
            event ev;
            ev.kind = evcommand;
            ev.code = h.buttons[i].kbchar;
            h.push(ev);
        }
        if (h.win) Fl::focus(h.win.get());
    }

    void setbutton(int slot, const buttonlayout* b) override {
        buttonwindows[size_t(slot)].reset();
        buttons[size_t(slot)] = b ? *b : buttonlayout{};
        if (!b || b->buttontype == buttonfree || b->buttontype == buttonhotzone || !win) return;
        win->begin();
        auto* box = new Fl_Window(0, 0, 1, 1);
        int w = std::max(b->sizex * cellw, 1), h = std::max(b->sizey * cellh + b->extraheight, 1);
        Fl_Button* button;
        if (b->ownerdrawflag) {
            button = new ownerbutton(*this, *b, w, h);
        } else {
            button =
                b->buttontype == buttonpush ? new Fl_Button(0, 0, w, h) : new Fl_Round_Button(0, 0, w, h);
            button->copy_label(fltext(buttonlabel(*b)).c_str());
            button->color(flcolor(b->backcolor));
            button->labelcolor(flcolor(b->forecolor));
            button->labelsize(std::max(8, std::min(14, cellh - 4)));
            if (b->buttontype != buttonpush) {
                // A click does not switch it: the program does, with RADIOON.
                button->type(FL_NORMAL_BUTTON);
                button->value(b->buttonstatus != 0);
            }
        }
        button->clear_visible_focus(); // the keyboard stays with the program's window
        button->callback(clicked, this);
        box->end();
        win->end();
        buttonwindows[size_t(slot)].reset(box);
        placebutton(slot);
        box->show();
    }

    void setmenu(const menulayout& m) override {
        menubar.reset();
        menuitems.clear();
        menutexts.clear();
        if (!m.exists || !win) return;
        // Every label first, so that the items may point into them.
        for (size_t k = 0; k < m.titles.size(); ++k) {
            if (m.titles[k].empty()) continue; // not on the bar
            menutexts.push_back(fltext(m.titles[k]));
            for (const menuitem& item : m.mysubmenu[k])
                menutexts.push_back(fltext(item.text));
        }
        size_t t = 0;
        auto item = [](const char* text, int flags, intptr_t id) {
            return Fl_Menu_Item{text, 0, nullptr, reinterpret_cast<void*>(id), flags, 0, 0, 0, 0};
        };
        for (size_t k = 0; k < m.titles.size(); ++k) {
            if (m.titles[k].empty()) continue;
            menuitems.push_back(item(menutexts[t++].c_str(), FL_SUBMENU, 0));
            bool any = false;
            for (const menuitem& mi : m.mysubmenu[k]) {
                const char* text = menutexts[t++].c_str();
                if (mi.text.empty()) {
                    // A separator: a line under the item before it.
                    if (any) menuitems.back().flags |= FL_MENU_DIVIDER;
                    continue;
                }
                menuitems.push_back(item(text, mi.grayed ? FL_MENU_INACTIVE : 0, mi.id));
                any = true;
            }
            menuitems.push_back(item(nullptr, 0, 0));
        }
        menuitems.push_back(item(nullptr, 0, 0));
        win->begin();
        menubar.reset(new Fl_Menu_Bar(0, 0, win->w(), menubarheight));
        win->end();
        menubar->menu(menuitems.data());
        menubar->clear_visible_focus();
        menubar->callback(
            [](Fl_Widget* w, void* p) {
                guihost& h = *static_cast<guihost*>(p);
                const Fl_Menu_Item* chosen = static_cast<Fl_Menu_Bar*>(w)->mvalue();
                if (!chosen) return;
                event ev;
                ev.kind = evcommand;
                ev.code = int(reinterpret_cast<intptr_t>(chosen->user_data()));
                h.push(ev);
                if (h.win) Fl::focus(h.win.get());
            },
            this);
        menubar->redraw();
    }
    bool mousepresent() override { return true; }
    // Draws n characters of the cell font from x, y of the current window,
    // in two colours (window system values).
    void drawglyphs(int x, int y, const uint8_t* text, int n, unsigned long fore, unsigned long back) {
        if (n <= 0) return;
        int w = n * cellw, perline = (w + 7) / 8;
        bits.assign(size_t(perline * cellh), 0);
        for (int i = 0; i < n; ++i) {
            int x0 = i * cellw;
            for (int yy = 0; yy < cellh; ++yy) {
                uint32_t g = glyphrow(face, text[i], yy);
                uint8_t* line = &bits[size_t(yy * perline)];
                for (int xx = 0; g != 0 && xx < cellw; ++xx, g <<= 1)
                    if (g & 0x80000000u) line[(x0 + xx) >> 3] |= uint8_t(0x80 >> ((x0 + xx) & 7));
            }
        }
        XImage* img =
            XCreateImage(fl_display, fl_visual->visual, 1, XYBitmap, 0, reinterpret_cast<char*>(bits.data()),
                         unsigned(w), unsigned(cellh), 8, perline);
        if (!img) return;
        img->bitmap_bit_order = MSBFirst;
        img->byte_order = MSBFirst;
        XSetForeground(fl_display, fl_gc, fore);
        XSetBackground(fl_display, fl_gc, back);
        XPutImage(fl_display, fl_window, fl_gc, img, 0, 0, x, y, unsigned(w), unsigned(cellh));
        img->data = nullptr; // the bitmap is ours
        XDestroyImage(img);
    }
    void flush() override { present(); }
    void endofrun() override {
        present();
        if (isatty(STDOUT_FILENO)) {
            std::string text = lastscreentext(screen, layout, "\n");
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        }
        if (const char* p = std::getenv("WTW_SCREENDUMP")) writescreendump(p, screen);
        const char* keep = std::getenv("WTW_KEEPWINDOW");
        if (keep && *keep && std::string_view(keep) != "0") holdwindow();
    }

    // A run started by the compiler (wtw --run, the compiler window's RUN)
    // leaves its window with the last screen until a key, a click or a
    // close, its caption saying the program has ended; otherwise the
    // window would go before anyone could read it.
    void holdwindow() {
        if (!win || !win->shown() || closed) return;
        caption += " - ended, press a key";
        win->label(caption.c_str());
        queue.clear();
        while (!closed && win->shown()) {
            Fl::wait(0.5);
            for (const event& ev : queue)
                if (ev.kind == evchar || ev.kind == evkeydown || ev.kind == evmousedown ||
                    ev.kind == evcommand)
                    return;
            queue.clear();
        }
    }
};

int textwindow::handle(int e) { return owner.handle(e); }

// An option button: the marker (character 4 on, "o" off) and a blank in
// the first two cells, the label from the third; a one-row push button: a
// grey rounded box with the label centred at its top.
void ownerbutton::draw() {
    std::string label = buttonlabel(b);
    int cells = std::max(int(b.sizex), 0);
    if (b.buttontype == buttonoption) {
        fl_color(guihost::flcolor(b.backcolor));
        fl_rectf(0, 0, w(), h());
        std::string text;
        text += char(b.buttonstatus == 1 ? 4 : 'o');
        text += ' ';
        text += label;
        int n = std::min(int(text.size()), cells);
        owner.drawglyphs(0, 0, reinterpret_cast<const uint8_t*>(text.data()), n, owner.pixelof(b.forecolor),
                         owner.pixelof(b.backcolor));
        return;
    }
    fl_color(fl_rgb_color(0x80, 0x80, 0x80));
    fl_rectf(0, 0, w(), h());
    fl_color(FL_BLACK);
    fl_rect(0, 0, w(), h());
    int n = std::min(int(label.size()), cells);
    int x = (w() - n * owner.cellw) / 2;
    owner.drawglyphs(x, 0, reinterpret_cast<const uint8_t*>(label.data()), n, owner.pixelof(0),
                     fl_xpixel(0x80, 0x80, 0x80));
}

void textwindow::draw() {
    draw_children(); // the menu bar; each button is a window of its own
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
