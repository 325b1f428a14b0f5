// Sequential text through a channel: PRINT #, WRITE #, INPUT #, LINE
// INPUT #, and the functions EOF, LOC and INPUT$. Readers take the file a
// byte at a time with one byte of look-ahead (`flastchar`), which is what
// makes EOF true as soon as only line ends and separators remain.
#include "common/numconv.h"
#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

using namespace common;

namespace {

constexpr uint8_t cr = 13;
constexpr uint8_t lf = 10;
constexpr int readfailed = -1; // readbyte: the stream reported an error

// The next byte of an input channel: the look-ahead byte when there is
// one, else the stream's next byte; the end mark at the end of the file.
int readbyte(fcblayout& b) {
    if (b.flastchar != endmark) {
        uint8_t c = b.flastchar;
        b.flastchar = endmark;
        return c;
    }
    // Only the program's own thread touches a channel's stream, so the
    // stream's lock is left alone.
    std::FILE* f = b.filenumber.get();
    if (!f || feof_unlocked(f)) return endmark;
    int c = getc_unlocked(f);
    if (c == EOF) return ferror_unlocked(f) ? readfailed : endmark;
    return c;
}

// A line ends at CR LF, CR or LF alone. After a CR: drops the LF that
// completes the pair and keeps any other byte as the look-ahead byte, so a
// lone CR ends its line without taking the next one's first byte. 0 or an
// error number.
int finishlineend(fcblayout& b, int c) {
    if (c != cr) return 0;
    int next = readbyte(b);
    if (next == readfailed) return errread;
    if (next != lf && next != endmark) b.flastchar = uint8_t(next);
    if (next == endmark) b.eofstatus = 1;
    return 0;
}

// After an item: drops blanks, commas and line ends up to the first other
// byte, which becomes the look-ahead byte; a second line end in a row
// stops the skip as well (its first byte becomes the look-ahead byte), so
// a blank line still reads as an empty item. `ends` counts the line ends
// already met, the last one read whole. 0 or an error number.
int skipseparators(fcblayout& b, int ends, bool commas) {
    for (;;) {
        int c = readbyte(b);
        if (c == readfailed) return errread;
        if (c == endmark) {
            b.eofstatus = 1;
            return 0;
        }
        if (commas && (c == ' ' || c == ',')) {
            ends = 0;
            continue;
        }
        if ((c == cr || c == lf) && ends++ == 0) {
            int rc = finishlineend(b, c);
            if (rc != 0 || b.eofstatus == 1) return rc;
            continue;
        }
        b.flastchar = uint8_t(c);
        return 0;
    }
}

// One INPUT # field into out (at most 256 characters). Items end at a
// comma or a line end, numbers also at a blank. A string field that
// starts with a double quote runs to the closing quote, so the commas and
// blanks that WRITE # wrote inside one are kept; elsewhere quotes are
// dropped. 0 or an error number.
int readfield(fcblayout& b, bool isstring, std::string& out) {
    out.clear();
    bool content = false; // a byte other than a blank was met
    bool quoted = false;
    size_t keep = 0; // characters inside quotes: never trimmed
    int terminator = 0;
    while (out.size() < size_t(fieldlimit)) {
        int c = readbyte(b);
        if (c == readfailed) {
            out.clear();
            return errread;
        }
        if (c == endmark) {
            b.eofstatus = 1;
            if (!content) return errpastend;
            break;
        }
        if (quoted) {
            if (c == '"') {
                quoted = false;
                keep = out.size();
            } else {
                out.push_back(char(c));
            }
            continue;
        }
        if (c == cr || c == lf) {
            int rc = finishlineend(b, c);
            if (rc != 0) {
                out.clear();
                return rc;
            }
            terminator = lf;
            break;
        }
        if (isstring && c == '"' && !content) {
            out.clear(); // the blanks before the quote
            quoted = true;
            content = true;
            continue;
        }
        if (c != ' ') content = true;
        if (c == ',' || (!isstring && c == ' ' && content)) {
            terminator = c;
            break;
        }
        if (isstring && c == '"') continue;
        out.push_back(char(c));
    }
    if (b.eofstatus == 0) {
        int rc = skipseparators(b, terminator == lf ? 1 : 0, true);
        if (rc != 0) return rc;
    }
    while (out.size() > keep && out.back() == ' ')
        out.pop_back();
    return 0;
}

// One LINE INPUT # line: up to a line end (CR LF, CR or LF alone) or the
// end of the file, at most maxstringlen characters; a longer line goes on
// as the next one, and a line end right after the last character that
// fits still belongs to this line. 0 or an error number.
int readline(fcblayout& b, std::string& out) {
    out.clear();
    for (;;) {
        int c = readbyte(b);
        if (c == readfailed) {
            out.clear();
            return errread;
        }
        if (c == endmark) {
            b.eofstatus = 1;
            return 0;
        }
        if (c == cr || c == lf) {
            int rc = finishlineend(b, c);
            if (rc != 0 || b.eofstatus == 1) return rc;
            return skipseparators(b, 1, false);
        }
        if (out.size() == maxstringlen) {
            b.flastchar = uint8_t(c);
            return 0;
        }
        out.push_back(char(c));
    }
}

// The channel an INPUT # or LINE INPUT # reads: open FOR INPUT and not at
// its end; -1 after a trapped error.
int inputfcb(filesrun& rt) {
    int i = currentfcb(rt);
    if (i < 0) return -1;
    const fcblayout& b = rt.files.fcbs[size_t(i)];
    if (b.opentype != modeinput) {
        displayrterror(rt, errmode);
        return -1;
    }
    if (b.eofstatus == 1) {
        displayrterror(rt, errpastend);
        return -1;
    }
    return i;
}

// Stores what a reader read into the target whose reference was just
// read (its subscripts follow): strings as read, numbers as VAL reads them.
void storeinput(filesrun& rt, operandref target, const std::string& text) {
    switch (target.type) {
    case otintvar:
    case otintarray:
    case otfloatvar:
    case otfloatarray: putdata(rt, target, float(scannumber(text))); break;
    case otstringvar: putstring(rt, target.number, text); break;
    case otstringarray: putastring(rt, pointtoarrayelement(rt, target.type, target.number), text); break;
    default: skiplist(rt, target); break;
    }
}

// The text WRITE # writes for one value: a string in double quotes, an
// integer in integer form and any other number in float form, without
// blanks.
void writetext(operandref r, const datum& item, std::string& out) {
    if (isstringkind(r.type, r.number))
        out = "\"" + item.text + "\"";
    else if (r.type == otintvar || r.type == otintarray || r.type == otintconst)
        out = printfinteger(toint16(item.number), 1);
    else
        out = printffloat(item.number, 1);
}

} // namespace

void channeltext(filesrun& rt, int i, std::string_view text) {
    for (char c : text) {
        fmprintf(rt, i, uint8_t(c));
        int16_t& col = rt.files.fcbs[size_t(i)].fcurrentcol;
        if (col < INT16_MAX) col++; // a line of 32,767 characters and more stays past every zone
    }
}

void channellineend(filesrun& rt, int i) {
    fmprintf(rt, i, lf);
    rt.files.fcbs[size_t(i)].fcurrentcol = 1;
}

int writablefcb(filesrun& rt, int pwtype) {
    int i = currentfcb(rt);
    if (i < 0) return -1;
    int16_t mode = rt.files.fcbs[size_t(i)].opentype;
    bool ok = mode == modeoutput || mode == modeappend || (pwtype == 0 && mode == modeserial);
    if (!ok) {
        displayrterror(rt, errnotwritable);
        return -1;
    }
    return i;
}

int functionfcb(filesrun& rt, float n) {
    for (int i = 0; i < rt.files.maxfcb; ++i) {
        const fcblayout& b = rt.files.fcbs[size_t(i)];
        if (b.usernumber != 0 && float(b.usernumber) == n) return i;
    }
    displayrterror(rt, errfnnotopen);
    return -1;
}

int channelargument(filesrun& rt, datum& out) {
    datum arg;
    getdata(rt, nextref(rt), arg);
    out.number = 0;
    out.text.clear();
    return functionfcb(rt, arg.number);
}

int currentfcb(filesrun& rt) {
    int i = findfcb(rt.files, rt.files.currentfile);
    if (i < 0) displayrterror(rt, errnotopen);
    return i;
}

void fmprintf(filesrun& rt, int thefcb, uint8_t c) {
    fcblayout& b = rt.files.fcbs[size_t(thefcb)];
    std::FILE* f = b.filenumber.get();
    if (!f) {
        // A serial channel sends every byte as it is: a line end is the byte 10 alone.
        if (b.opentype == modeserial) writecom(rt, b, c);
        return;
    }
    if (c == lf && putc_unlocked(cr, f) == EOF) displayrterror(rt, errwrite);
    if (putc_unlocked(c, f) == EOF) displayrterror(rt, errwrite);
}

namespace {

// The current channel as an output destination. A destination is written
// only by a run that has channels, so the run is the files' view.
struct fileoutput final : outputdest {
    int column(consolerun& run) const override {
        filesrun& rt = static_cast<filesrun&>(run);
        int i = findfcb(rt.files, rt.files.currentfile);
        return i < 0 ? 1 : rt.files.fcbs[size_t(i)].fcurrentcol;
    }
    void put(consolerun& run, std::string_view text) const override {
        filesrun& rt = static_cast<filesrun&>(run);
        int i = writablefcb(rt, 0);
        if (i >= 0) channeltext(rt, i, text);
    }
    void newline(consolerun& run) const override {
        filesrun& rt = static_cast<filesrun&>(run);
        int i = writablefcb(rt, 0);
        if (i >= 0) channellineend(rt, i);
    }
    const outputdest& tabdest(const consolerun& rt) const override { return printdest(rt); }
};

} // namespace

const outputdest& channeldest() {
    static constexpr fileoutput channel;
    return channel;
}

// PRINT # item: E value. 232 ends the line, 235 pads with blanks to the
// next zone (columns 15, 29, 43, 57, 71) of the channel's line, 234 writes
// nothing more: what PRINT does, on the channel.
void rtfprint(filesrun& rt, int rtcmd) {
    int ending = rtcmd == opfprint ? itemendline : rtcmd == opfprintcomma ? itemendzone : itemendnone;
    printitem(rt, channeldest(), rtcmd, ending);
}

// WRITE # item: E value. 250 ends the line, 251 writes a comma.
void rtfwrite(filesrun& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    operandref r = nextref(rt);
    datum item;
    getdata(rt, r, item);
    int i = writablefcb(rt, 1);
    if (i < 0) return;
    std::string text;
    writetext(r, item, text);
    channeltext(rt, i, text);
    if (rtcmd == opwrite)
        channellineend(rt, i);
    else
        channeltext(rt, i, ",");
}

// INPUT # target: E subscripts, the target reference. A trapped error
// leaves the target as it was.
void rtfinput(filesrun& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    operandref target = nextref(rt);
    int i = inputfcb(rt);
    std::string field;
    int rc = 0;
    if (i >= 0) {
        bool isstring = target.type == otstringvar || target.type == otstringarray;
        rc = readfield(rt.files.fcbs[size_t(i)], isstring, field);
    }
    if (i < 0 || rc != 0) {
        skiplist(rt, target);
        if (rc != 0) displayrterror(rt, rc);
        return;
    }
    storeinput(rt, target, field);
}

// LINE INPUT # target: E subscripts, the target reference.
void rtflineinput(filesrun& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    operandref target = nextref(rt);
    int i = inputfcb(rt);
    std::string line;
    int rc = 0;
    if (i >= 0) rc = readline(rt.files.fcbs[size_t(i)], line);
    if (i < 0 || rc != 0) {
        skiplist(rt, target);
        if (rc != 0) displayrterror(rt, rc);
        return;
    }
    storeinput(rt, target, line);
}

// EOF(n): -1 once the channel met its end, else 0. LOC(n): the byte
// position of the channel (for an input channel, the look-ahead byte
// counts as read). On a serial channel LOC counts the bytes waiting, and
// the end is met once the other end has gone and everything it sent was
// read.
void rtfeof(filesrun& rt, int code, datum& out) {
    int i = channelargument(rt, out);
    if (i < 0) return;
    fcblayout& b = rt.files.fcbs[size_t(i)];
    if (b.opentype == modeserial) {
        if (code == fneof && b.eofstatus == 0 && comended(b)) b.eofstatus = 1;
        if (code != fneof) out.number = float(comloc(b));
    }
    if (code == fneof) {
        out.number = b.eofstatus == 1 ? -1.0f : 0.0f;
    } else if (b.opentype == moderandom || b.opentype == modebinary) {
        out.number = float(b.fposition);
    } else if (std::FILE* f = b.filenumber.get()) {
        long pos = std::ftell(f);
        out.number = pos < 0 ? 0.0f : float(pos);
    }
}

// INPUT$(count, n): up to count characters that have arrived on a serial
// channel, without waiting; a disk channel gives the empty string.
void rtfinputd(filesrun& rt, int, datum& out) {
    datum count, n;
    getdata(rt, nextref(rt), count);
    getdata(rt, nextref(rt), n);
    out.number = 0;
    out.text.clear();
    int16_t want = toint16(count.number);
    if (want == 0) return;
    int i = functionfcb(rt, n.number);
    if (i >= 0 && rt.files.fcbs[size_t(i)].opentype == modeserial)
        cominput(rt, want, rt.files.fcbs[size_t(i)], out.text);
}

} // namespace runtime
