// The terminal's modes, its cells drawn with ANSI escape sequences and the
// characters of the PC's code page as UTF-8, and its bytes read and decoded.
#include "runtime/shell/terminalio.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/shell/cp437.h"

namespace runtime {

namespace {

// The ANSI colour of each of the 16 colour numbers (ANSI counts red before blue).
constexpr std::array<int, 8> ansicolor = {0, 4, 2, 6, 1, 5, 3, 7};

} // namespace

terminalio::terminalio() {
    const char* ct = std::getenv("COLORTERM");
    truecolor = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
}

// Raw mode, the alternate screen, no wrap at the right edge (the last cell
// is written without scrolling), the cursor hidden until the caret is
// placed and then a steady block, the mouse reported in SGR form.
bool terminalio::enter() {
    termios mode = saved;
    // Every key reaches the program as it is typed: no echo, no line
    // editing, no signals from Ctrl+C, Ctrl+\ or Ctrl+Z, no flow control.
    mode.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    mode.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    mode.c_cflag |= CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    // TCSANOW keeps keys typed before the program started.
    if (tcsetattr(in, TCSANOW, &mode) != 0) return false;
    outbuf += "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[2 q\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
    cursorvisible = false;
    return true;
}

void terminalio::leave() {
    outbuf += "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l";
    send();
    tcsetattr(in, TCSADRAIN, &saved);
}

void terminalio::querysize() {
    winsize ws{};
    if (ioctl(out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    }
}

void terminalio::writeall(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(out, s.data() + done, s.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{out, POLLOUT, 0};
            poll(&p, 1, sleepms);
        } else {
            gone = true;
            return;
        }
    }
}

void terminalio::send() {
    if (outbuf.empty()) return;
    writeall(outbuf);
    outbuf.clear();
}

void terminalio::moveto(int row, int col) {
    if (row == atrow && col == atcol) return;
    char b[32];
    std::snprintf(b, sizeof b, "\x1b[%d;%dH", row, col);
    outbuf += b;
    atrow = row;
    atcol = col;
}

void terminalio::colorcode(int n, bool back) {
    if (n < 0 || n > 15) n = 15; // a number outside the 16 colours shows as white
    char b[32];
    if (truecolor) {
        const rgb& c = palette[size_t(n)];
        std::snprintf(b, sizeof b, "%d;2;%d;%d;%d", back ? 48 : 38, c.red, c.green, c.blue);
    } else {
        int base = n < 8 ? (back ? 40 : 30) : (back ? 100 : 90);
        std::snprintf(b, sizeof b, "%d", base + ansicolor[size_t(n & 7)]);
    }
    outbuf += b;
}

void terminalio::setcolors(uint8_t fore, uint8_t back) {
    if (fore == curfore && back == curback) return;
    if (fore == defaultcolor || back == defaultcolor) {
        outbuf += "\x1b[0m";
    } else {
        outbuf += "\x1b[";
        colorcode(fore, false);
        outbuf += ';';
        colorcode(back, true);
        outbuf += 'm';
    }
    curfore = fore;
    curback = back;
}

void terminalio::put(int row, int col, uicell c) {
    if (row < 1 || row > rows || col < 1 || col > cols) return; // never past the edge
    moveto(row, col);
    setcolors(c.fore, c.back);
    appendutf8(outbuf, c.glyph);
    shown[size_t((row - 1) * cols + (col - 1))] = c;
    atcol = col < cols ? col + 1 : -1; // at the last column the cursor stays put
    if (atcol < 0) atrow = -1;
}

void terminalio::puttext(int row, int col, const std::string& text, uint8_t fore, uint8_t back) {
    for (unsigned char ch : text)
        put(row, col++, uicell{uint16_t(ch), fore, back});
}

void terminalio::putblock(const cellblock& b) {
    for (int r = 0; r < b.height(); ++r)
        for (int c = 0; c < b.width; ++c)
            put(b.top + r, b.left + c, b.at(r, c));
}

void terminalio::hidecursor() {
    if (cursorvisible) outbuf += "\x1b[?25l";
    cursorvisible = false;
}

void terminalio::clear() {
    outbuf += "\x1b[0m\x1b[2J";
    curfore = curback = defaultcolor;
    atrow = atcol = -1;
    shown.assign(size_t(rows) * size_t(cols), blankcell);
}

void terminalio::scroll(int top, int bottom, int k) {
    setcolors(defaultcolor, defaultcolor);
    char b[48];
    std::snprintf(b, sizeof b, "\x1b[%d;%dr\x1b[%dS\x1b[r", top, bottom, k);
    outbuf += b;
    atrow = atcol = -1; // setting the margins homes the cursor
    auto rowat = [&](int r) { return shown.begin() + (r - 1) * cols; };
    std::copy(rowat(top + k), rowat(bottom + 1), rowat(top));
    std::fill(rowat(bottom - k + 1), rowat(bottom + 1), blankcell);
}

int readutf8(utf8reader& r, uint8_t byte) {
    if (r.need > 0) {
        if ((byte & 0xC0) == 0x80) {
            r.code = (r.code << 6) | (byte & 0x3F);
            if (--r.need > 0) return -1;
            return common::cp437code(r.code) > 0 ? common::cp437code(r.code) : -1;
        }
        r.need = 0; // cut short: the character is dropped, this byte starts afresh
    }
    if (byte < 0x80) return byte;
    if (byte >= 0xC2 && byte <= 0xDF) {
        r.code = byte & 0x1F;
        r.need = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        r.code = byte & 0x0F;
        r.need = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        r.code = byte & 0x07;
        r.need = 3;
    }
    return -1;
}

void terminalio::readinput(int timeout) {
    for (;;) {
        pollfd p{in, POLLIN, 0};
        int ready = poll(&p, 1, timeout);
        if (ready < 0) return; // a signal: the caller looks at it
        decodedkey k[maxdecoded];
        if (ready == 0) {
            if (decodepending(decoder)) {
                int n = decodeflush(decoder, k);
                raw.insert(raw.end(), k, k + n);
            }
            return;
        }
        if (!(p.revents & POLLIN)) { // hung up
            gone = true;
            return;
        }
        uint8_t buf[256];
        ssize_t got = ::read(in, buf, sizeof buf);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (got <= 0) { // end of input or a hang-up
            gone = true;
            return;
        }
        for (ssize_t i = 0; i < got; ++i) {
            int c = readutf8(utf8, buf[i]);
            if (c < 0) continue;
            int n = decodebyte(decoder, uint8_t(c), k);
            for (int j = 0; j < n; ++j) {
                if (k[j].kind == evchar && k[j].code == 27 && j + 1 < n && k[j + 1].kind == evchar &&
                    std::isalnum(k[j + 1].code)) {
                    raw.push_back({evchar, k[j + 1].code, keyalt});
                    ++j;
                } else {
                    raw.push_back(k[j]);
                }
            }
        }
        if (!decodepending(decoder)) return;
        timeout = escapewaitms;
    }
}

} // namespace runtime
