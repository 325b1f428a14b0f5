// The hosts this build has, by their WTW_DISPLAY names. A new host adds its
// name here and to hostnames.
#include <cstdio>

#include "runtime/shell/host.h"

namespace runtime {

#if WTW_GUI
const char* const hostnames = "gui, headless";
constexpr bool haswindow = true;
#else
const char* const hostnames = "headless";
constexpr bool haswindow = false;
#endif

std::string_view hostchoice(const char* wtwdisplay, const char* display, const char* waylanddisplay) {
    if (wtwdisplay && *wtwdisplay) return wtwdisplay;
    bool desktop = (display && *display) || (waylanddisplay && *waylanddisplay);
    return desktop && haswindow ? "gui" : "headless";
}

std::unique_ptr<host> makehost(std::string_view name) {
    if (name.empty() || name == "headless") return makeheadlesshost();
    if (name == "gui") {
        // A program started without a desktop still runs: without its
        // window, saying why.
#if WTW_GUI
        std::string why;
        if (std::unique_ptr<host> h = makeguihost(why)) return h;
        std::fprintf(stderr, "wtwlib11: %s; running without a window\n", why.c_str());
#else
        std::fprintf(stderr, "wtwlib11: this build has no window; running without one\n");
#endif
        return makeheadlesshost();
    }
    return nullptr;
}

} // namespace runtime
