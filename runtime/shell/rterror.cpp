// Reporting of run-time and initialization errors.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/codepage.h"
#include "common/statementmap.h"
#include "runtime/core/core.h"
#include "runtime/shell/host.h"
#include "runtime/shell/shell.h"

namespace runtime {

namespace {

// The whole of a small text file; false when it cannot be read.
bool readtextfile(const std::string& path, std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    text.clear();
    // A map holds a line per source line; anything near this size is not one.
    constexpr size_t maplimit = 16 << 20;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < maplimit)
        text.append(buf, n);
    bool ok = std::ferror(f) == 0 && text.size() < maplimit;
    std::fclose(f);
    return ok;
}

} // namespace

std::string errorsourceline(const runstate& rt) {
    const corestate& c = rt.core;
    if (c.programfile.empty()) return "";
    std::string text;
    common::statementmap m;
    if (!readtextfile(common::mappath(c.programfile), text) || !common::readmap(text, m)) return "";
    // A map left from another compile of the program would name wrong lines.
    if (c.runtime.size() < 2 || m.codesize != c.runtime.size() - 2) return "";
    const common::mapentry* e = common::findmapentry(m, c.statementstart);
    if (!e) return "";
    std::string file = m.files[size_t(e->file)];
    size_t slash = file.rfind('/');
    if (slash != std::string::npos) file.erase(0, slash + 1);
    size_t first = e->text.find_first_not_of(" \t");
    std::string source = first == std::string::npos ? "" : e->text.substr(first);
    // The file name and the line are shown as the screen would show them: a
    // control byte in a string literal must not work the terminal.
    return common::showncontrols("at line " + std::to_string(e->line) + " of " + file + ": " + source);
}

void showrterror(runstate& rt, int n) {
    // The offset is shown as a signed 16-bit number, so offsets above 32767 print negative.
    char head[64];
    std::snprintf(head, sizeof head, " runtime error %d at %d", n, int(int16_t(uint16_t(rt.core.runpoint))));
    // With a statement map, the source line goes on a line of its own below.
    std::string text = head;
    std::string where = errorsourceline(rt);
    if (!where.empty()) text += "\n  " + where;
    rt.host.messagebox("Runtime Error", text.c_str());
}

void twerror(runstate& rt, int n, const char* path) {
    char text[32];
    std::snprintf(text, sizeof text, "Error #%d", n);
    rt.host.messagebox("Initialization Error", text);
    if (n == errbadimage && path) {
        std::FILE* f = std::fopen(path, "rb");
        if (f) {
            std::fclose(f);
            std::fprintf(stderr, "  %s is not a program made by wtw\n", common::showncontrols(path).c_str());
        } else {
            int e = errno;
            std::fprintf(stderr, "  cannot open %s: %s\n", common::showncontrols(path).c_str(),
                         std::strerror(e));
        }
        std::fflush(stderr);
    }
}

} // namespace runtime
