// What a key press in the program's window means to the program: one of
// the window's font commands, a special key for the key ring's producers,
// or the characters it types in code page 437. Display-free, so the rules
// are tested without a window; the windowed host feeds it what its window
// system reports.
#include "common/codepage.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

// The key symbols used here (the X11 numbering, which FLTK's key numbers follow).
enum : int {
    symf1 = 0xFFBE, // F1..F12 follow one by one
    symhome = 0xFF50,
    symleft = 0xFF51,
    symup = 0xFF52,
    symright = 0xFF53,
    symdown = 0xFF54,
    sympageup = 0xFF55,
    sympagedown = 0xFF56,
    symend = 0xFF57,
    syminsert = 0xFF63,
    symdelete = 0xFFFF,
    symkpadd = 0xFFAB,
    symkpsubtract = 0xFFAD,
    symkp0 = 0xFFB0,
};

int specialkey(int sym) {
    if (sym >= symf1 && sym < symf1 + 10) return keyf1 + (sym - symf1);
    switch (sym) {
    case symhome: return keyhome;
    case symup: return keyup;
    case sympageup: return keypageup;
    case symleft: return keyleft;
    case symright: return keyright;
    case symend: return keyend;
    case symdown: return keydown;
    case sympagedown: return keypagedown;
    case syminsert: return keyinsert;
    case symdelete: return keydelete;
    default: return keynone;
    }
}

// Ctrl+minus, Ctrl+plus (or equals, the plus key unshifted) and Ctrl+0,
// on the main keys or the keypad.
int fontcommand(int sym) {
    switch (sym) {
    case '-':
    case '_':
    case symkpsubtract: return cmdsmallerfont;
    case '+':
    case '=':
    case symkpadd: return cmdlargerfont;
    case '0':
    case ')':
    case symkp0: return cmdsavefont;
    default: return 0;
    }
}

// Decodes one UTF-8 character; 0xFFFD for a malformed one.
uint32_t nextutf8(std::string_view s, size_t& i) {
    uint8_t b = uint8_t(s[i++]);
    int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) return 0xFFFD;
    uint32_t u = more == 0 ? b : b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        u = u << 6 | (uint8_t(s[i++]) & 0x3F);
    }
    return u;
}

} // namespace

int translatekey(const keypress& k, event* out, int max) {
    if (max <= 0) return 0;
    event ev;
    if (k.ctrl && !k.alt) {
        if (int cmd = fontcommand(k.sym)) {
            ev.kind = evsyscommand;
            ev.code = cmd;
            out[0] = ev;
            return 1;
        }
    }
    int key = specialkey(k.sym);
    // F10 comes as a system key whatever the Shift and Control keys, and so
    // does every key pressed with Alt; of those only F10 reaches the program.
    if (key == keyf10 || k.alt) {
        if (key != keyf10) return 0;
        ev.kind = evkeydown;
        ev.code = keyf10;
        ev.flags = keysystem;
        out[0] = ev;
        return 1;
    }
    if (key != keynone) {
        ev.kind = evkeydown;
        ev.code = key;
        ev.flags = (k.shift ? keyshift : 0) | (k.ctrl ? keyctrl : 0);
        out[0] = ev;
        return 1;
    }
    int n = 0;
    for (size_t i = 0; i < k.text.size() && n < max;) {
        int c = common::cp437code(nextutf8(k.text, i));
        if (c <= 0) continue; // no such character on a PC
        ev.kind = evchar;
        ev.code = c;
        out[n++] = ev;
    }
    return n;
}

} // namespace runtime
