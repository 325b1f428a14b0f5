// The headless host: stdout is a transcript of what the program writes on
// the screen, keys, the mouse and the window's commands come from stdin (end
// of input counts as a close), and the final screen goes to the file named
// by WTW_SCREENDUMP. Buttons and the menu bar exist as the run time's state:
// a click on a button or a menu choice read from stdin is decided here from
// that state, as a window would decide it.
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

// The transcript is written out when the program waits for a key, shows a
// message or ends, and at every line end when stdout is a terminal, so
// whoever watches it sees lines as they happen. Into anything else (a file,
// a pipe, a socket, /dev/null) it is written when this much has gathered,
// and at a poll of the host once this long has passed since it was last
// written, so output still arrives soon without a write for every line.
constexpr size_t flushsize = 32768;
constexpr long flushnanoseconds = 20'000'000;

// SIGTERM, SIGINT, SIGHUP and SIGQUIT end the run as closing the window
// does: the handler only notes the signal in this flag (all it may safely
// do), and the next poll of the host hands the program a close, so the run
// ends on its own path with its files closed and complete, and exit code 0.
// The flag is the headless host's one mutable global, for that reason.
volatile sig_atomic_t endsignal = 0;
constexpr std::array<int, 4> endsignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
void noteendsignal(int) { endsignal = 1; }

// The transcript not yet written, in a block kept from one write to the
// next; it grows (doubling) until it holds what gathers between writes.
// Its own append, not std::string's: that costs about 2 % more
// instructions on a run that prints line after line.
struct transcript {
    std::vector<char> text;
    size_t used = 0;
    bool empty() const { return used == 0; }
    size_t size() const { return used; }
    void append(const char* p, size_t n) {
        if (n == 0) return; // an empty text may have no address
        if (n > text.size() - used) text.resize(std::max({size_t(256), 2 * text.size(), used + n}));
        std::memcpy(text.data() + used, p, n);
        used += n;
    }
    void push_back(char c) { append(&c, 1); }
};

long long nanosecondsnow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return (long long)ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

struct headlesshost final : host {
    transcript out;
    std::string screendump;
    keydecoder decoder;
    std::deque<decodedkey> keys; // decoded, not yet handed out
    int room = kbmaxone;         // bytes the key ring can take
    bool inputended = false;
    int quietpolls = 0; // polls without waiting since stdin was last looked at
    long long flushedat = nanosecondsnow();
    bool everyline = true; // write the transcript at every line end
    screenview screen;     // from openwindow
    windowlayout layout;   // from openwindow
    cellsize cell{8, 16};
    std::array<buttonlayout, maxbuttons> buttons{}; // as the run time last set them
    menulayout menu;
    pointerrouting pointer; // the mouse between the buttons and the text area

    std::array<struct sigaction, endsignals.size()> savedactions{};

    headlesshost() {
        if (const char* p = std::getenv("WTW_SCREENDUMP")) screendump = p;
        everyline = isatty(STDOUT_FILENO) == 1;
        struct sigaction sa {};
        sa.sa_handler = noteendsignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0; // no restart: a signal ends a wait in poll at once
        // A signal ignored when the run began stays ignored (nohup, a
        // background job of a shell): whoever started it asked for that.
        for (size_t i = 0; i < endsignals.size(); ++i)
            if (sigaction(endsignals[i], nullptr, &savedactions[i]) == 0 &&
                savedactions[i].sa_handler != SIG_IGN)
                sigaction(endsignals[i], &sa, nullptr);
    }
    ~headlesshost() override {
        flush();
        for (size_t i = 0; i < endsignals.size(); ++i)
            sigaction(endsignals[i], &savedactions[i], nullptr);
    }

    // Keeps the view of the screen for the dump at the end; the cell size
    // is the image's, or 8 x 16 when the image leaves it to the host.
    cellsize openwindow(const windowlayout& l, const screenview& s) override {
        screen = s;
        layout = l;
        layout.caption = "";
        cell = l.charxsize > 0 && l.charysize > 0 ? cellsize{l.charxsize, l.charysize} : cellsize{8, 16};
        return cell;
    }

    // The bytes of the key ring a decoded input needs free before it is
    // handed out: a special key and a command (a code from 1000 on is two
    // bytes) two, a character one, a press on a hot zone two (it is a
    // click), any other mouse report none.
    int roomfor(const decodedkey& k) const {
        switch (k.kind) {
        case evchar: return 1;
        case evmousedown:
            return k.code == mouseleft && buttonat(buttons, k.col - 1, k.row - 1, buttonhotzone) >= 0 ? 2 : 0;
        case evmouseup:
        case evmousemove:
        case evsyscommand: return 0;
        default: return 2;
        }
    }

    // Turns a decoded input into the event the program gets; false when it
    // gives none. The pointer is at the centre of the cell. As on a window, a
    // button control takes the presses, releases and moves over it for
    // itself: a press and release of the left button on the same button is
    // a click on it, and the program sees none of them as the mouse (but a
    // release of a press that went to the text area is the text area's).
    bool translate(const decodedkey& k, event& ev) {
        ev = event{};
        ev.kind = uint8_t(k.kind);
        ev.code = k.code;
        ev.flags = k.flags;
        switch (k.kind) {
        case evcommand: return menuchoice(menu, k.code) != nullptr;
        case evmousedown:
        case evmouseup:
        case evmousemove: break;
        default: return true;
        }
        int col = k.col - 1, row = k.row - 1; // in the text window, from 0
        int slot = -1;
        switch (routepointer(pointer, buttons, k.kind, k.code, col, row, slot)) {
        case routenone: return false;
        case routeclick:
            ev = event{};
            ev.kind = evcommand;
            ev.code = buttons[size_t(slot)].kbchar;
            return true;
        default: break;
        }
        ev.x = col * cell.width + cell.width / 2;
        ev.y = row * cell.height + cell.height / 2;
        ev.col = col + layout.leftcol;
        ev.row = row + layout.toprow;
        return true;
    }
    // stdin is the keyboard. It is read only while the key ring has room
    // for a special key, so no byte of a piped input is dropped. Without a
    // wait it is read only when a byte is ready; while the program waits
    // for a key, for at most waitms. When input has ended and the program
    // waits for a key, the run ends as if the window were closed.
    bool nextevent(event& ev, int waitms) override {
        if (endsignal) return closeevent(ev);
        bool wait = waitms > 0;
        if (wait) flush();
        // Without a wait stdin is looked at only on every 16th poll: it
        // costs a system call.
        if (!wait && keys.empty() && ++quietpolls < 16) return false;
        quietpolls = 0;
        if (!wait && !out.empty() && nanosecondsnow() - flushedat >= flushnanoseconds) flush();
        while (keys.empty() && !inputended && room >= 2) {
#ifdef __EMSCRIPTEN__
            // Under node the input is a file: always ready (node's file
            // system cannot poll it).
            int ready = 1;
#else
            pollfd p{0, POLLIN, 0};
            int ready = poll(&p, 1, wait ? waitms : 0);
#endif
            if (ready < 0 && errno == EINTR) {
                if (endsignal) return closeevent(ev);
                continue;
            }
            if (ready == 0) break; // nothing within the time limit
            uint8_t b = 0;
            ssize_t n = read(0, &b, 1);
            decodedkey k[maxdecoded];
            int count;
            if (n == 1) {
                count = decodebyte(decoder, b, k);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                inputended = true;
                count = decodeflush(decoder, k);
            }
            keys.insert(keys.end(), k, k + count);
            if (!wait) break;
        }
        ev = event{};
        while (!keys.empty() && room >= roomfor(keys.front())) {
            decodedkey k = keys.front();
            keys.pop_front();
            if (translate(k, ev)) return true;
        }
        ev = event{};
        if (wait && keys.empty() && inputended) return closeevent(ev);
        return false;
    }
    static bool closeevent(event& ev) {
        ev = event{};
        ev.kind = evclose;
        return true;
    }
    void keyroom(int bytes) override { room = bytes; }
    void drawcells(int, int, const uint8_t*, uint16_t, int) override {}
    void scrollup(int, int, int, int) override {}
    void caret(int, int, bool) override {}
    void beep() override {}
    void messagebox(const char* caption, const char* text) override {
        flush();
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
    void setbutton(int slot, const buttonlayout* b) override {
        buttons[size_t(slot)] = b ? *b : buttonlayout{};
        if (slot == pointer.pressed) pointer.pressed = -1;
    }
    void setmenu(const menulayout& m) override { menu = m; }
    bool mousepresent() override { return true; }
    void wrote(uint8_t c) override { appendshown(c); }
    void appendshown(uint8_t c) {
        std::string shown;
        appendcp437(shown, c);
        out.append(shown.data(), shown.size());
    }
    void wrotetext(const uint8_t* text, size_t n) override {
        // Runs of printable ASCII go in one piece. The text holds no code
        // below 32 (those act, and reach the transcript through wrote), so
        // only 127 and the codes above it are looked for.
        size_t i = 0;
        while (i < n) {
            size_t j = i;
            while (j < n && text[j] < 127)
                ++j;
            assert(std::none_of(text + i, text + j, [](uint8_t c) { return c < 32; }));
            out.append(reinterpret_cast<const char*>(text + i), j - i);
            if (j < n) appendshown(text[j++]);
            i = j;
        }
    }
    void wroteascii(const uint8_t* text, size_t n) override {
        out.append(reinterpret_cast<const char*>(text), n);
    }
    void linefeed() override {
        out.push_back('\n');
        if (everyline || out.size() >= flushsize) flush();
    }
    void flush() override {
        if (!out.empty()) std::fwrite(out.text.data(), 1, out.used, stdout);
        out.used = 0;
        std::fflush(stdout);
        flushedat = nanosecondsnow();
    }
    void endofrun() override {
        flush();
        writescreendump(screendump, screen);
    }
};

} // namespace

std::unique_ptr<host> makeheadlesshost() { return std::make_unique<headlesshost>(); }

} // namespace runtime
