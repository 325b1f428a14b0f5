// The hosts this build has, by their WTW_DISPLAY names. A new host adds its
// name here and to hostnames.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/shell/host.h"

namespace runtime {

namespace {

#if WTW_GUI
// The folder of the running program, with its slash ("" when unknown).
std::string programfolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, size_t(n));
    return path.substr(0, path.rfind('/') + 1);
}
#endif

} // namespace

std::unique_ptr<host> makeguihost(std::string& why) {
#if WTW_GUI
    // The window module beside the run time (a build folder), else in the
    // library folder of the installation it belongs to, else where it was
    // to be installed.
    void* module = nullptr;
    std::string folder = programfolder();
    for (const std::string& path : {folder + "wtwgui.so", folder + "../" WTW_GUI_MODULE_LIBDIR "/wtwgui.so",
                                    std::string(WTW_GUI_MODULE_DIR "/wtwgui.so")}) {
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
    }
    if (!module) {
        const char* err = dlerror();
        why = std::string("the window module cannot be loaded (") + (err ? err : "wtwgui.so") + ")";
        return nullptr;
    }
    // The module stays loaded until the process ends: the host and its
    // window live that long.
    using maker = host* (*)(std::string*);
    auto make = reinterpret_cast<maker>(dlsym(module, "wtwmakeguihost"));
    if (!make) {
        why = "the window module has no host";
        return nullptr;
    }
    return std::unique_ptr<host>(make(&why));
#else
    why = "this build has no window";
    return nullptr;
#endif
}

#if WTW_GUI
const char* const hostnames = "gui, headless, tty";
constexpr bool haswindow = true;
#else
const char* const hostnames = "headless, tty";
constexpr bool haswindow = false;
#endif

std::string_view hostchoice(const char* wtwdisplay, const char* display, const char* waylanddisplay,
                            bool terminal) {
    if (wtwdisplay && *wtwdisplay) return wtwdisplay;
    bool desktop = (display && *display) || (waylanddisplay && *waylanddisplay);
    if (desktop && haswindow) return "gui";
    return terminal ? "tty" : "headless";
}

bool onterminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<host> makehost(std::string_view name) {
    if (name.empty() || name == "headless") return makeheadlesshost();
    if (name == "gui") {
        // A program started without a desktop still runs: without its
        // window, saying why, in the terminal when it has one.
        std::string why, nottty;
        if (std::unique_ptr<host> h = makeguihost(why)) return h;
        if (onterminal())
            if (std::unique_ptr<host> h = makettyhost(nottty)) {
                std::fprintf(stderr, "wtwlib11: %s; running in the terminal\n", why.c_str());
                return h;
            }
        std::fprintf(stderr, "wtwlib11: %s; running without a window\n", why.c_str());
        return makeheadlesshost();
    }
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
