// wtw --web: the page of a compiled program. The page template (the run
// time in WebAssembly and the page's code, made at build time) gets the
// program files (and their statement maps), as base64 by name, and the
// caption as its title.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/image.h"
#include "common/statementmap.h"
#include "compiler/shell/shell.h"

namespace compiler {

namespace {

// Appends to out rather than replacing it, so callers pass an empty string. An empty file counts
// as read; when a read fails midway the result is false, but the bytes read so far stay in out.
bool readwhole(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char piece[65536];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, f)) > 0)
        out.append(piece, n);
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

std::string base64(const std::string& data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes, the last one possibly short, becomes four digits: 4 bytes give (4
    // + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        // The cast to uint8_t comes first because char may be signed, and a byte from 128 up would
        // otherwise spread ones over the higher bits.
        uint32_t v = uint32_t(uint8_t(data[i])) << 16;
        if (i + 1 < data.size()) v |= uint32_t(uint8_t(data[i + 1])) << 8;
        if (i + 2 < data.size()) v |= uint8_t(data[i + 2]);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        // A short last group is filled up with '=': one byte left gives two digits and "==", two
        // give three digits and "=".
        out += i + 1 < data.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < data.size() ? digits[v & 63] : '=';
    }
    return out;
}

// The caption as the page's title: the characters HTML gives a meaning escaped.
std::string htmltext(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (uint8_t(c) >= 32 && uint8_t(c) < 127)
            out += c;
    }
    return out;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string basename(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Only the first occurrence of the mark is replaced; false means the page has none and is
// unchanged.
bool replace(std::string& page, const std::string& mark, const std::string& with) {
    size_t at = page.find(mark);
    if (at == std::string::npos) return false;
    page.replace(at, mark.size(), with);
    return true;
}

} // namespace

std::string webtemplatepath(const std::string& wtwpath) {
    // The slash is kept: /usr/bin/wtw gives /usr/bin/. A bare wtw gives an empty folder, so the
    // names tried are relative to the current directory.
    std::string folder = wtwpath.substr(0, wtwpath.rfind('/') + 1);
    for (const std::string& path : {folder + "wtwweb.html", folder + "../share/wtw/wtwweb.html"})
        if (readablefile(path)) return path;
    return "";
}

int nowebtemplate() {
    std::fprintf(stderr, "wtw: --web needs the page template wtwweb.html beside wtw or in its share/wtw, "
                         "which is built when emscripten is installed (Debian: apt-get install "
                         "emscripten; scripts/deps.sh installs it)\n");
    return 1;
}

// Returns 0, or 1 on failure. The page is built whole in memory before out is opened, so a program
// that cannot be read leaves an earlier page untouched.
int writewebpage(const std::vector<std::string>& exes, const std::string& out, const std::string& wtwpath) {
    std::string templatepath = webtemplatepath(wtwpath);
    std::string page;
    if (templatepath.empty() || !readwhole(templatepath, page)) return nowebtemplate();
    common::programimage img;
    // The first program gives the page its title, from its caption or, if nothing of that is left,
    // its file name.
    if (exes.empty() || loadexecutable(exes[0].c_str(), img) != 0) return 1;
    std::string title = htmltext(common::captionof(img));
    if (title.empty()) title = htmltext(basename(exes[0]));
    std::string programs = "{";
    for (const std::string& exe : exes) {
        std::string data;
        if (!readwhole(exe, data)) {
            std::fprintf(stderr, "wtw: cannot read %s: %s\n", exe.c_str(), std::strerror(errno));
            return 1;
        }
        // Anything longer than the opening brace means an entry is already there and needs a comma
        // after it.
        if (programs.size() > 1) programs += ",";
        programs += "\"" + htmltext(basename(exe)) + "\":\"" + base64(data) + "\"";
        // The statement map goes along, so a run-time error names its line.
        std::string map = common::mappath(exe), mapdata;
        // A program without a readable map is still packed, just without that entry.
        if (readwhole(map, mapdata))
            programs += ",\"" + htmltext(basename(map)) + "\":\"" + base64(mapdata) + "\"";
    }
    programs += "}";
    if (!replace(page, "@WTW-TITLE@", title) || !replace(page, "@WTW-PROGRAMS@", programs)) {
        std::fprintf(stderr, "wtw: %s is not a page template\n", templatepath.c_str());
        return 1;
    }
    std::FILE* f = std::fopen(out.c_str(), "wb");
    bool written = f && std::fwrite(page.data(), 1, page.size(), f) == page.size();
    // The close writes out what is still buffered, so a full disk may show only here.
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "wtw: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace compiler
