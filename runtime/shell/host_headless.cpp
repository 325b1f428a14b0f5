// The headless host: stdout is a transcript of what the program writes on
// the screen, keys come from stdin (end of input counts as a close), and the
// final screen goes to the file named by WTW_SCREENDUMP.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

struct headlesshost final : host {
    std::string out; // transcript not yet written
    std::string screendump;

    headlesshost() {
        if (const char* p = std::getenv("WTW_SCREENDUMP")) screendump = p;
    }
    ~headlesshost() override { flush(); }

    void openwindow(const char*, int, int, int, int) override {}
    bool nextevent(event& ev, bool wait) override {
        if (!wait) return false;
        flush();
        int c = std::getchar();
        if (c == '\r') c = std::getchar(); // CR LF and LF both end a line
        ev = event{};
        if (c == EOF) {
            ev.kind = evclose;
        } else {
            ev.kind = evchar;
            ev.code = c == '\n' ? 13 : c;
        }
        return true;
    }
    void drawcells(int, int, const uint8_t*, uint16_t, int) override {}
    void scrollup(int, int, int, int) override {}
    void caret(int, int, bool) override {}
    void beep() override {}
    void messagebox(const char* caption, const char* text) override {
        flush();
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
    void setbutton(int, const buttonlayout*) override {}
    void setmenu(const menulayout&) override {}
    void wrote(uint8_t c) override { appendcp437(out, c); }
    void linefeed() override {
        out.push_back('\n');
        flush();
    }
    void flush() override {
        if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
        std::fflush(stdout);
    }
    void endofrun(const consolestate& console) override {
        flush();
        if (screendump.empty()) return;
        std::FILE* f = std::fopen(screendump.c_str(), "wb");
        if (!f) return;
        std::string line;
        for (int row = 1; row <= screenrows; ++row) {
            int last = screencols;
            auto blank = [](uint8_t c) { return c == ' ' || c == 0; };
            while (last >= 1 && blank(console.backdisplay[row][last])) --last;
            line.clear();
            for (int col = 1; col <= last; ++col) {
                uint8_t c = console.backdisplay[row][col];
                appendcp437(line, c == 0 ? ' ' : c);
            }
            line.push_back('\n');
            std::fwrite(line.data(), 1, line.size(), f);
        }
        std::fclose(f);
    }
};

} // namespace

std::unique_ptr<host> makeheadlesshost() { return std::make_unique<headlesshost>(); }

} // namespace runtime
