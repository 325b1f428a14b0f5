// Choosing and making a host. The contract every host implements is in
// runtime/console/host.h; the hosts themselves are host_*.cpp.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/shell/shell.h"

namespace runtime {

// What a host's nextevent hands the run from its own queue: a close once one
// was asked for, ahead of anything queued (so no queued key can delay it),
// else the oldest queued event; false when there is none.
inline bool takequeued(std::deque<event>& queue, bool closing, event& ev) {
    ev = event{};
    if (closing) {
        ev.kind = evclose;
        return true;
    }
    if (queue.empty()) return false;
    ev = queue.front();
    queue.pop_front();
    return true;
}

// The host to use: the one WTW_DISPLAY names; when it is unset, the window
// on a desktop (DISPLAY or WAYLAND_DISPLAY set), else the terminal when
// stdin and stdout are both terminals, and headless for pipes and files.
std::string_view hostchoice(const char* wtwdisplay, const char* display, const char* waylanddisplay,
                            bool terminal);
// Whether stdin and stdout are both terminals.
bool onterminal();
// The host of that name: "headless" (transcript on stdout, keys from stdin,
// screen dump to WTW_SCREENDUMP), "gui" (the program's window; headless,
// with a note on stderr, when no display can be reached) or "tty" (the
// terminal; headless, with a note on stderr, without a terminal). A name
// this build has no host for gives null; hostnames lists those it has.
std::unique_ptr<host> makehost(std::string_view name);
extern const char* const hostnames;

// The headless host.
std::unique_ptr<host> makeheadlesshost();
// The terminal host, or null with the reason in why when stdin and stdout
// are not both terminals.
std::unique_ptr<host> makettyhost(std::string& why);

// The event of a decoded key or mouse report (keyboard.cpp decodes both).
// A mouse report names a terminal cell, counted from 1; the text window
// starts in the terminal's first column and in row originrow. Its pixel
// position is the middle of the cell, so MOUSEX and MOUSEY and the hot zones
// see the cell that was clicked.
event eventof(const decodedkey& k, const windowlayout& l, cellsize cell, int originrow);

// The windowed host, or null with the reason in why when no display can be reached.
std::unique_ptr<host> makeguihost(std::string& why);

// ---- screendump.cpp
// Writes the screen as text lines to path (WTW_SCREENDUMP; nothing when it
// is empty): every row without its trailing blanks, codes 128-255 in UTF-8.
void writescreendump(const std::string& path, const screenview& screen);
// The rows of the text window down to the last one that is not blank, as
// plain UTF-8 lines each ended by `lineend`: what the terminal host and the
// window (when stdout is a terminal) leave on the terminal at the end.
std::string lastscreentext(const screenview& screen, const windowlayout& layout, const char* lineend);
// The lines the screen dump lists after the grid: one per button in use,
// one per menu on the bar and per item of it (nothing when there are none).
std::string controldump(const consolestate& con, const shellstate& sh);

// ---- guikeys.cpp
// A key press as a window system reports it: the key's symbol (X11
// numbering, as FLTK's key numbers), the modifier keys held and the text it
// types (UTF-8).
struct keypress {
    int sym = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    std::string_view text;
};
// The events a key press gives the program, at most max: a font command
// (Ctrl+minus, Ctrl+plus or equals, Ctrl+0), a special key, or the
// characters it types. Returns how many.
int translatekey(const keypress& k, event* out, int max);

} // namespace runtime
