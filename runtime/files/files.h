// File channels, records, serial ports and the directory statements. A
// program reaches files and serial ports through numbered channels, one
// file control block per open channel in the fixed table `fcbs`.
//
// Text files keep this system's own format on every machine: lines end
// with CR LF (written here, since the host translates nothing) and a file
// written by OUTPUT or APPEND ends with the end mark 26, which every reader
// stops at.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/console/console.h"
#include "runtime/core/core.h"

namespace runtime {

constexpr int maxfcbs = 10;               // channels open at once
constexpr int maxfields = 128;            // FIELD entries of a RANDOM channel
constexpr uint8_t endmark = 26;           // the end-of-file mark of text files (and "no look-ahead byte")
constexpr int32_t maxrecordlength = 2050; // bytes of a RANDOM record
constexpr int32_t defaultrecordlength = 128;
constexpr int fieldlimit = 256; // characters of one INPUT # field

// Channel modes (opentype).
enum channelmode : int16_t {
    modenone = 0, // a block never used
    moderandom = 1,
    modeinput = 2,
    modeoutput = 3,
    modebinary = 4,
    modeappend = 5,
    modeserial = 6,
};

// Run-time errors of the channels and the file system. Those from 1000 up
// can be trapped with SETERRLEVEL 5.
enum fileserror : int {
    errrecordlength = 531, // a RANDOM record length outside 1..2050
    errfieldcount = 532,   // more than 128 FIELD entries on one channel
    errwrite = 533,        // a file cannot be written (the disk is full, a device refuses)
    errposition = 534,     // a GET or PUT position beyond the largest file offset
    erropeninput = 1000,   // OPEN FOR INPUT: the file cannot be opened
    errpastend = 1001,     // input past the end of a file
    errnotopen = 1002,     // the #n file number is not open
    errread = 1003,        // a file cannot be read
    errinuse = 1007,       // OPEN: the file number is in use, or 0
    errnoblock = 1008,     // OPEN: all 10 blocks are in use
    errcreate = 1009,      // OPEN: the file can be neither opened nor created
    errmode = 1010,        // the channel's mode does not allow the operation
    errnotwritable = 1011, // PRINT # or WRITE # to a channel not open for writing
    errfnnotopen = 1012,   // EOF, LOC or INPUT$ of a file number that is not open
    errrmdir = 1014,
    errmkdir = 1015,
    errkill = 1016,
    errnomemory = 1017,    // OPEN: no buffer for the channel
    errfieldtarget = 1018, // FIELD into something that is not a string variable
    errfieldlength = 1019, // FIELD past the record length
    errposzero = 1020,     // GET or PUT at position 0
    errserial = 1021,      // the serial port cannot be opened or set up
};

// Closes a channel's stream; OUTPUT and APPEND streams get the end-of-file
// mark behind their data first, so a file is never left without it.
struct streamcloser {
    bool writemark = false;
    void operator()(std::FILE* f) const {
        if (!f) return;
        if (writemark) std::fputc(endmark, f);
        std::fclose(f);
    }
};
using channelstream = std::unique_ptr<std::FILE, streamcloser>;

// What a serial channel knows of its device beyond the line settings: the
// settings the device had before OPEN (put back when it closes), the bytes
// read into the channel's receive buffer and not yet handed out, and what
// the line has reported so far.
struct comlinelayout {
    termios saved{};
    size_t rxfirst = 0; // fbuffer[rxfirst, rxlast) holds bytes received, not yet read
    size_t rxlast = 0;
    // The device's own counts of line errors when last looked at (a device
    // that keeps none leaves them 0).
    int framecount = 0, paritycount = 0, overruncount = 0, breakcount = 0;
    bool hungup = false;  // the other end has gone: nothing more arrives
    bool stalled = false; // the line stopped taking bytes: output is dropped until it takes one again
};

// An open serial device; puts the device's settings back and closes itself.
struct devicehandle {
    int fd = -1;
    comlinelayout line;
    devicehandle() = default;
    devicehandle(devicehandle&& o) noexcept : fd(o.fd), line(o.line) { o.fd = -1; }
    devicehandle& operator=(devicehandle&& o) noexcept {
        if (this != &o) {
            reset();
            fd = o.fd;
            line = o.line;
            o.fd = -1;
        }
        return *this;
    }
    devicehandle(const devicehandle&) = delete;
    devicehandle& operator=(const devicehandle&) = delete;
    ~devicehandle() { reset(); }
    void reset(); // serial.cpp
};

// One FIELD entry: a string variable (fieldtype 2) or string array element
// (5) laid over bytes fieldstart..fieldend of the record buffer; 0 = free.
struct fieldlayout {
    int16_t fieldtype = 0;
    int16_t fieldstart = 0;
    int16_t fieldend = 0;
    int32_t fieldnumber = 0; // variable number, or the element's offset from its array's data start
    int16_t sarnumber = 0;   // the variable's or the array's number
};

// One file control block. The stream, the serial device and the buffers
// are released with the block; usernumber 0 marks it free. RANDOM and
// BINARY channels read and write the stream's descriptor at `fposition`
// and leave the stream itself, and its buffer, unused.
struct fcblayout {
    channelstream filenumber; // the open stream; none for a serial device
    int16_t opentype = modenone;
    int16_t usernumber = 0;      // the program's file number; 0: free
    int16_t fcurrentcol = 1;     // output column, 1 = first
    int16_t eofstatus = 0;       // 1 once the end of an input file was met
    uint8_t flastchar = endmark; // look-ahead byte of an input file; 26: none
    int32_t flength = 0;         // record length (RANDOM), 1 otherwise; a serial buffer's size
    int64_t fposition = 0;       // RANDOM and BINARY: the byte offset where the last GET or PUT ended
    int16_t fieldcount = 0;      // FIELD entries defined
    int32_t fieldpos = 0;        // next free byte of the record for FIELD
    uint32_t fspeed = 0;         // serial settings: baud rate
    int16_t fparity = 0;         // parity letter
    int16_t fdata = 0;           // data bits as a digit character
    int16_t fstop = 0;           // stop-bit code character
    int16_t fcomnumber = 0;      // port index (port digit - 1)
    int16_t fdtr = 0;            // DTR setting character
    int16_t frts = 0;            // RTS setting character
    uint16_t comstat = 0;        // latched error status
    uint16_t fin = 0;            // cleared at OPEN, read nowhere
    uint16_t fout = 0;
    std::vector<uint8_t> fbuffer;      // RANDOM: the record; serial: the receive buffer
    std::vector<fieldlayout> myfields; // RANDOM: maxfields entries
    devicehandle fdevicenum;           // serial: the open port
};

// One directory entry found by DIR$: its name and attribute byte.
struct direntrylayout {
    std::string name;
    uint8_t attribute = 0;
};

struct filesstate {
    std::array<fcblayout, maxfcbs> fcbs{};
    int maxfcb = maxfcbs; // blocks the lookup scans
    int currentfile = 0;  // the #n prefix of the channel statements
    // DIR$: the entries of the last search with a pattern, in name order,
    // the next one to look at, and the attribute byte searched for.
    std::vector<direntrylayout> dirfound;
    size_t dirnext = 0;
    uint16_t attr = 0;
    // When not empty, every name a program gives is taken inside this
    // folder: an absolute name starts there and ".." stops there (the fuzz
    // targets run programs this way).
    std::string rootfolder;
};

// The files' view of a run: the console's (PRINT # formats as PRINT does),
// and the channels.
struct filesrun : consolerun {
    using consolerun::consolerun;
    filesstate files;
};

// ---- fcb.cpp
// Empties the table (the first load; channels stay open across CHAIN).
void initfcbs(filesstate& f);
// Closes block b as CLOSE does (the end mark for OUTPUT and APPEND) and frees it.
void closefcb(fcblayout& b);
// Start of execution, and the end of a run (every open channel closed).
void resetfiles(filesstate& f);
void releasefiles(filesstate& f);
// The block in use whose usernumber is n, or -1. Free blocks hold 0, so
// file number 0 is never open.
int findfcb(const filesstate& f, int n);
// The host path for a name a program gave: a backslash is a folder
// separator; inside rootfolder when one is set. False for a name the
// system cannot open (a zero byte in it).
bool hostpath(const filesstate& f, std::string_view name, std::string& path);
// OPEN (229): E name, E file number, E record length, mode byte, 0, 0.
void rtopen(filesrun& rt, int rtcmd);
// CLOSE (231): E file number, 0 closing every channel.
void rtclose(filesrun& rt, int rtcmd);
void rtfclose(filesrun& rt, int fcbnumber);

// ---- sequential.cpp
// One byte to channel i; a line end (10) on a disk channel is CR LF.
void fmprintf(filesrun& rt, int thefcb, uint8_t c);
// PRINT # items: 232 line end, 234 nothing, 235 next zone.
void rtfprint(filesrun& rt, int rtcmd);
// WRITE # items: 250 line end, 251 a comma.
void rtfwrite(filesrun& rt, int rtcmd);
// INPUT # (238) and LINE INPUT # (243): one target each.
void rtfinput(filesrun& rt, int rtcmd);
void rtflineinput(filesrun& rt, int rtcmd);
// EOF(n) and LOC(n), functions 18 and 26.
void rtfeof(filesrun& rt, int code, datum& out);
// INPUT$(count, n), function 116.
void rtfinputd(filesrun& rt, int code, datum& out);
// The channel of a function's file-number argument, compared as a number
// with every block's file number; -1 after the trapped error 1012.
int functionfcb(filesrun& rt, float n);
// The channel of a function's one file-number argument, read at runpoint;
// the function's result starts as 0 and the empty string.
int channelargument(filesrun& rt, datum& out);
// The block of the current channel (error 1002 when it is not open), or
// -1 after that error was trapped.
int currentfcb(filesrun& rt);
// The current channel when PRINT # (pwtype 0) or WRITE # (1) may write to
// it (error 1011 when not), or -1 after a trapped error.
int writablefcb(filesrun& rt, int pwtype);
// Text to channel i, each byte counted in its column; a line end.
void channeltext(filesrun& rt, int i, std::string_view text);
void channellineend(filesrun& rt, int i);
// The output destination of PRINT # and PRINT # USING: the current
// channel, looked up at every write (errors 1002 and 1011); TAB in its
// items acts on the screen or the printer.
const outputdest& channeldest();
// # E (236): the file number of the statement that follows becomes the
// current channel.
void procfilenum(filesrun& rt, int rtcmd);

// ---- printusing.cpp
// PRINT USING (226) and PRINT # USING (233): E format. 227, 230: E item,
// to the screen, the printer or the channel the format was given for.
void rtprintu(filesrun& rt, int rtcmd);
void rtprintuc(filesrun& rt, int rtcmd);

// ---- random.cpp
// FIELD entries (3 the first, 4 each further one) on the current channel.
void rtfield(filesrun& rt, int rtcmd);
// GET (244, 7, 8) and PUT (245, 5, 6).
void rtget(filesrun& rt, int rtcmd);
void rtput(filesrun& rt, int rtcmd);
// After LSET assigned `value` to a string variable (type 2, number) or
// array element (type 5, array number, heap offset thedata): copies it into
// every record field laid over that target.
void fieldstore(filesrun& rt, uint8_t type, uint16_t number, uint32_t thedata, std::string_view value);

// ---- serial.cpp
constexpr int maxports = 4; // COM1: to COM4:
// A serial device name: blanks, COM in any case, a digit, blanks, a colon.
// Gives the digit and the option text after the colon.
bool isserialname(std::string_view name, int& digit, std::string_view& options);
// The settings of a new serial channel: 2400 baud, even parity, 7 data
// bits, one stop bit, DTR and RTS on.
void comdefaults(fcblayout& b);
// Parses option text (speed, parity, data bits, stop bits, DTR, RTS,
// separated by commas) over the settings in b; an empty field keeps its
// setting.
void getcomdata(std::string_view text, fcblayout& b);
// The device settings for the channel's line settings, made from the
// device's current ones; 0, or 1021 for a setting the system cannot make.
[[nodiscard]] int comtermios(const fcblayout& b, termios& t);
// OPEN of a serial device into the free block b: port digit, options and
// the buffer size. 0 or an error number (b stays free).
[[nodiscard]] int opencom(filesrun& rt, fcblayout& b, int digit, std::string_view options, int32_t length);
// Opens (reconfigure 0) or sets up again (1) the port of block b; 0 or 1021.
[[nodiscard]] int startcom(fcblayout& b, int reconfigure);
// Sends one byte; a line that takes nothing more drops it.
void writecom(filesrun& rt, fcblayout& b, uint8_t c);
// Bytes waiting: those in the receive buffer and those the device holds.
int comloc(fcblayout& b);
// Up to count bytes that have already arrived, never waiting; a close of
// the window ends the program.
void cominput(filesrun& rt, int count, fcblayout& b, std::string& out);
// The error status: the latched one (then cleared), else the device's:
// 1 overrun, 2 parity, 4 framing, 8 break or the other end gone.
uint16_t getcomstat(fcblayout& b);
// True once the other end has gone and every byte it sent was read.
bool comended(fcblayout& b);
// SETCOM (10): E file number, E settings.
void rtsetcom(filesrun& rt, int rtcmd);
// COMSTATI(n), function 27.
void rtfcomstat(filesrun& rt, int code, datum& out);

// ---- dirs.cpp
// MKDIR (246), RMDIR (247), KILL (248): E name.
void rtfilestuff(filesrun& rt, int rtcmd);
// DIR$ (110 next entry, 111 with a pattern, 112 with a pattern and an attribute).
void rtfdir(filesrun& rt, int code, datum& out);
// Does a name match a pattern of ? and * the way DIR$ matches: without
// regard to case, ? one character, * any run of characters, and a pattern
// ending in ".*" also matching a name without a dot.
bool dirmatch(std::string_view pattern, std::string_view name);
// The attribute byte of a directory entry (16 directory, 1 read-only,
// 2 hidden, 32 every other plain file); false for entries that are neither
// files nor directories.
bool dirattribute(const std::string& path, std::string_view name, uint8_t& attribute);

} // namespace runtime
