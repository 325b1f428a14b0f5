// The hosts this build has, by their WTW_DISPLAY names. A new host adds its
// name here and to hostnames.
#include <unistd.h>

#include <cstdio>

#include "runtime/shell/host.h"

namespace runtime {

const char* const hostnames = "headless, tty";

std::string_view hostchoice(const char* wtwdisplay, bool terminal) {
    if (wtwdisplay && *wtwdisplay) return wtwdisplay;
    return terminal ? "tty" : "headless";
}

bool onterminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<host> makehost(std::string_view name) {
    if (name.empty() || name == "headless") return makeheadlesshost();
    if (name == "tty") {
        // Asked for a terminal without one, the program still runs, headless.
        std::string why;
        if (std::unique_ptr<host> h = makettyhost(why)) return h;
        std::fprintf(stderr, "wtwlib11: %s; running headless\n", why.c_str());
        return makeheadlesshost();
    }
    return nullptr;
}

event eventof(const decodedkey& k, const windowlayout& l, cellsize cell, int originrow) {
    event ev;
    ev.kind = uint8_t(k.kind);
    ev.code = k.code;
    ev.flags = k.flags;
    if (k.kind == evmousedown || k.kind == evmouseup || k.kind == evmousemove) {
        int r = k.row - originrow, c = k.col - 1; // cells of the text window, from 0
        ev.x = c * cell.width + cell.width / 2;
        ev.y = r * cell.height + cell.height / 2;
        ev.row = r + l.toprow;
        ev.col = c + l.leftcol;
    }
    return ev;
}

} // namespace runtime
