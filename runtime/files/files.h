// File channels, records, serial ports and the directory statements. A
// program reaches files and serial ports through numbered channels, one
// file control block per open channel in the fixed table `fcbs`.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace runtime {

constexpr int maxfcbs = 10;     // channels open at once
constexpr int maxfields = 128;  // FIELD entries of a RANDOM channel
constexpr uint8_t endmark = 26; // the end-of-file mark of text files (and "no look-ahead byte")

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

// An open serial device; closes itself.
struct devicehandle {
    int fd = -1;
    devicehandle() = default;
    explicit devicehandle(int d) : fd(d) {}
    devicehandle(devicehandle&& o) noexcept : fd(o.fd) { o.fd = -1; }
    devicehandle& operator=(devicehandle&& o) noexcept {
        if (this != &o) {
            reset();
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    devicehandle(const devicehandle&) = delete;
    devicehandle& operator=(const devicehandle&) = delete;
    ~devicehandle() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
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
// are released with the block; usernumber 0 marks it free.
struct fcblayout {
    channelstream filenumber; // the open stream; none for a serial device
    int16_t opentype = modenone;
    int16_t usernumber = 0;      // the program's file number; 0: free
    int16_t fcurrentcol = 1;     // output column, 1 = first
    int16_t eofstatus = 0;       // 1 once the end of an input file was met
    uint8_t flastchar = endmark; // look-ahead byte of an input file; 26: none
    int32_t flength = 0;         // record length (RANDOM), 1 otherwise; a serial buffer's size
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

struct filesstate {
    std::array<fcblayout, maxfcbs> fcbs{};
    int maxfcb = maxfcbs; // blocks the lookup scans
    int currentfile = 0;  // the #n prefix of the channel statements
};

// ---- fcb.cpp
// Empties the table (the first load; channels stay open across CHAIN).
void initfcbs(filesstate& f);
// Closes block b as CLOSE does (the end mark for OUTPUT and APPEND) and frees it.
void closefcb(fcblayout& b);
// Start of execution, and the end of a run (every open channel closed).
void resetfiles(filesstate& f);
void releasefiles(filesstate& f);

} // namespace runtime
