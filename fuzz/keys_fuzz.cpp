// Fuzz target: any bytes as the input of every host, given to one fixed
// program that has buttons of each kind, a menu bar, the mouse on, and
// reads keys with INKEY$ and INPUT:
//   - as the headless host's stdin (the host itself, reading a pipe);
//   - as what a terminal sends the terminal host: decoded by the same key
//     decoder, then taken by the cell UI (clicks on the drawn buttons and
//     the menu bar, menus opened and worked with keys), as that host does;
//   - as the key presses a window system reports to the window host, in
//     records of a key symbol, the modifiers and the text typed.
// A run ends when its input is used up and the program waits for a key, or
// after a fixed number of polls.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "compiler/core/compiler.h"
#include "fuzz/harness.h"
#include "runtime/console/console.h"
#include "runtime/shell/cellui.h"
#include "runtime/shell/host.h"
#include "runtime/shell/shell.h"

namespace {

constexpr const char* program = R"(' The keys, clicks and menu choices of a fuzzed input.
MOUSEON
MAINMENU "&File", "", "&Edit"
ADDSUBMENU 1, "&Open", 79
ADDSUBMENU 1, "", 0
ADDSUBMENU 1, "E&xit", 1059
ADDSUBMENU 3, "&Copy", 67
ADDSUBMENU 3, "&Enter", 13
MENUITEMGRAY 67
CBUTTON "F1", 1059, 0,"push", 0, 10, 2, 6, 1, 0, 7
CBUTTON "Opt", 79, 0,"R", 0, 10, 4, 8, 1, 0, 7
CBUTTON "", 122, 0,"I", 0, 11, 6, 5, 1, 0, 0
FOR I = 1 TO 300
K$ = INKEY$
IF K$ <> "" THEN PRINT ASC(K$); LEN(K$); MOUSEB; MOUSEX; MOUSEY
NEXT I
INPUT "Name"; N$
LINE INPUT L$
PRINT N$; L$
)";

// Polls a run may make; the run time polls every 256 statements or so.
constexpr int maxpolls = 400;

// The bytes a key ring needs free before an event is handed out.
int roomfor(const runtime::event& ev) {
    switch (ev.kind) {
    case runtime::evchar: return 1;
    case runtime::evkeydown:
    case runtime::evcommand: return 2;
    default: return 0;
    }
}

// Shared by the hosts below: events waiting for the program, handed out one
// a poll while the key ring has room; a close once the input is used up and
// the program waits, or the polls are spent.
struct queuehost : fuzz::quiethost {
    std::deque<runtime::event> events;
    int room = runtime::kbmaxone;
    int polls = 0;

    virtual bool more() = 0; // takes in more input; false at its end

    bool nextevent(runtime::event& ev, int waitms) override {
        ev = runtime::event{};
        if (++polls > maxpolls) {
            ev.kind = runtime::evclose;
            return true;
        }
        while (events.empty() && more()) {
        }
        if (!events.empty() && room >= roomfor(events.front())) {
            ev = events.front();
            events.pop_front();
            return true;
        }
        if (waitms > 0 && events.empty()) {
            ev.kind = runtime::evclose;
            return true;
        }
        return false;
    }
    void keyroom(int bytes) override { room = bytes; }
};

// The terminal host's way with its input: the key decoder, then the cell
// UI, which decides clicks on buttons and the menu bar and holds the
// program while a menu is open; what it draws is composed as well.
struct terminalinput final : queuehost {
    const uint8_t* data;
    size_t size;
    size_t next = 0;
    bool flushed = false;
    runtime::keydecoder decoder;
    runtime::cellui ui;
    std::vector<runtime::uicell> row;

    terminalinput(const uint8_t* d, size_t n) : data(d), size(n) {
        ui.rows = 30;
        ui.cols = 100;
    }
    runtime::cellsize openwindow(const runtime::windowlayout& l, const runtime::screenview& s) override {
        ui.layout = l;
        ui.screen = s;
        return ui.cell;
    }
    void setbutton(int slot, const runtime::buttonlayout* b) override { runtime::placebutton(ui, slot, b); }
    void setmenu(const runtime::menulayout& m) override { ui.menu = m; }
    void messagebox(const char* caption, const char* text) override {
        runtime::cellblock box = runtime::composenotice(ui, caption, text);
        (void)box;
    }
    void take(const runtime::decodedkey& k) {
        runtime::uianswer a = runtime::uiinput(ui, k);
        if (a.count < 0 || a.count > int(a.events.size())) std::abort();
        events.insert(events.end(), a.events.begin(), a.events.begin() + a.count);
        if (ui.openmenu >= 0) {
            row.assign(size_t(ui.cols), runtime::blankcell);
            runtime::composebar(ui, ui.openmenu, row);
            runtime::cellblock box = runtime::composemenu(ui);
            (void)box;
        }
    }
    bool more() override {
        runtime::decodedkey k[runtime::maxdecoded];
        int count;
        if (next < size) {
            count = runtime::decodebyte(decoder, data[next++], k);
        } else if (!flushed) {
            flushed = true;
            count = runtime::decodeflush(decoder, k);
        } else {
            // The input is used up: a menu still open closes, as the host's
            // end does.
            if (ui.openmenu >= 0) runtime::closemenu(ui);
            return false;
        }
        if (count < 0 || count > runtime::maxdecoded) std::abort();
        for (int i = 0; i < count; ++i)
            take(k[i]);
        return true;
    }
    void endofrun() override {
        if (!ui.screen.con) return;
        for (int r = 1; r <= ui.layout.rows; ++r) {
            row.assign(size_t(ui.cols), runtime::blankcell);
            runtime::composerow(ui, runtime::displayrowof(ui, ui.layout.toprow + r - 1), row);
        }
    }
};

// The window host's key presses: each record is a byte that picks the key
// symbol, a byte of modifiers and the text typed, a UTF-8 sequence of up to
// four bytes (as many as its first byte says, or one).
struct windowinput final : queuehost {
    const uint8_t* data;
    size_t size;
    size_t next = 0;

    windowinput(const uint8_t* d, size_t n) : data(d), size(n) {}

    static int symbol(uint8_t b) {
        static constexpr int specials[] = {0xFFBE, 0xFFBF, 0xFFC0, 0xFFC7, 0xFFC8, 0xFFC9, 0xFF50, 0xFF51,
                                           0xFF52, 0xFF53, 0xFF54, 0xFF55, 0xFF56, 0xFF57, 0xFF63, 0xFFFF,
                                           0xFFAB, 0xFFAD, 0xFFB0, 0xFF0D, 0xFF1B, 0xFF08, 0xFF09, 0xFFE1};
        constexpr size_t n = sizeof specials / sizeof specials[0];
        return b < n ? specials[b] : b < 128 ? b : int(b) << 4; // a letter's own symbol, or one no key has
    }
    bool more() override {
        if (next + 2 > size) return false;
        runtime::keypress k;
        k.sym = symbol(data[next]);
        uint8_t mods = data[next + 1];
        k.shift = mods & 1;
        k.ctrl = mods & 2;
        k.alt = mods & 4;
        next += 2;
        size_t len = 0;
        if (next < size) {
            uint8_t lead = data[next];
            len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (mods & 8) len = 0; // a key that types nothing
            len = std::min(len, size - next);
        }
        k.text = std::string_view(reinterpret_cast<const char*>(data + next), len);
        next += len;
        runtime::event out[8];
        int count = runtime::translatekey(k, out, 8);
        if (count < 0 || count > 8) std::abort();
        events.insert(events.end(), out, out + count);
        return true;
    }
};

// The program, compiled once; written again before every run, since the
// font command "font default" writes into the program file.
const std::vector<uint8_t>& executable() {
    static const std::vector<uint8_t> exe = [] {
        fuzz::inworkfolder here;
        const std::string dir = fuzz::workfolder();
        fuzz::scratchfile source(dir + "/keys.bas");
        source.write(reinterpret_cast<const uint8_t*>(program), std::char_traits<char>::length(program));
        compiler::compilestate cs;
        cs.sourcefile = source.path;
        cs.ofile = dir + "/keysmade.EXE";
        cs.writemap = false;
        if (compiler::main(cs) != 0 || !cs.output.executablemade) {
            std::fprintf(stderr, "the program of the keys target does not compile\n");
            std::abort();
        }
        return fuzz::readwhole(cs.ofile);
    }();
    return exe;
}

int runwith(runtime::host& h, const std::string& path) {
    runtime::runstate rt{h};
    rt.files.rootfolder = fuzz::workfolder() + "/files";
    return runtime::runprogram(rt, path.c_str());
}

// The headless host itself, its stdin a pipe holding the input.
void runheadless(const std::string& path, const uint8_t* data, size_t size) {
    int input = fuzz::inputpipe(data, size);
    int keyboard = dup(0);
    dup2(input, 0);
    close(input);
    {
        std::unique_ptr<runtime::host> h = runtime::makeheadlesshost();
        runwith(*h, path);
    }
    dup2(keyboard, 0);
    close(keyboard);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::absolutepaths(argc, argv);
    // The headless transcript goes nowhere; the fuzzer reports on stderr.
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || dup2(null, 1) < 0) std::abort();
    close(null);
    executable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inworkfolder here;
    static fuzz::scratchfile exe(fuzz::workfolder() + "/keys.EXE");
    const std::vector<uint8_t>& image = executable();

    exe.write(image.data(), image.size());
    runheadless(exe.path, data, size);

    exe.write(image.data(), image.size());
    terminalinput tty(data, size);
    runwith(tty, exe.path);

    exe.write(image.data(), image.size());
    windowinput window(data, size);
    runwith(window, exe.path);
    return 0;
}
