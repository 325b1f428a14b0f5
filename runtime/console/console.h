// The text screen, printing, the keyboard ring and the built-in string,
// numeric and time functions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/core.h"

namespace runtime {

struct consolerun;
struct event;
struct outputdest;

constexpr int screenrows = 25;
constexpr int screencols = 80;
constexpr int kbringsize = 20;
constexpr int kbmaxone = 19;                 // a one-byte key is stored only below this count
constexpr int kbmaxtwo = 18;                 // a two-byte key only below this one
constexpr int inputfieldmax = 256;           // characters of one INPUT field
constexpr uint32_t palettebase = 0x01000000; // colour reference: 2^24 + colour number

// Rows and columns are counted from 1; row 0 and column 0 are unused.
// The rows are kept in any order: a grid row names the row of storage that
// holds it, so a scroll of the full width moves the names, not the cells.
template <typename cell> class cellgrid {
  public:
    using cellrow = std::array<cell, screencols + 1>;
    // A grid of one value in every cell (the screen starts blank, 7 on 0).
    constexpr explicit cellgrid(cell v) {
        for (size_t r = 0; r < rows.size(); ++r) {
            rows[r].fill(v);
            order[r] = uint8_t(r);
        }
    }
    cellrow& operator[](size_t r) { return rows[order[r]]; }
    const cellrow& operator[](size_t r) const { return rows[order[r]]; }
    // Rows top + 1 to bottom move up by one and row top's storage becomes
    // row bottom (its cells still to be blanked). Column 0, which nothing
    // shows, moves with its row.
    void scrollrows(size_t top, size_t bottom) {
        uint8_t freed = order[top];
        std::memmove(&order[top], &order[top + 1], bottom - top);
        order[bottom] = freed;
    }
    friend bool operator==(const cellgrid& a, const cellgrid& b) {
        for (size_t r = 0; r < a.rows.size(); ++r)
            if (a[r] != b[r]) return false;
        return true;
    }

  private:
    std::array<cellrow, screenrows + 1> rows{};
    std::array<uint8_t, screenrows + 1> order{};
};
using textgrid = cellgrid<uint8_t>;
using colorgrid = cellgrid<uint16_t>;

// The 16 colours: colour number to red, green, blue.
struct rgb {
    uint8_t red, green, blue;
};
inline constexpr std::array<rgb, 16> palette = {{
    {0, 0, 0},
    {0, 0, 0xC0},
    {0, 0xC0, 0},
    {0, 0xC0, 0xC0},
    {0xC0, 0, 0},
    {0xC0, 0, 0xC0},
    {0xC0, 0xC0, 0},
    {0xC0, 0xC0, 0xC0},
    {0x60, 0x60, 0x60},
    {0, 0, 0xFF},
    {0, 0xFF, 0},
    {0, 0xFF, 0xFF},
    {0xFF, 0, 0},
    {0xFF, 0, 0xFF},
    {0xFF, 0xFF, 0},
    {0xFF, 0xFF, 0xFF},
}};

// Names of the special keys a host reports with a real key-down.
enum keyname : int {
    keynone = 0,
    keyf1 = 1, // F1 .. F10 are 1 .. 10
    keyf10 = 10,
    keyhome = 11,
    keyup = 12,
    keypageup = 13,
    keyleft = 14,
    keyright = 15,
    keyend = 16,
    keydown = 17,
    keypagedown = 18,
    keyinsert = 19,
    keydelete = 20,
};
// Flags of a key-down event.
constexpr int keyshift = 1;     // Shift is down
constexpr int keyctrl = 2;      // Control is down
constexpr int keysystem = 4;    // reported as a system key (F10)
constexpr int keysynthetic = 8; // a button's or menu item's extended code: event.code is that code

// Input codes of the line editor for the three editing keys.
constexpr int inleft = 1075;
constexpr int inright = 1077;
constexpr int indelete = 1083;
constexpr int inbutton = 9999; // bcheck: a button carries this key

// ---------------------------------------------------------------- using.cpp
// PRINT USING (opcodes 226, 227, 230). The format buffer holds the format,
// the end mark 10 and a zero byte; usingp is where the next field or
// literal text starts. A format longer than usingmaxformat is cut.
constexpr int usingsize = 256;
constexpr int usingmaxformat = usingsize - 2;
constexpr uint8_t usingendmark = 10;
struct usingstate {
    std::array<uint8_t, usingsize> usingbuf{usingendmark}; // the format
    int16_t usingp = 0;
    int usingfile = 0; // PRINT # USING: the file number written to; 0 the screen
    // The format of a classic program and the position in it (classicusing).
    std::string classicformat;
    size_t classicp = 0;
};
// One field: w positions ('#' and '.'), d decimals, k commas, its characters.
struct usingfield {
    int w = 0;
    int d = 0;
    int k = 0;
    std::string formatstring;
};
// Empties the format (loader, and a format that is not a string).
void clearusing(usingstate& u);
// Takes a new format; literal receives the text before its first field.
void setusing(usingstate& u, std::string_view format, std::string& literal);
// The field at usingp (empty at the end mark or any other character).
usingfield readusingfield(const usingstate& u);
// Moves past the field; literal receives the text up to the next field.
void nextusingliteral(usingstate& u, const usingfield& f, std::string& literal);
// The characters printuinteger prints for one number in its field.
// "%f" of x into buf (64 bytes at least) without snprintf; returns its
// length, or 0 for a value of 2^31 or more, an infinity or NaN.
size_t formatfixed6(float x, char* buf);
std::string formatusing(float rtresult, int l, int d, int commacount, std::string_view formatstring);
// PRINT USING of a classic program, its fields written as the old books'
// listings meant them: ! & \  \ for strings; # . , ** $$ **$ ^^^^ and a
// leading or trailing + or - for numbers; _ takes the next character as
// text. The text up to the field at classicp (none past the end of the
// format): usingp is left on the field or at the end.
std::string classicliteral(usingstate& u);
// The item's text in the field at classicp, which is then passed; a format
// used up starts again from its beginning, its text before the first field
// written into `lead`. Returns 0, or the error: a format with no field at
// all (1044), an item of the other kind than its field (1045).
int classicitem(usingstate& u, const datum& item, bool isstring, std::string& lead, std::string& out);
// The text of number v in a numeric field (exposed for tests): the field's
// characters as written.
std::string classicnumber(float v, std::string_view field);
// Prints a number in its field (formatusing's text) to the current destination.
void printuinteger(consolerun& rt, float rtresult, int l, int d, int commacount,
                   std::string_view formatstring);

// Closes the printer: the file, or the pipe to the printer command, which
// is then waited for (pid is the command's process, 0 for a file).
struct printercloser {
    int pid = 0;
    bool fifo = false; // a FIFO: written with SIGPIPE held back, like the command's pipe
    void operator()(std::FILE* f) const;
};

struct consolestate {
    textgrid backdisplay{uint8_t(' ')}; // character codes
    colorgrid backcolor{uint16_t(7)};   // background in the high byte, foreground in the low
    int currentrow = 1;                 // imaxrow + 1 after the last cell of the region: a pending line feed
    int currentcol = 1;
    int iminrow = 1; // the scroll region (SCROLLAREA stores any values; writes stay inside the grid)
    int imincol = 1;
    int imaxrow = screenrows;
    int imaxcol = screencols;
    // The text window of the image, counted from 1: the part of the grid the
    // window shows (set at the first load).
    int leftcol = 1;
    int toprow = 1;
    int rightcol = 80;
    int bottomrow = 25;
    int bitready = 0; // 1 once the first caret exists; paints draw nothing before
    uint32_t forergb = palettebase + 7;
    uint32_t backrgb = palettebase + 0;

    // The cursor mark: wanted by the program, and shown while the window has the focus.
    int iwantcaretyesno = 0;
    int icaretonoff = 0;
    bool caretexists = false; // what the host has been told
    bool caretshown = false;

    // Printer echo (LPRINT) and the printer column.
    int cprinterflag = 0;
    int pcurrentcol = 1;
    bool printeropened = false; // WTW_PRINTER was looked at
    bool printerfailed = false; // the printer file could not be written (said once on stderr)
    std::unique_ptr<std::FILE, printercloser> printer;

    // Key ring: one-byte keys, or 0 and an extended code.
    std::array<uint8_t, kbringsize> kbbuf{};
    int kbinpos = 0;
    int kboutpos = 0;
    int kbcount = 0;

    uint32_t rndstate = 1; // RND's generator; reseeded only by RANDOMIZE
    float rndlast = 0;     // the number RND gave last, for RND(0) of a program of the old books

    usingstate printusing; // PRINT USING format (using.cpp)
    // The destination of the PRINT item being printed, for TAB in it; null
    // between items (TAB then counts on the statement's destination).
    const outputdest* itemdest = nullptr;
};

// The console's view of a run: the core's, and the screen, the keyboard and
// the printer. The buttons belong to the layer above; the console asks it
// through the two routines that layer puts here (null: there are none).
struct consolerun : corerun {
    using corerun::corerun;
    consolestate console;
    // Whether a button in use carries key code `code`.
    bool (*buttonkey)(const consolerun& rt, int code) = nullptr;
    // CLS: every button in use freed and taken off the window.
    void (*clearbuttons)(consolerun& rt) = nullptr;
};

// ---- screen.cpp
// The console's part of a run: reset at the start of execution (cursor
// column, printer column, printer echo off), at every load (the PRINT USING
// format; the first load also homes the cursor), released at cleanup (the
// printer file closed).
void resetconsole(consolestate& con);
void loadconsole(consolestate& con, bool first);
void releaseconsole(consolestate& con);
// Writes one character at the cursor, acting on the control codes 7, 10-13 and 28-31.
void cprint(consolerun& rt, uint8_t c);
// Line feed on the screen: to the start of the next line, scrolling the
// region once when needed.
void screenlinefeed(consolerun& rt);
// Draws rows itoprow..ibottomrow, columns ileftc..irightc from the grids.
void redraw(consolerun& rt, int itoprow, int ibottomrow, int ileftc, int irightc);
// Blanks the whole grid in the current colours; draws nothing.
void bitcls(consolestate& con);
// CLS: clears the screen and the buttons, cursor home.
void cls(consolerun& rt);
// COLOR rta, rtb, folded into 0..15 on 0..7.
void rtcolor(consolerun& rt, int rta, int rtb);
// The colour reference of colour number i (palettebase + i), as forergb and backrgb hold it.
uint32_t setrgbcolor(int i);
// The colour word of the current colours.
uint16_t colorword(const consolestate& con);
// Switches the cursor mark off (0) or on.
void setcursor(consolerun& rt, float rtresult);
// Moves the caret to the cursor cell and shows it.
void locate(consolerun& rt);
// Zero-based row in the high byte, zero-based column in the low byte.
int16_t csrlin(const consolestate& con);
// The caret while output is drawn.
void hidecaret(consolerun& rt);
void showcaret(consolerun& rt);
void movecaret(consolerun& rt);
// Focus changes and the first caret at start-up.
void dosetfocus(consolerun& rt);
void dokillfocus(consolerun& rt);
void firstcaret(consolerun& rt);
// Start-up of the screen: colours 7 on 0, a blank grid drawn, cursor home, the first caret.
void screenstart(consolerun& rt);
// Statement handlers: LOCATE (215), COLOR (228), CLS (221).
void proclocate(consolerun& rt, int rtcmd);
void proccolor(consolerun& rt, int rtcmd);
void proccls(consolerun& rt, int rtcmd);

// ---- print.cpp
// Where PRINT-like output goes: the screen, the printer, and later a file
// channel. Each destination is one type with its column, a put and a line
// end; PRINT, PRINT USING, LPRINT, the print zones, TAB and docrlf write
// only through it.
struct outputdest {
    // The output column, 1 = first.
    virtual int column(consolerun& rt) const = 0;
    // Writes text; what control characters do is the destination's affair.
    virtual void put(consolerun& rt, std::string_view text) const = 0;
    // A line end (CR LF on a device), the column back to 1.
    virtual void newline(consolerun& rt) const = 0;
    // The column TAB counts from.
    virtual int tabcolumn(consolerun& rt) const { return column(rt); }
    // The last column of a line, for the line rules of a classic program;
    // 0 when the destination has none.
    virtual int margin(consolerun&) const { return 0; }
    // Where TAB in an item of this destination moves: here, or (for a file
    // channel) the screen or the printer.
    virtual const outputdest& tabdest(const consolerun&) const { return *this; }
    // The line end of a PRINT statement, and of a PRINT USING statement.
    virtual void endprint(consolerun& rt) const { newline(rt); }
    virtual void endusing(consolerun& rt) const { newline(rt); }
    // Blanks up to column target, one at a time; a line that wraps before
    // the target ends the fill (the next item starts on the new line).
    virtual void blanksto(consolerun& rt, int target) const;

  protected:
    ~outputdest() = default;
};
// The screen: the cursor column, cprint's rules for control characters.
// TAB counts the column as POS does; a PRINT ends in column 1 even when the
// scroll region starts further right; PRINT USING ends as character 10 does
// (a line feed still pending from the region's last cell comes first).
struct screenoutput final : outputdest {
    int column(consolerun& rt) const override;
    void put(consolerun& rt, std::string_view text) const override;
    void newline(consolerun& rt) const override;
    int tabcolumn(consolerun& rt) const override;
    int margin(consolerun& rt) const override;
    void endprint(consolerun& rt) const override;
    void endusing(consolerun& rt) const override;
    void blanksto(consolerun& rt, int target) const override;
};
// The printer (WTW_PRINTER): bytes unchanged, its own column, CR LF.
struct printeroutput final : outputdest {
    int column(consolerun& rt) const override;
    void put(consolerun& rt, std::string_view text) const override;
    void newline(consolerun& rt) const override;
};
// The destination of the statement running: the printer while the echo of
// LPRINT is on, else the screen.
const outputdest& printdest(const consolerun& rt);
// A line end on the current destination.
void docrlf(consolerun& rt);
// PRINT items (200 line end, 206 nothing, 209 next zone).
void rtprint(consolerun& rt, int rtcmd);
// One item (E item at runpoint) to destination d, then the line end, the
// zone fill or nothing: what PRINT does for the screen or the printer, and
// what a channel's PRINT # does for its file.
enum itemending : int { itemendnone, itemendline, itemendzone };
void printitem(consolerun& rt, const outputdest& d, int rtcmd, int ending);
// LPRINT: 241 turns the printer echo on, 249 off.
void proclprint(consolerun& rt, int rtcmd);
// A string, and a number with its blanks, to the current destination.
void printstring(consolerun& rt, std::string_view s);
void printinteger(consolerun& rt, int16_t rtintresult);
void printfloat(consolerun& rt, float rtresult);
void printinteger(consolerun& rt, const outputdest& d, int16_t rtintresult);
void printfloat(consolerun& rt, const outputdest& d, float rtresult);
// Blanks up to the next print zone (columns 15, 29, 43, 57, 71).
void zonefill(consolerun& rt);
void zonefill(consolerun& rt, const outputdest& d);
// One byte to the printer: WTW_PRINTER=FILE appends to the file,
// WTW_PRINTER=|COMMAND writes to the standard input of the command (run by
// /bin/sh -c at the first byte, closed and waited for at cleanup), unset
// sends it nowhere.
void pprint(consolerun& rt, uint8_t c);
// At the end of the run: whether everything for the printer file reached
// it (its last bytes are sent now); a file that could not be opened or
// written has been named once on stderr, and the run's exit code says so.
[[nodiscard]] bool printerwritten(consolestate& con);
// Number texts: "%d", and "%10.7g" with the blanks removed.
std::string integertext(int16_t v);
std::string numbertext(float x);
// A number as a program of the old books prints it, without the blanks.
std::string booksnumbertext(float x);
// The text PRINT # (pwtype 0: blanks around) or WRITE # (pwtype 1: bare)
// writes for a number; the channel statements write it character by character.
std::string printfinteger(int16_t rtintresult, int pwtype);
std::string printffloat(float rtresult, int pwtype);
// TAB(n), function 114: moves the cursor (or the printer column), returns "".
void rtftab(consolerun& rt, int code, datum& out);

// ---- keyboard.cpp
// Key producers, called for the host's events. Every change of the ring
// tells the host how much room is left (host::keyroom), so a host that reads
// keys from a stream reads no more than the ring takes.
bool keychar(consolerun& rt, uint8_t c);        // a character; false when dropped
bool keyextended(consolerun& rt, uint8_t code); // 0 and an extended code; false when dropped
int extendedcode(int key, int flags);           // the code of a special key, 0 for none
// Turns one keyboard event (evchar, evkeydown) into ring bytes. Returns
// false when the event is not a key the ring takes (the host may then
// produce a character for it).
bool keyevent(consolerun& rt, const event& ev);
// A button's or menu item's key code: below 1000 a character, else 0, code - 1000.
void keycommand(consolerun& rt, int code);
// INKEY$, function 100.
void rtfinkey(consolerun& rt, int code, datum& out);
// Waits for a key; returns its code for the line editor.
int getonechar(consolerun& rt);
// inbutton when a button in use carries key code theinput2 (INPUT then ends
// its field and leaves the key for INKEY$), else theinput2.
int bcheck(consolerun& rt, int theinput2);
// What the line editor reads: a number's field and a string's field end at
// a comma, and a string's drops double quotes; a whole line (LINE INPUT)
// ends only at Enter and keeps every character.
enum inputfieldkind : int { numberfield = 0, stringfield = 1, wholeline = 2 };
// The line editor: one INPUT field of the kind stype.
std::string rtinputstring(consolerun& rt, int stype);
// INPUT of a classic program (165): N variables, one reply line for all.
void procinputlist(consolerun& rt, int rtcmd);
// INPUT items: 210 ends the statement with a line feed, 237 does not; 211
// (LINE INPUT) reads a whole line and ends it.
void procinput(consolerun& rt, int rtcmd);

// Decodes the bytes a terminal or a piped input sends into characters,
// special keys, the mouse and the window's commands: "\n" and "\r\n" are
// Enter; ESC sequences name the special keys; ESC [ < b ; col ; row M (a
// press or a move) and m (a release) are the xterm SGR mouse reports; an
// application program command ESC _ text ESC \ holds "menu CODE" (choose the
// menu item of that key code) or "font smaller", "font larger", "font
// default" (the window's font commands).
constexpr size_t maxcommandtext = 32; // a longer command string is dropped
struct keydecoder {
    std::array<uint8_t, 20> seq{}; // an escape sequence being read
    int len = 0;
    bool aftercr = false; // the last byte was "\r": a following "\n" is part of it
    // An application program command being read: its text, whether the
    // last byte was the ESC that may end it, whether it grew too long.
    bool incommand = false;
    bool commandesc = false;
    bool commandlong = false;
    std::string command;
};
struct decodedkey {
    int kind;    // evchar, evkeydown, evmousedown, evmouseup, evmousemove, evcommand, evsyscommand
    int code;    // character code, keyname, mouse button (mouseleft ...), command id
    int flags;   // keyshift, keyctrl
    int row = 0; // mouse: the cell, counted from 1 in the window's cells
    int col = 0;
};
// Feeds one byte; writes up to maxdecoded keys to out and returns how many.
int decodebyte(keydecoder& d, uint8_t byte, decodedkey* out);
// No more bytes follow for now (end of input): a pending sequence is its
// characters; a command string not ended is dropped.
int decodeflush(keydecoder& d, decodedkey* out);
constexpr int maxdecoded = 21;
// True while a sequence or a command string is begun but not finished: a
// lone ESC, say, that a terminal host takes as the Escape key when nothing
// follows soon.
inline bool decodepending(const keydecoder& d) { return d.len > 0 || d.incommand; }

// ---- strfuncs.cpp
// The string functions, each named for its function (rtfasc is ASC,
// rtfucase UCASE$): arguments at runpoint, the result into out.
void rtfasc(consolerun& rt, int code, datum& out);
void rtfval(consolerun& rt, int code, datum& out);
void rtfinstr(consolerun& rt, int code, datum& out);
void rtfchr(consolerun& rt, int code, datum& out);
void rtfright(consolerun& rt, int code, datum& out);
void rtfleft(consolerun& rt, int code, datum& out);
void rtfmid(consolerun& rt, int code, datum& out);
void rtfstr(consolerun& rt, int code, datum& out);
void rtfstring(consolerun& rt, int code, datum& out);
void rtfspace(consolerun& rt, int code, datum& out);
void rtfucase(consolerun& rt, int code, datum& out);

// ---- numfuncs.cpp
// The numeric, time and system functions, named the same way (rtfostype is
// OSTYPE, rtfcsrlin CSRLIN).
void rtfint(consolerun& rt, int code, datum& out);
void rtffix(consolerun& rt, int code, datum& out);
void rtfabs(consolerun& rt, int code, datum& out);
void rtfrnd(consolerun& rt, int code, datum& out);
void rtfrndclassic(consolerun& rt, int code, datum& out);
// INT and FIX of a program of the old books: not limited to 16 bits.
void rtfintwhole(consolerun& rt, int code, datum& out);
void rtffixwhole(consolerun& rt, int code, datum& out);
// RND of a program of the old books: RND and RND(X > 0) the next number,
// RND(0) the last one again, RND(X < 0) a sequence of its own for each X.
void rtfrndbooks(consolerun& rt, int code, datum& out);
// CINT, HEX$ and OCT$ of a program of the old books: the argument rounded
// to a 16-bit whole number (2003 beyond it), as itself or in hex or octal.
void rtfcint(consolerun& rt, int code, datum& out);
void rtfhexoct(consolerun& rt, int code, datum& out);
// SQR, SIN, COS, TAN, ATN, LOG, EXP, SGN, by code.
void rtfmath(consolerun& rt, int code, datum& out);
// RANDOMIZE E (162) and RANDOMIZE alone (163).
void procrandomize(consolerun& rt, int rtcmd);
void rtftimer(consolerun& rt, int code, datum& out);
void rtfostype(consolerun& rt, int code, datum& out);
void rtfcsrlin(consolerun& rt, int code, datum& out);
void rtfpos(consolerun& rt, int code, datum& out);
void rtftime(consolerun& rt, int code, datum& out);
void rtfdate(consolerun& rt, int code, datum& out);
// BEEP (222).
void procbeep(consolerun& rt, int rtcmd);
// The clock texts for a time of day and a date.
std::string timetext(int hours, int minutes, int seconds);
std::string datetext(int month, int day, int year);

} // namespace runtime
