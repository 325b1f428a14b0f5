// Reading and writing the program image, field by field in file order.
#include "common/image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/bytes.h"

namespace common {

// Converts a program image between its in-memory form and one flat run of bytes. The writer
// appends each field in a fixed order, and the reader takes them back in that same order through a
// cursor that remembers failure. Variable sections stand behind a 16-bit count, and numeric
// constants travel as fixed-width text, so both directions share the same small conversion
// helpers. A field added to one side has to be added at the same place on the other and in the
// size calculation.
std::string captionof(const programimage& img) {
    size_t n = 0;
    while (n < windownamesize && img.windowname[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(img.windowname.data()), n);
}

void setcaption(programimage& img, const std::string& caption) {
    img.windowname.fill(0);
    // A caption of 30 bytes or more fills the field and leaves no zero byte, which is why
    // captionof also stops at the field's width.
    std::memcpy(img.windowname.data(), caption.data(), std::min(caption.size(), windownamesize));
}

void intconsttext(int16_t v, char out[intconsttextsize]) {
    char buf[32];
    // The longest value, -32768, takes six characters, so the text is always exactly ten wide; the
    // closing zero is not copied.
    std::snprintf(buf, sizeof buf, "%10d", int(v));
    std::memcpy(out, buf, intconsttextsize);
}

// The field has no closing zero of its own, so it is copied and ended before strtol sees it. Only
// the low 16 bits are kept: a text of 40000 gives -25536, and one without a number gives 0.
int16_t parseintconst(const uint8_t* text) {
    char buf[intconsttextsize + 1];
    std::memcpy(buf, text, intconsttextsize);
    buf[intconsttextsize] = 0;
    long v = std::strtol(buf, nullptr, 10);
    return int16_t(uint16_t(uint64_t(v) & 0xFFFF));
}

bool floatconsttext(float v, char out[floatconsttextsize]) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%13.6e", double(v));
    std::memset(out, ' ', floatconsttextsize);
    size_t n = std::strlen(buf);
    std::memcpy(out, buf, std::min(n, floatconsttextsize));
    return out[9] == 'e';
}

float parsefloatconst(const uint8_t* text) {
    char buf[floatconsttextsize + 1];
    std::memcpy(buf, text, floatconsttextsize);
    buf[floatconsttextsize] = 0;
    return float(std::strtod(buf, nullptr));
}

bool getliteral(const programimage& img, uint16_t k, uint16_t& start, uint16_t& length) {
    return getliteral(img.sliteralpbuf, img.sliteralbuf.size(), k, start, length);
}

void addliteral(programimage& img, const uint8_t* text, size_t length) {
    uint8_t entry[literalentrysize] = {};
    // The start is the text size before the append, so this must run before the characters go in.
    // Adding CDE after AB stores 0, 0, 2, 0, 0, 3.
    putword(entry + 1, uint16_t(img.sliteralbuf.size()));
    putword(entry + 4, uint16_t(length));
    img.sliteralpbuf.insert(img.sliteralpbuf.end(), entry, entry + literalentrysize);
    img.sliteralbuf.insert(img.sliteralbuf.end(), text, text + length);
}

namespace {

void appendnumrec(std::vector<uint8_t>& out, uint16_t v) {
    uint8_t r[numrecsize];
    putnumrec(r, v);
    out.insert(out.end(), r, r + numrecsize);
}

void appendbytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

// A bounds-checked reader over the image bytes.
struct imagereader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool bad = false;
    // Failure is sticky: once a request runs past the end, every later one returns null too, so
    // callers can read on and test bad once. Since pos never exceeds size, the subtraction cannot
    // wrap.
    const uint8_t* take(size_t n) {
        if (bad || size - pos < n) {
            bad = true;
            return nullptr;
        }
        const uint8_t* p = data + pos;
        pos += n;
        return p;
    }
    // Gives 0 after a failure, so a count that could not be read describes an empty section.
    uint16_t numrec() {
        const uint8_t* p = take(numrecsize);
        return p ? getnumrec(p) : 0;
    }
};

} // namespace

int writeimage(const programimage& img, std::vector<uint8_t>& out) {
    int badfloats = 0;
    // The font cell is two bare 16-bit words, high byte first, not number records: 8 by 16 is
    // stored as 0, 8, 0, 16.
    uint8_t cell[4] = {uint8_t(img.charxsize / 256), uint8_t(img.charxsize % 256),
                       uint8_t(img.charysize / 256), uint8_t(img.charysize % 256)};
    appendbytes(out, cell, 4);
    appendnumrec(out, img.leftcol);
    appendnumrec(out, img.toprow);
    appendnumrec(out, img.rightcol);
    appendnumrec(out, img.bottomrow);
    appendbytes(out, img.windowname.data(), windownamesize);
    appendnumrec(out, img.endcomint);
    appendnumrec(out, img.endcomfloat);
    appendnumrec(out, img.endcomarray);
    appendnumrec(out, img.endcomstring);
    appendnumrec(out, img.intvarcount);
    appendnumrec(out, img.floatvarcount);
    appendnumrec(out, 0);
    appendnumrec(out, img.stringvarcount);
    appendnumrec(out, uint16_t(img.intconsts.size()));
    for (int16_t v : img.intconsts) {
        char t[intconsttextsize];
        intconsttext(v, t);
        appendbytes(out, t, intconsttextsize);
    }
    appendnumrec(out, uint16_t(img.floatconsts.size()));
    for (float v : img.floatconsts) {
        char t[floatconsttextsize];
        // A bad constant is counted but still written, because the count in front has already
        // promised its 13 bytes.
        if (!floatconsttext(v, t)) ++badfloats;
        appendbytes(out, t, floatconsttextsize);
    }
    appendnumrec(out, uint16_t(img.sliteralbuf.size()));
    appendbytes(out, img.sliteralbuf.data(), img.sliteralbuf.size());
    // This counts bytes, not entries: two literals give 12.
    appendnumrec(out, uint16_t(img.sliteralpbuf.size()));
    appendbytes(out, img.sliteralpbuf.data(), img.sliteralpbuf.size());
    appendnumrec(out, img.firstdatapointer);
    appendnumrec(out, uint16_t(img.bytecode.size()));
    appendbytes(out, img.bytecode.data(), img.bytecode.size());
    return badfloats;
}

size_t imagesize(const programimage& img) {
    return imagebytes(img.intconsts.size(), img.floatconsts.size(), img.sliteralbuf.size(),
                      img.sliteralpbuf.size(), img.bytecode.size());
}

int readimage(const uint8_t* data, size_t size, programimage& img) {
    constexpr int malformed = 235;
    imagereader r{data, size};
    img = programimage{};
    if (const uint8_t* cell = r.take(4)) {
        img.charxsize = uint16_t(cell[0] * 256 + cell[1]);
        img.charysize = uint16_t(cell[2] * 256 + cell[3]);
    }
    img.leftcol = r.numrec();
    img.toprow = r.numrec();
    img.rightcol = r.numrec();
    img.bottomrow = r.numrec();
    if (const uint8_t* name = r.take(windownamesize))
        std::memcpy(img.windowname.data(), name, windownamesize);
    img.endcomint = r.numrec();
    img.endcomfloat = r.numrec();
    img.endcomarray = r.numrec();
    img.endcomstring = r.numrec();
    img.intvarcount = r.numrec();
    img.floatvarcount = r.numrec();
    r.numrec(); // reserved
    img.stringvarcount = r.numrec();
    uint16_t n = r.numrec();
    img.intconsts.clear();
    // Testing bad ends the loop at the first missing entry, even when the count claims 65535.
    for (uint16_t i = 0; i < n && !r.bad; ++i)
        if (const uint8_t* t = r.take(intconsttextsize)) img.intconsts.push_back(parseintconst(t));
    uint16_t m = r.numrec();
    // A fresh image already holds the reserved 0.0, and the file carries that entry as well;
    // without clearing, every index would shift by one.
    img.floatconsts.clear();
    for (uint16_t i = 0; i < m && !r.bad; ++i)
        if (const uint8_t* t = r.take(floatconsttextsize)) img.floatconsts.push_back(parsefloatconst(t));
    uint16_t l = r.numrec();
    if (const uint8_t* t = r.take(l)) img.sliteralbuf.assign(t, t + l);
    uint16_t p = r.numrec();
    if (const uint8_t* t = r.take(p)) img.sliteralpbuf.assign(t, t + p);
    img.firstdatapointer = r.numrec();
    uint16_t b = r.numrec();
    if (const uint8_t* t = r.take(b)) img.bytecode.assign(t, t + b);
    // On this and the later error returns, img keeps whatever was read so far.
    if (r.bad) return malformed;
    // Counts that cannot describe a program: a directory that is not made of
    // whole entries, or a COMMON count above its kind's variable count.
    if (p % literalentrysize != 0) return malformed;
    // The image stores no array count, so that COMMON count is held against the fixed limit of 100
    // instead.
    if (img.endcomint > img.intvarcount || img.endcomfloat > img.floatvarcount ||
        img.endcomstring > img.stringvarcount || img.endcomarray > maxarraysinimage)
        return malformed;
    return 0;
}

} // namespace common
