// The window the run time shows: the shell's state (text window, cell size,
// buttons, menu bar, mouse) and the host contract through which every host
// (headless, terminal, windowed) shows that state and reports what the user
// does. The core and the console call only what is declared here; the
// shell (runtime/shell) implements the functions of its sections.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/console/console.h"

namespace runtime {

struct runstate;

// ---------------------------------------------------------------- buttons
constexpr int maxbuttons = 20;
constexpr size_t buttonnamesize = 40; // the label with its zero byte

// buttontype of a slot.
enum buttonkind : uint16_t {
    buttonfree = 0,
    buttonpush = 1,
    buttonoption = 2,
    buttonhotzone = 3, // an invisible rectangle that reacts to the left button
    // any other value: a standard radio button
};

// One button, placed and sized in cells of the text window. The host draws
// it (it keeps its own widget for a slot, so no handle or brush is kept
// here) and reports a click as a command with its key code.
struct buttonlayout {
    int16_t kbchar = 0; // key code, also the command id and the DBUTTON/RADIOON/RADIOOFF id
    uint16_t leftx = 0; // left column relative to the text window (column - leftcol)
    uint16_t topy = 0;  // top row relative to the text window (row - toprow)
    uint16_t sizex = 0; // width in cells
    uint16_t sizey = 0; // height in cells
    uint16_t buttontype = buttonfree;
    uint16_t type = 0;         // set by no statement
    uint16_t buttonstatus = 0; // option buttons: 1 on, 0 off
    int16_t forecolor = 0;     // colour numbers 0..15
    int16_t backcolor = 0;
    int16_t ownerdrawflag = 0; // 1: drawn by the run time's rules (marker, label), not as a standard control
    std::array<char, buttonnamesize> name{}; // zero-ended, at most 39 characters
    // How a host shows it, worked out each time the button is made, at the
    // cell size of that moment:
    bool capitals = false;   // the label in capitals (a cell smaller than the system font's)
    int16_t extraheight = 0; // pixels added to the height of a standard push button
};
// The label as a host shows it (capitals when the layout asks for them).
inline std::string buttonlabel(const buttonlayout& b) {
    std::string label(b.name.data(), strnlen(b.name.data(), b.name.size()));
    if (b.capitals)
        for (char& c : label)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return label;
}

// ---------------------------------------------------------------- menus
constexpr int maxmenus = 6; // pull-down menus, numbered 1..6 by the program

// One item of a pull-down menu; an empty text is a separator.
struct menuitem {
    std::string text;
    int16_t id = 0; // the item's key code, delivered as a command
    bool grayed = false;
};
// The menu bar: none until the first MAINMENU. A menu with an empty title
// is not on the bar (its items are never shown).
struct menulayout {
    bool exists = false; // mymainmenu
    std::array<std::string, maxmenus> titles{};
    std::array<std::vector<menuitem>, maxmenus> mysubmenu{};
};

// ---------------------------------------------------------------- the shell's state
constexpr size_t windownamesize = 30;

struct shellstate {
    int mousex = 0; // last pointer position in client pixels
    int mousey = 0;
    int mousebstate = 0;       // held buttons: 1 left, 2 right, 4 middle
    int mousestate = 0;        // 1 after MOUSEON found a mouse; commands are delivered only then
    int messagecheckcount = 0; // calls since the host was last polled
    int bitready = 0;          // 1 once the first caret exists; paints draw nothing before
    int charxsize = 0;         // font cell in pixels; the image's, until selectcellfont measures it
    int charysize = 0;
    int systemxsize = 0; // the system fixed font's cell
    int systemysize = 0;
    int totalxbits = 0; // client area from the last size event, in pixels
    int totalybits = 0;
    int leftcol = 1; // text window of the image, counted from 1
    int toprow = 1;
    int rightcol = 80;
    int bottomrow = 25;
    std::array<char, windownamesize + 1> windowname{}; // zero byte kept behind 30 characters
    std::string estring; // the program file the run time was started with, whole
    std::array<buttonlayout, maxbuttons> mybuttons{};
    int buttoncount = 0; // buttons ever created in this run; only tells whether there are any
    menulayout mymainmenu;
};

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
    // The same for n characters in a row.
    virtual void wrotetext(const uint8_t* text, size_t n) {
        for (size_t i = 0; i < n; ++i)
            wrote(text[i]);
    }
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
windowlayout layoutof(const shellstate& sh);
inline screenview viewof(const consolestate& con, const shellstate* sh = nullptr) {
    return screenview{&con, sh};
}

// ---- wndproc.cpp
// The host is asked for an event only on every pollinterval-th statement,
// so a tight loop pays a counter increment per statement and still sees a
// close request within microseconds. Setting messagecheckcount to
// pollinterval (as a scroll does) makes the next check ask. Counting
// statements rather than time keeps a run the same from one machine to the
// next; a host whose poll is expensive limits itself further.
constexpr int pollinterval = 100;
// How long one check inside a wait for a key may block in the host; the
// waiting statement checks again until the key comes or the run ends.
constexpr int keywaitms = 100;
// messagecheck (inline in core.h, as every statement calls it) counts the
// calls; this asks the host for at most one event and hands it to WNDPROC.
// Returns a positive value when the program must end.
int messagepoll(runstate& rt, int waitms);
// Turns one host event into key-ring bytes, mouse state, caret changes, a
// repaint or `done`.
void WNDPROC(runstate& rt, const event& ev);
// The shell's part of a run: reset at the start of execution, taken from
// the image at the first load, released at cleanup (buttons and menu bar
// taken off the window).
void resetshell(shellstate& sh);
void releaseshell(runstate& rt);

// ---- buttons.cpp
constexpr int errbuttons = 1022; // CBUTTON with all 20 slots in use
// CBUTTON (11): E label, then ten integer blocks (code, -, kind, -, column,
// row, width, height, fore, back). Leaves runpoint after the last.
void rtcbutton(runstate& rt, int rtcmd);
// DBUTTON (12), RADIOON (13), RADIOOFF (14): E code.
void rtbutton(runstate& rt, int rtcmd);
// The font commands: every push and option button taken off the window,
// then made again at the new cell size.
void buttonoff(runstate& rt);
void buttonsize(runstate& rt);
// CLS and cleanup: every slot in use freed, its button taken off the window.
void removebuttons(runstate& rt);
// The slot whose push or option button (or other control) covers the cell
// at column col, row row of the text window, counted from 0; -1 for none.
// kind: the kind of button wanted, 0 for any that is a control.
int buttonat(const std::array<buttonlayout, maxbuttons>& buttons, int col, int row, int kind = 0);
// The mouse over a text window with buttons on it, routed as a window
// system routes it, for a host that gets the mouse as a stream (headless,
// terminal): a button takes the presses, releases and moves over it for
// itself, and a press and release of the left button on the same button is
// a click on it; a press on the text area keeps the pointer there until it
// is let go, so its release and the moves until then are the text area's.
struct pointerrouting {
    int pressed = -1; // the slot of the button the left button went down on
    int held = 0;     // the mouse buttons that went down on the text area
};
enum pointerroute : int { routenone, routemouse, routeclick };
// One mouse report (evmousedown, evmouseup or evmousemove of mouse button
// `button`) over cell (col, row) of the text window, counted from 0: for
// the program as the mouse, as a click on button `slot`, or for nobody.
int routepointer(pointerrouting& p, const std::array<buttonlayout, maxbuttons>& buttons, int kind, int button,
                 int col, int row, int& slot);

// ---- menus.cpp
// MAINMENU (16): six E titles. ADDSUBMENU (17): E menu, E text, E code.
// MENUITEMGRAY (18), MENUITEMON (19): E code. SCROLLAREA (15): E first
// column, E first row, E last column, E last row.
void rtmainmenu(runstate& rt, int rtcmd);
void rtaddsubmenu(runstate& rt, int rtcmd);
void rtmenuitem(runstate& rt, int rtcmd);
void rtscrollarea(runstate& rt, int rtcmd);
// MOUSEON, MOUSEX, MOUSEY, MOUSEB: no arguments, a number.
void rtfmouseon(runstate& rt, int code, datum& out);
void rtfmousex(runstate& rt, int code, datum& out);
void rtfmousey(runstate& rt, int code, datum& out);
void rtfmouseb(runstate& rt, int code, datum& out);
// The item a choice of key code `code` on the bar picks: the first item of
// a menu on the bar that carries it; null when there is none or it is grayed.
const menuitem* menuchoice(const menulayout& m, int code);

// ---- rterror.cpp
// Reports run-time error n: traps it into ERR (n >= 1000 under SETERRLEVEL 5)
// and returns, or shows it and ends the run (throws runend{n}).
void displayrterror(runstate& rt, int n);
// Shows initialization error n. The caller then ends the run with n. With
// the path of a program file that could not be loaded (235), that path is
// written to stderr as well.
void twerror(runstate& rt, int n, const char* path = nullptr);
// The source line of the statement that was running, from the statement map
// beside the program file, as "at line 12 of prog.bas: A(7) = 1"; empty
// when there is no map that belongs to the program. displayrterror puts it
// under its own text in the message, so every host shows it; a host that
// reports an error some other way can ask for it here.
std::string errorsourceline(const runstate& rt);

} // namespace runtime
