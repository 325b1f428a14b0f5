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
        std::string why;
        if (std::unique_ptr<host> h = makeguihost(why)) return h;
        std::fprintf(stderr, "wtwlib11: %s; running without a window\n", why.c_str());
        return makeheadlesshost();
    }
    return nullptr;
}

} // namespace runtime
