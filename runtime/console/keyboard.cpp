// The key ring, its producers (one place for every host), INKEY$, the
// line editor behind INPUT and the INPUT items, and the decoder that turns
// a terminal's bytes into characters and special keys.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/opcodes.h"
#include "common/operands.h"
#include "common/walk.h"
#include "runtime/console/console.h"
#include "runtime/console/host.h"
#include "runtime/core/core.h"

namespace runtime {

namespace {

void kbput(consolerun& rt, uint8_t b) {
    consolestate& con = rt.console;
    con.kbbuf[size_t(con.kbinpos)] = b;
    con.kbinpos = (con.kbinpos + 1) % kbringsize;
    con.kbcount++;
}

uint8_t kbtake(consolestate& con) {
    uint8_t b = con.kbbuf[size_t(con.kboutpos)];
    con.kboutpos = (con.kboutpos + 1) % kbringsize;
    con.kbcount--;
    return b;
}

void tellroom(consolerun& rt) { rt.host.keyroom(kbmaxone - rt.console.kbcount); }

// Extended codes by key: plain, with Shift, with Control.
struct keycodes {
    uint8_t plain, shift, ctrl;
};
constexpr keycodes specialkeys[] = {
    {71, 71, 119}, // Home
    {72, 72, 72},  // Up
    {73, 73, 132}, // Page Up
    {75, 75, 115}, // Left
    {77, 77, 116}, // Right
    {79, 79, 117}, // End
    {80, 80, 80},  // Down
    {81, 81, 118}, // Page Down
    {82, 82, 82},  // Insert
    {83, 83, 83},  // Delete
};

} // namespace

// ---- producers

bool keychar(consolerun& rt, uint8_t c) {
    // A lone 0 in the ring is the first byte of a special key: a NUL
    // character there would make its reader take a second byte that is not
    // there. It is no key a program can read, so it is dropped.
    if (c == 0) return false;
    if (rt.console.kbcount >= kbmaxone) return false;
    kbput(rt, c);
    tellroom(rt);
    return true;
}

bool keyextended(consolerun& rt, uint8_t code) {
    if (rt.console.kbcount >= kbmaxtwo) return false; // a two-byte key is never split
    kbput(rt, 0);
    kbput(rt, code);
    tellroom(rt);
    return true;
}

int extendedcode(int key, int flags) {
    bool ctrl = flags & keyctrl;
    bool shift = (flags & keyshift) && !ctrl;
    if (key >= keyf1 && key <= keyf10) return key + 58 + (ctrl ? 35 : shift ? 25 : 0);
    if (key < keyhome || key > keydelete) return 0;
    const keycodes& k = specialkeys[key - keyhome];
    return ctrl ? k.ctrl : shift ? k.shift : k.plain;
}

bool keyevent(consolerun& rt, const event& ev) {
    if (ev.kind == evchar) {
        keychar(rt, uint8_t(ev.code)); // consumed even when the ring is full
        return true;
    }
    if (ev.kind != evkeydown) return false;
    if (ev.flags & keysynthetic) {
        if (ev.code != 0) keyextended(rt, uint8_t(ev.code));
        return true;
    }
    if (ev.flags & keysystem) // F10 is the only system key the program sees
        return ev.code == keyf10 && keyextended(rt, 68);
    int code = extendedcode(ev.code, ev.flags);
    return code != 0 && keyextended(rt, uint8_t(code));
}

void keycommand(consolerun& rt, int code) {
    if (code < 1000)
        keychar(rt, uint8_t(code));
    else if (code - 1000 != 0)
        keyextended(rt, uint8_t(code - 1000));
}

// ---- consumers

// INKEY$: no arguments. The next key without waiting: "" when there is none,
// one character, or code 0 and the extended code.
void rtfinkey(consolerun& rt, int, datum& out) {
    consolestate& con = rt.console;
    out.text.clear();
    if (con.kbcount == 0) return;
    uint8_t b = kbtake(con);
    out.text.push_back(char(b));
    if (b == 0 && con.kbcount > 0) out.text.push_back(char(kbtake(con)));
    tellroom(rt);
}

int bcheck(consolerun& rt, int theinput2) {
    return rt.buttonkey && rt.buttonkey(rt, theinput2) ? inbutton : theinput2;
}

int getonechar(consolerun& rt) {
    consolestate& con = rt.console;
    for (;;) {
        if (con.kbcount == 0) rt.host.flush(); // the prompt is out before the wait
        while (con.kbcount == 0)
            if (messagecheck(rt, keywaitms) > 0 || rt.core.done) throw runend{0}; // closed, or input ended
        uint8_t b = con.kbbuf[size_t(con.kboutpos)];
        int value = b != 0 ? int(int8_t(b)) : 1000 + con.kbbuf[size_t((con.kboutpos + 1) % kbringsize)];
        if (bcheck(rt, value) == inbutton) return 13; // the key stays for INKEY$
        kbtake(con);
        if (b == 0) kbtake(con);
        tellroom(rt);
        if (b != 0 || value == inleft || value == inright || value == indelete) return value;
        // any other special key is dropped
    }
}

namespace {

// Delete: the characters after the cursor move one place left, on the
// screen as in the field, and the screen cursor comes back.
void deletechar(consolerun& rt, std::string& field, int i) {
    int imax = int(field.size());
    field.erase(size_t(i), 1);
    for (size_t j = size_t(i); j < field.size(); ++j)
        cprint(rt, uint8_t(field[j]));
    cprint(rt, ' ');
    for (int k = 0; k < imax - i; ++k)
        cprint(rt, 29);
}

} // namespace

std::string rtinputstring(consolerun& rt, int stype) {
    consolestate& con = rt.console;
    std::string field; // its length is imax
    int i = 0;
    while (i < inputfieldmax) {
        int code = getonechar(rt);
        if (code == inleft) {
            if (i > 0) {
                i--;
                con.currentcol--;
                locate(rt);
            }
            continue;
        }
        if (code == inright) {
            if (i < int(field.size())) {
                i++;
                con.currentcol++;
                locate(rt);
                continue;
            }
            code = ' '; // at the end of the field Right types a blank
        }
        if (code == indelete) {
            if (i < int(field.size())) deletechar(rt, field, i);
            continue;
        }
        if (code < 0) code += 256; // characters 128 to 255 are entered too
        uint8_t c = uint8_t(code % 256);
        if (c != 13 && c != 8) cprint(rt, c); // the comma and the double quote are echoed too
        if (c == 13 || (c == ',' && stype != wholeline)) break;
        if (c == 8) {
            if (i == 0) continue;
            i--;
            con.currentcol--;
            locate(rt);
            if (i == int(field.size()) - 1) {
                field.pop_back();
                cprint(rt, ' ');
                con.currentcol--;
                locate(rt);
            } else {
                deletechar(rt, field, i); // inside the field: the character before the cursor goes
            }
            continue;
        }
        if (stype == stringfield && c == '"') continue; // shown, not stored
        if (i == int(field.size()))
            field.push_back(char(c));
        else
            field[size_t(i)] = char(c);
        i++;
    }
    return field;
}

// An INPUT item: E target. 210 ends the statement with a line feed, 237 is
// followed by more items; 211, LINE INPUT, reads the whole line into its
// string, commas and quotes included. Leaves runpoint after the target.
void procinput(consolerun& rt, int rtcmd) {
    using namespace common;
    evaluate(rt, rtcmd);
    uint32_t at = rt.core.runpoint;
    operandref r = nextref(rt);
    switch (r.type) {
    case otstringvar:
    case otstringarray: {
        std::string field = rtinputstring(rt, rtcmd == oplineinput ? wholeline : stringfield);
        if (rtcmd != opinputcomma) cprint(rt, 13);
        if (r.type == otstringvar)
            putstring(rt, r.number, field);
        else
            putastring(rt, pointtoarrayelement(rt, r.type, r.number), field);
        break;
    }
    case otfloatvar:
    case otfloatarray:
    case otintvar:
    case otintarray: {
        std::string field = rtinputstring(rt, numberfield);
        if (rtcmd == opinput) cprint(rt, 13);
        putdata(rt, r, float(scannumber(field))); // text that is no number stores 0
        break;
    }
    default: // reads nothing
        rt.core.runpoint = at;
        skipref(rt);
        break;
    }
}

namespace {

// The types of the n targets that follow, read without evaluating them.
struct targettypes : common::walkvisitor {
    std::vector<uint8_t> types;
    bool result = false;
    void exprresult() override { result = true; }
    void ref(size_t, common::operandref r) override {
        if (result) types.push_back(r.type);
        result = false;
    }
};

bool isstringtarget(uint8_t t) { return t == common::otstringvar || t == common::otstringarray; }

// One reply item of a classic INPUT: a quoted string, or the text up to
// the next comma without its outer blanks. False when the reply is malformed.
// The old books' programs take any unquoted text, also none.
bool replyitem(const std::string& line, size_t& p, std::string& item, bool& quoted, bool books) {
    item.clear();
    while (p < line.size() && line[p] == ' ')
        ++p;
    quoted = p < line.size() && line[p] == '"';
    if (quoted) {
        size_t close = line.find('"', p + 1);
        if (close == std::string::npos) return false;
        item = line.substr(p + 1, close - p - 1);
        p = close + 1;
        while (p < line.size() && line[p] == ' ')
            ++p;
        return p == line.size() || line[p] == ',';
    }
    size_t e = line.find(',', p);
    if (e == std::string::npos) e = line.size();
    item = line.substr(p, e - p);
    while (!item.empty() && item.back() == ' ')
        item.pop_back();
    p = e;
    if (books) return true;
    // An unquoted string holds letters, digits, blanks, + - and . only.
    if (item.empty()) return false;
    for (char c : item)
        if (!(std::isalnum(uint8_t(c)) || c == ' ' || c == '+' || c == '-' || c == '.')) return false;
    return true;
}

// A numeric reply: a whole numeric constant and nothing else, within the
// range of a single.
bool replynumber(const std::string& item, float& value) {
    if (item.empty()) return false;
    const char* s = item.c_str();
    char* end = nullptr;
    double d = strtod(s, &end);
    if (end == s || *end != 0) return false;
    for (char c : item)
        if (!(std::isdigit(uint8_t(c)) || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-'))
            return false;
    if (!(std::fabs(d) <= 3.4028234663852886e38)) return false;
    value = float(d);
    return true;
}

} // namespace

// INPUTLIST N: the prompt "? ", one reply line for every variable, items
// separated by commas. A reply with too few or too many items, or with
// text where a number belongs, is refused whole and asked for again, so
// nothing is assigned from it. Then the variables are assigned in order,
// each target's subscripts computed just before (INPUT I, A(I) uses the
// new I).
// INPUTPROMPT E, B, N is the same with the prompt E, which "? " follows
// when B is 1, shown again with each new try.
void procinputlist(consolerun& rt, int rtcmd) {
    corestate& c = rt.core;
    std::string prompt = "? ";
    if (rtcmd == common::opinputprompt) {
        stringexpression(rt, rtcmd, prompt);
        if (nextbyte(rt) == 1) prompt += "? ";
    }
    int n = nextbyte(rt);
    uint32_t first = c.runpoint;
    targettypes t;
    common::codecursor cur{c.runtime.data(), c.runtime.size(), first};
    for (int k = 0; k < n && !cur.overrun; ++k)
        common::walkexpression(cur, t);
    if (int(t.types.size()) != n) displayrterror(rt, errbadreference);
    std::vector<std::string> items;
    std::vector<float> numbers;
    for (;;) {
        printstring(rt, prompt);
        std::string line = rtinputstring(rt, wholeline);
        cprint(rt, 13);
        items.clear();
        numbers.clear();
        size_t p = 0;
        bool ok = true;
        for (int k = 0; k < n && ok; ++k) {
            if (k > 0) {
                if (p >= line.size() || line[p] != ',') {
                    ok = false;
                    break;
                }
                ++p;
            }
            std::string item;
            bool quoted = false;
            ok = replyitem(line, p, item, quoted, c.books);
            float v = 0;
            // An empty item is 0 there, but an empty line is no reply for two.
            bool none = c.books && item.empty() && !quoted && (n == 1 || !line.empty());
            if (ok && !none && !isstringtarget(t.types[size_t(k)])) ok = !quoted && replynumber(item, v);
            items.push_back(item);
            numbers.push_back(v);
        }
        if (ok && p == line.size()) break;
        printstring(rt, c.books ? "?Redo from start" : "? Reply not valid, type the whole reply again");
        docrlf(rt);
    }
    c.runpoint = first;
    for (int k = 0; k < n; ++k) {
        evaluate(rt, rtcmd);
        common::operandref r = nextref(rt);
        if (r.type == common::otstringvar)
            putstring(rt, r.number, items[size_t(k)]);
        else if (r.type == common::otstringarray)
            putastring(rt, pointtoarrayelement(rt, r.type, r.number), items[size_t(k)]);
        else if (!c.books)
            putdata(rt, r, numbers[size_t(k)]);
        else if (!putclassicdata(rt, r, numbers[size_t(k)]))
            displayrterror(rt, 2003);
    }
}

// ---- the terminal decoder

namespace {

int emitchar(decodedkey* out, uint8_t c) {
    out[0] = {evchar, c, 0};
    return 1;
}

// The pending sequence as plain characters.
int emitsequence(keydecoder& d, decodedkey* out) {
    int n = 0;
    for (int i = 0; i < d.len; ++i)
        n += emitchar(out + n, d.seq[size_t(i)]);
    d.len = 0;
    return n;
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Control).
int modifierflags(int m) {
    if (m < 2) return 0;
    int bits = m - 1;
    return ((bits & 1) ? keyshift : 0) | ((bits & 4) ? keyctrl : 0);
}

// One more digit of a sequence's number parameter. A parameter stops
// growing at 99999, far beyond every key and cell number, so a flood of
// digits cannot overflow it.
int paramdigit(int value, uint8_t digit) { return std::min(value * 10 + (digit - '0'), 99999); }

// The key named by ESC, introducer, parameters and final byte; keynone when unknown.
int sequencekey(const keydecoder& d, uint8_t final, int& flags) {
    uint8_t intro = d.seq[1];
    int params[2] = {0, 0};
    int count = 0;
    for (int i = 2; i < d.len; ++i) {
        uint8_t c = d.seq[size_t(i)];
        if (c >= '0' && c <= '9') {
            if (count == 0) count = 1;
            params[count - 1] = paramdigit(params[count - 1], c);
        } else if (c == ';' && count == 1) {
            count = 2;
        } else {
            return keynone;
        }
    }
    flags = 0;
    if (final == '~') {
        if (intro != '[' || count < 1) return keynone;
        if (count == 2) flags = modifierflags(params[1]);
        switch (params[0]) {
        case 1:
        case 7: return keyhome;
        case 2: return keyinsert;
        case 3: return keydelete;
        case 4:
        case 8: return keyend;
        case 5: return keypageup;
        case 6: return keypagedown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return keyf1 + params[0] - 11;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return keyf1 + params[0] - 12;
        default: return keynone;
        }
    }
    // ESC [ A, ESC [ 1 ; m A, ESC O A, ESC O m A
    if (intro == '[') {
        if (count == 2 && params[0] == 1)
            flags = modifierflags(params[1]);
        else if (count != 0)
            return keynone;
    } else if (count == 1) {
        flags = modifierflags(params[0]);
    } else if (count != 0) {
        return keynone;
    }
    switch (final) {
    case 'A': return keyup;
    case 'B': return keydown;
    case 'C': return keyright;
    case 'D': return keyleft;
    case 'H': return keyhome;
    case 'F': return keyend;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        // F1..F4: ESC O P .. S, or the modified form ESC [ 1 ; m P
        if (intro == 'O' || count == 2) return keyf1 + (final - 'P');
        return keynone;
    default: return keynone;
    }
}

// ESC [ < b ; col ; row M or m, the parameters from seq[3] on: b is the
// button (0 left, 1 middle, 2 right, 3 none), plus 32 for a move, 64 for
// the wheel; 4, 8 and 16 are the Shift, Alt and Control keys. Returns how
// many events (0 for the wheel or a malformed report).
int mousereport(const keydecoder& d, uint8_t final, decodedkey* out) {
    int params[3] = {0, 0, 0};
    int count = 1;
    bool digits = false;
    for (int i = 3; i < d.len; ++i) {
        uint8_t c = d.seq[size_t(i)];
        if (c >= '0' && c <= '9') {
            if (params[count - 1] > 99999) return 0; // no terminal is that large; nor may the number overflow
            params[count - 1] = params[count - 1] * 10 + (c - '0');
            digits = true;
        } else if (c == ';' && count < 3 && digits) {
            ++count;
            digits = false;
        } else {
            return 0;
        }
    }
    if (count != 3 || !digits || params[1] < 1 || params[2] < 1) return 0;
    int b = params[0];
    if (b & 64) return 0;
    static constexpr int bits[4] = {mouseleft, mousemiddle, mouseright, 0};
    int bit = bits[b & 3];
    int kind = (b & 32) ? evmousemove : final == 'M' ? evmousedown : evmouseup;
    if (kind != evmousemove && bit == 0) return 0;
    out[0] = {kind, bit, 0, params[2], params[1]};
    return 1;
}

// The text of an application program command, ended: the window command it
// names, or nothing.
int commandkey(const keydecoder& d, decodedkey* out) {
    if (d.commandlong) return 0;
    const std::string& t = d.command;
    if (t == "font smaller") {
        out[0] = {evsyscommand, cmdsmallerfont, 0};
        return 1;
    }
    if (t == "font larger") {
        out[0] = {evsyscommand, cmdlargerfont, 0};
        return 1;
    }
    if (t == "font default") {
        out[0] = {evsyscommand, cmdsavefont, 0};
        return 1;
    }
    if (t.compare(0, 5, "menu ") != 0 || t.size() == 5) return 0;
    char* end = nullptr;
    long code = std::strtol(t.c_str() + 5, &end, 10);
    if (*end != 0 || t[5] == ' ' || code < -32768 || code > 32767) return 0;
    out[0] = {evcommand, int(code), 0};
    return 1;
}

// One byte of an application program command: ESC \ ends it; ESC followed
// by anything else cuts it off, and that ESC starts a sequence of its own.
int commandbyte(keydecoder& d, uint8_t byte, decodedkey* out) {
    if (d.commandesc) {
        d.commandesc = false;
        d.incommand = false;
        if (byte == '\\') return commandkey(d, out);
        d.seq[0] = 27;
        d.len = 1;
        return decodebyte(d, byte, out);
    }
    if (byte == 27)
        d.commandesc = true;
    else if (d.command.size() < maxcommandtext)
        d.command.push_back(char(byte));
    else
        d.commandlong = true;
    return 0;
}

} // namespace

int decodebyte(keydecoder& d, uint8_t byte, decodedkey* out) {
    if (d.incommand) return commandbyte(d, byte, out);
    if (d.len == 0) {
        if (byte == 27) {
            d.seq[0] = byte;
            d.len = 1;
            d.aftercr = false;
            return 0;
        }
        bool aftercr = d.aftercr;
        d.aftercr = byte == '\r';
        if (byte == '\n' && aftercr) return 0; // "\r\n" is one Enter
        return emitchar(out, byte == '\n' || byte == '\r' ? 13 : byte);
    }
    if (d.len == 1) {
        if (byte == '[' || byte == 'O') {
            d.seq[1] = byte;
            d.len = 2;
            return 0;
        }
        if (byte == '_') {
            d.len = 0;
            d.incommand = true;
            d.commandesc = d.commandlong = false;
            d.command.clear();
            return 0;
        }
        // ESC followed by anything else is the Escape character itself.
        d.len = 0;
        int n = emitchar(out, 27);
        return n + decodebyte(d, byte, out + n);
    }
    if (byte >= 0x30 && byte <= 0x3F && d.len < int(d.seq.size())) { // parameters
        d.seq[size_t(d.len++)] = byte;
        return 0;
    }
    if (byte >= 0x40 && byte <= 0x7E) { // the final byte
        if (d.len >= 3 && d.seq[1] == '[' && d.seq[2] == '<' && (byte == 'M' || byte == 'm')) {
            int n = mousereport(d, byte, out);
            d.len = 0;
            return n;
        }
        int flags = 0;
        int key = sequencekey(d, byte, flags);
        if (key != keynone) {
            d.len = 0;
            out[0] = {evkeydown, key, flags};
            return 1;
        }
        int n = emitsequence(d, out);
        return n + emitchar(out + n, byte);
    }
    int n = emitsequence(d, out); // not a sequence after all
    return n + decodebyte(d, byte, out + n);
}

int decodeflush(keydecoder& d, decodedkey* out) {
    d.incommand = false;
    return emitsequence(d, out);
}

} // namespace runtime
