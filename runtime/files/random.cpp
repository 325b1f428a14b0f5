// Random-access records and binary positions: FIELD, LSET's copy into the
// record, GET and PUT. A RANDOM channel holds records of `flength` bytes;
// FIELD lays string variables over slices of its record buffer. A BINARY
// channel reads and writes strings at byte positions.
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "common/opcodes.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

using namespace common;

namespace {

// The first element of array a: behind its dimension headers.
uint32_t elementsstart(const arrayheader& a) { return a.apointer + 3 * uint32_t(a.adimensions); }

// The offset of an array element from its array's first element, so that
// a field entry outlives a move of the array heap, and a DIM of the array
// again (another shape) leaves it on an element, never on the dimension
// headers.
int32_t elementoffset(const corestate& c, uint16_t array, uint32_t thedata) {
    return int32_t(thedata) - int32_t(elementsstart(c.arrayindex[array]));
}

// The heap offset of the element a type-5 entry names, or false when the
// array no longer holds it (a CHAIN took its DIM away, a DIM made it smaller).
bool fieldelement(const corestate& c, const fieldlayout& e, uint32_t& thedata) {
    if (e.sarnumber < 0 || e.sarnumber >= maxarrays) return false;
    const arrayheader& a = c.arrayindex[size_t(e.sarnumber)];
    if (a.atype != otstringarray || e.fieldnumber < 0) return false;
    thedata = elementsstart(a) + uint32_t(e.fieldnumber);
    return size_t(thedata) + descriptorsize <= a.aend && a.aend <= c.freespace.size();
}

// The byte offset of a transfer on block b: RANDOM record p, BINARY byte p
// (from 1). Without a position, or with one below 1, the transfer goes on
// where the last one ended. 0 or an error number.
int transferoffset(const fcblayout& b, bool haspos, float p, int64_t& offset) {
    offset = b.fposition;
    if (!haspos || !(p > 0)) return 0;
    double at = b.opentype == moderandom ? double(float(b.flength) * (p - 1)) : std::trunc(p) - 1;
    if (at >= 2147483647.0) return errposition;
    if (at >= 0) offset = int64_t(at);
    return 0;
}

// RANDOM and BINARY channels read and write their descriptor at the
// channel's own offset, one system call a transfer, past the stream's
// buffer (the stream only holds the descriptor): what a PUT wrote is in the
// file at once, for every other channel and program, and a write that
// fails is reported by that PUT. Each gives the bytes moved; fewer than n
// with `failed` set when the descriptor refused (errno says why; a
// descriptor that cannot seek, a pipe or a terminal, gives ESPIPE), fewer
// without it at the end of the file.
size_t readat(int fd, uint8_t* data, size_t n, int64_t offset, bool& failed) {
    size_t got = 0;
    failed = false;
    while (got < n) {
        ssize_t r = ::pread(fd, data + got, n - got, off_t(offset) + off_t(got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) failed = true;
        if (r <= 0) break;
        got += size_t(r);
    }
    return got;
}

size_t writeat(int fd, const uint8_t* data, size_t n, int64_t offset, bool& failed) {
    size_t wrote = 0;
    failed = false;
    while (wrote < n) {
        ssize_t r = ::pwrite(fd, data + wrote, n - wrote, off_t(offset) + off_t(wrote));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (r == 0) errno = EIO;
            failed = true;
            break;
        }
        wrote += size_t(r);
    }
    return wrote;
}

// Assigns every fielded variable of block b its bytes of the record.
void assignfields(filesrun& rt, const fcblayout& b) {
    for (int k = 0; k < b.fieldcount; ++k) {
        const fieldlayout& e = b.myfields[size_t(k)];
        std::string_view bytes(reinterpret_cast<const char*>(b.fbuffer.data()) + e.fieldstart,
                               size_t(e.fieldend - e.fieldstart + 1));
        uint32_t thedata = 0;
        // After a CHAIN the variable may be gone: its field is passed over.
        if (e.fieldtype == otstringvar) {
            if (uint32_t(e.fieldnumber) < rt.core.svindexmax) putstring(rt, uint16_t(e.fieldnumber), bytes);
        } else if (fieldelement(rt.core, e, thedata)) {
            putastring(rt, thedata, bytes);
        }
    }
}

// The current length of a string target (its subscripts already read).
size_t targetlength(filesrun& rt, operandref target, uint32_t thedata) {
    const uint8_t* desc =
        target.type == otstringvar ? svdescriptor(rt, target.number, errsvread) : &rt.core.freespace[thedata];
    return std::min<size_t>(getword(desc + 1), maxstringlen);
}

// The operands of GET and PUT, read before anything is checked.
struct transfer {
    int16_t number = 0;
    bool haspos = false;
    float position = 0;
    bool hasthird = false;
    operandref target{};  // GET's variable
    uint32_t thedata = 0; // its heap offset when it is an array element
    std::string data;     // PUT's string
};

// The file number, the position (for the forms with one) and GET's
// variable or PUT's string (for the forms with three operands).
void readtransfer(filesrun& rt, int rtcmd, bool put, transfer& t) {
    t.number = intexpression(rt, rtcmd);
    t.haspos = rtcmd != (put ? opputfile : opgetfile);
    if (t.haspos) t.position = floatexpression(rt, rtcmd);
    t.hasthird = rtcmd == (put ? opputrecx : opgetrecx);
    if (!t.hasthird) return;
    if (put) {
        stringexpression(rt, rtcmd, t.data);
        return;
    }
    evaluate(rt, rtcmd);
    t.target = nextref(rt);
    if (t.target.type == otstringarray)
        t.thedata = pointtoarrayelement(rt, t.target.type, t.target.number);
    else
        skiplist(rt, t.target);
}

// The channel of a GET or PUT; -1 after a trapped error.
int transferfcb(filesrun& rt, const transfer& t, bool put) {
    rt.files.currentfile = t.number;
    if (t.haspos && t.position == 0) {
        displayrterror(rt, errposzero);
        return -1;
    }
    int i = findfcb(rt.files, t.number);
    if (i < 0) {
        displayrterror(rt, errnotopen);
        return -1;
    }
    fcblayout& b = rt.files.fcbs[size_t(i)];
    if (b.opentype != moderandom && b.opentype != modebinary) {
        displayrterror(rt, errmode);
        return -1;
    }
    if (put && b.eofstatus == 1) {
        displayrterror(rt, errpastend);
        return -1;
    }
    return i;
}

// The offset of the transfer on block b; false after a trapped error.
bool position(filesrun& rt, const fcblayout& b, const transfer& t, int64_t& offset) {
    int rc = transferoffset(b, t.haspos, t.position, offset);
    if (rc != 0) displayrterror(rt, rc);
    return rc == 0;
}

// A failed transfer: a descriptor that cannot seek is a position error,
// as a seek on it is; any other failure is the transfer's own error.
void transferfailed(filesrun& rt, int own) { displayrterror(rt, errno == ESPIPE ? errposition : own); }

} // namespace

// FIELD entry: E width, E target (3 starts the statement's fields at the
// record's first byte, 4 goes on behind the previous entry). The operands
// are read even when the channel check fails.
void rtfield(filesrun& rt, int rtcmd) {
    int16_t width = intexpression(rt, rtcmd);
    evaluate(rt, rtcmd);
    operandref target = nextref(rt);
    uint32_t thedata = 0;
    if (target.type == otstringarray)
        thedata = pointtoarrayelement(rt, target.type, target.number);
    else
        skiplist(rt, target);
    int i = currentfcb(rt);
    if (i < 0) return;
    fcblayout& b = rt.files.fcbs[size_t(i)];
    if (b.opentype != moderandom) {
        displayrterror(rt, errmode);
        return;
    }
    if (b.eofstatus == 1) {
        displayrterror(rt, errpastend);
        return;
    }
    if (rtcmd == opfield) b.fieldpos = 0;
    if (target.type != otstringvar && target.type != otstringarray) {
        displayrterror(rt, errfieldtarget);
        return;
    }
    if (width < 0 || b.fieldpos + width > b.flength) {
        displayrterror(rt, errfieldlength);
        return;
    }
    if (width == 0) return;
    if (b.fieldcount >= maxfields) displayrterror(rt, errfieldcount);
    fieldlayout& e = b.myfields[size_t(b.fieldcount)];
    e.fieldtype = int16_t(target.type);
    e.fieldstart = int16_t(b.fieldpos);
    e.fieldend = int16_t(b.fieldpos + width - 1);
    e.sarnumber = int16_t(target.number);
    e.fieldnumber =
        target.type == otstringvar ? int32_t(target.number) : elementoffset(rt.core, target.number, thedata);
    b.fieldpos += width;
    b.fieldcount++;
    std::fill(b.fbuffer.begin() + e.fieldstart, b.fbuffer.begin() + e.fieldend + 1, uint8_t(' '));
    std::string blanks(size_t(width), ' ');
    if (target.type == otstringvar)
        putstring(rt, target.number, blanks);
    else
        putastring(rt, thedata, blanks);
}

void fieldstore(filesrun& rt, uint8_t type, uint16_t number, uint32_t thedata, std::string_view value) {
    for (fcblayout& b : rt.files.fcbs) {
        if (b.usernumber == 0 || b.opentype != moderandom) continue;
        for (int j = 0; j < b.fieldcount; ++j) {
            const fieldlayout& e = b.myfields[size_t(j)];
            if (e.fieldtype != type || e.sarnumber != int16_t(number)) continue;
            if (type == otstringarray && e.fieldnumber != elementoffset(rt.core, number, thedata)) continue;
            // A value shorter than its field (the variable was given a
            // shorter string after FIELD) leaves blanks behind it.
            for (int k = e.fieldstart; k <= e.fieldend; ++k) {
                size_t from = size_t(k - e.fieldstart);
                b.fbuffer[size_t(k)] = from < value.size() ? uint8_t(value[from]) : uint8_t(' ');
            }
        }
    }
}

// GET [#]n (244), GET n, p (7), GET n, p, v (8). RANDOM reads record p into
// the buffer and its fields; BINARY reads as many bytes as v holds into v.
void rtget(filesrun& rt, int rtcmd) {
    transfer t;
    readtransfer(rt, rtcmd, false, t);
    int i = transferfcb(rt, t, false);
    if (i < 0) return;
    fcblayout& b = rt.files.fcbs[size_t(i)];
    int64_t offset = 0;
    if (!position(rt, b, t, offset)) return;
    int fd = fileno(b.filenumber.get());
    bool failed = false;
    b.eofstatus = 0;
    b.fposition = offset;
    if (b.opentype == moderandom) {
        size_t got = readat(fd, b.fbuffer.data(), b.fbuffer.size(), offset, failed);
        b.fposition = offset + int64_t(got);
        if (failed) {
            transferfailed(rt, errread);
            return;
        }
        if (got < b.fbuffer.size()) {
            // Past the end: the rest of the record reads as blanks.
            b.eofstatus = 1;
            std::fill(b.fbuffer.begin() + long(got), b.fbuffer.end(), uint8_t(' '));
        }
        assignfields(rt, b);
        return;
    }
    if (!t.hasthird || (t.target.type != otstringvar && t.target.type != otstringarray)) return;
    std::string bytes(targetlength(rt, t.target, t.thedata), '\0');
    size_t got = readat(fd, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), offset, failed);
    b.fposition = offset + int64_t(got);
    if (failed) {
        transferfailed(rt, errread);
        return;
    }
    if (got < bytes.size()) b.eofstatus = 1;
    bytes.resize(got);
    if (t.target.type == otstringvar)
        putstring(rt, t.target.number, bytes);
    else
        putastring(rt, t.thedata, bytes);
}

// PUT [#]n (245), PUT n, p (5), PUT n, p, s (6). RANDOM writes the record
// buffer as record p; BINARY writes s at byte p.
void rtput(filesrun& rt, int rtcmd) {
    transfer t;
    readtransfer(rt, rtcmd, true, t);
    int i = transferfcb(rt, t, true);
    if (i < 0) return;
    fcblayout& b = rt.files.fcbs[size_t(i)];
    // On a BINARY channel an empty string puts nothing, not even the position.
    if (b.opentype == modebinary && t.hasthird && t.data.empty()) return;
    int64_t offset = 0;
    if (!position(rt, b, t, offset)) return;
    b.fposition = offset;
    const uint8_t* data = nullptr;
    size_t n = 0;
    if (b.opentype == moderandom) {
        data = b.fbuffer.data();
        n = b.fbuffer.size();
    } else if (t.hasthird) {
        data = reinterpret_cast<const uint8_t*>(t.data.data());
        n = t.data.size();
    }
    if (n == 0) return;
    bool failed = false;
    size_t wrote = writeat(fileno(b.filenumber.get()), data, n, offset, failed);
    b.fposition = offset + int64_t(wrote);
    if (failed) transferfailed(rt, errwrite);
}

} // namespace runtime
