// The shell, the top layer of the run time: the whole run (runstate), the
// window's state (buttons, menu bar, mouse, cell font), the message pump
// and WNDPROC, error reporting, the load, start and cleanup of a run, and
// the statement and function tables, the one place that knows every
// subsystem's handlers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/image.h"
#include "runtime/console/console.h"
#include "runtime/console/host.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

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
    int mousebstate = 0; // held buttons: 1 left, 2 right, 4 middle
    int mousestate = 0;  // 1 after MOUSEON found a mouse; commands are delivered only then
    int charxsize = 0;   // font cell in pixels; the image's, until selectcellfont measures it
    int charysize = 0;
    int systemxsize = 0; // the system fixed font's cell
    int systemysize = 0;
    int totalxbits = 0; // client area from the last size event, in pixels
    int totalybits = 0;
    std::array<char, windownamesize + 1> windowname{}; // zero byte kept behind 30 characters
    std::string estring; // the program file the run time was started with, whole
    std::array<buttonlayout, maxbuttons> mybuttons{};
    int buttoncount = 0; // buttons ever created in this run; only tells whether there are any
    menulayout mymainmenu;
};

// The whole run: every layer's state and the host. It puts the top layer's
// tables and poll into the core's view.
struct runstate : filesrun {
    explicit runstate(runtime::host& h);
    shellstate shell;
};

// ---- optable.cpp
// The statement handlers by opcode (badopcode where the opcode list has
// none) and the function routines by function code (null: not a function).
extern const std::array<handler, 256> optable;
extern const std::array<fnhandler, 256> fntable;

// ---- program.cpp
// Loads the image of the executable at path; readtype 0 is the first load,
// 1 a CHAIN. Returns 0 or an initialization error number.
[[nodiscard]] int readrt(runstate& rt, const char* path, int readtype);
// Loads an image already in memory (the bytes after the stub).
[[nodiscard]] int readrtimage(runstate& rt, const uint8_t* data, size_t size, int readtype);
// The first load's window geometry and caption.
void loadwindow(runstate& rt, const common::programimage& img);
// CHAIN (2): E file name.
void procchain(runstate& rt, int rtcmd);
// The start of execution: every subsystem's reset, in one place, then the
// quick forms of the bytecode.
void startexecution(runstate& rt);
// Releases everything the run holds: every subsystem's release, in one place.
void cleanup(runstate& rt);

// The layout and the screen view a host is given.
windowlayout layoutof(const consolestate& con, const shellstate& sh);

// ---- wndproc.cpp
// The poll the core's messagecheck makes on every pollinterval-th call: asks
// the host for at most one event and hands it to WNDPROC. Returns a
// positive value when the program must end.
int pollhost(corerun& rt, int waitms);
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
// Whether a button in use carries key code `code` (INPUT then leaves the
// key for INKEY$).
bool buttoncarries(const shellstate& sh, int code);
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
// Shows fatal run-time error n (displayrterror ended the run with it): the
// offset runpoint stopped at, what the number means, and the source line
// from the statement map.
void showrterror(runstate& rt, int n);
// What run-time error n means, in a few words ("Division by zero"); null
// for a number the run time never raises.
const char* rterrortext(int n);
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

// ---- cellfont.cpp
// Chooses the cell font at start-up: the image's cell height, or when the
// image has none (0 x 0) the tallest cell not above the system fixed font's;
// charxsize and charysize become the cell the chosen face measures.
void selectcellfont(shellstate& sh);
// "Smaller Font", "Larger Font": the next smaller or larger cell (the old
// one when there is none), and the window fitted to it.
void smallerfont(runstate& rt);
void largerfont(runstate& rt);
// "Make Current Font Default": writes the cell into the program file's
// image (its first four bytes), so the program starts with it next time.
// Reports nothing; a file that cannot be opened is left alone.
void savefontdefault(runstate& rt);
// Fits the window to the text window in cells of the current size.
void SetWindowSize(runstate& rt);

// ---- run.cpp
// Loads the executable at path, runs it and cleans up. Returns the exit
// code: 0 at the end of the program, 200 after STOP, the error number after
// a fatal or initialization error.
int runprogram(runstate& rt, const char* path);
// Runs the loaded program from the start of execution to its end: the one
// place that catches runend, and shows a fatal error. Returns 0, 200 after
// STOP or the error number.
int runloaded(runstate& rt);

} // namespace runtime
