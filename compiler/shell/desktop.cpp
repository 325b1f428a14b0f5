// wtw --desktop: a desktop entry for a compiled program, so it can sit on
// the desktop or in the menu. The entry starts the run time with the
// program's full path; its Name is the program's caption.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/codepage.h"
#include "common/image.h"
#include "compiler/shell/shell.h"

namespace compiler {

namespace {

// The characters that make the desktop entry format want an Exec argument
// in double quotes.
constexpr const char* reserved = " \t\n\"'\\><~|&;$*?#()`";

bool hascontrol(const std::string& s) {
    for (unsigned char c : s)
        if (c < 32 || c == 127) return true;
    return false;
}

// EXE's own name, with its extension (the part from its last dot) swapped for ext.
std::string withextension(const std::string& path, const char* ext) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= start) return path + ext;
    return path.substr(0, dot) + ext;
}

// A code point below 0x10000 as UTF-8.
void appendutf8(std::string& out, uint32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

std::string basename(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string desktopexecarg(const std::string& arg) {
    if (hascontrol(arg)) return "";
    std::string quoted;
    bool quote = arg.empty() || arg.find_first_of(reserved) != std::string::npos;
    if (quote) quoted += '"';
    for (char c : arg) {
        // Inside the quotes these four are taken literally only after a backslash.
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%'; // %% is a percent sign, not a field code
    }
    if (quote) quoted += '"';
    // The Exec line is itself a string value, where a backslash is written twice.
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

std::string desktopstring(const std::string& text, bool caption) {
    std::string value;
    for (unsigned char c : text) {
        if (c == '\\')
            value += "\\\\";
        else if (c < 32 || c == 127)
            value += ' ';
        else if (c >= 128 && caption)
            appendutf8(value, common::cp437unicode[c]);
        else
            value += char(c);
    }
    return value;
}

int writedesktopentry(const char* exepath, const char* out, const std::string& runtimepath) {
    common::programimage img;
    if (loadexecutable(exepath, img) != 0) return 1;
    char full[PATH_MAX];
    if (!realpath(exepath, full)) {
        std::fprintf(stderr, "wtw: cannot find the full path of %s: %s\n", exepath, std::strerror(errno));
        return 1;
    }
    std::string program = full;
    std::string folder = program.substr(0, program.rfind('/'));
    if (folder.empty()) folder = "/";
    std::string runtimearg = desktopexecarg(runtimepath), programarg = desktopexecarg(program);
    if (runtimearg.empty() || programarg.empty()) {
        std::fprintf(stderr, "wtw: a desktop entry cannot start %s: its path holds a control character\n",
                     hascontrol(program) ? program.c_str() : runtimepath.c_str());
        return 1;
    }
    std::string name = common::captionof(img);
    bool captionless = name.empty(); // then the file's own name, as the system spells it
    if (captionless) name = withextension(basename(program), "");

    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Version=1.0\n"
                        "Name=" +
                        desktopstring(name, !captionless) +
                        "\n"
                        "Comment=" +
                        desktopstring("BASIC program " + basename(program), false) +
                        "\n"
                        "Exec=" +
                        runtimearg + " " + programarg +
                        "\n"
                        "Path=" +
                        desktopstring(folder, false) +
                        "\n"
                        "Icon=wtw\n" // the package installs it among the desktop's icons
                        "Terminal=false\n"
                        "Categories=Utility;\n";

    std::string target = out ? out : withextension(exepath, ".desktop");
    std::FILE* f = std::fopen(target.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "wtw: cannot write %s: %s\n", target.c_str(), std::strerror(errno));
        return 1;
    }
    bool ok = std::fwrite(entry.data(), 1, entry.size(), f) == entry.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "wtw: cannot write %s: %s\n", target.c_str(), std::strerror(errno));
        return 1;
    }
    // Desktops start a launcher on the desktop only when it may be executed.
    chmod(target.c_str(), 0755);
    std::printf("Desktop entry written: %s\n", target.c_str());
    return 0;
}

} // namespace compiler
