// The program image: everything behind the 19,995-byte stub of a compiled
// executable. Fields are read and written strictly in file order; there is
// no signature, version or checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace common {

constexpr size_t stubsize = 19995;         // bytes of the launcher stub before the image
constexpr size_t windownamesize = 30;      // caption bytes, zero-ended when shorter
constexpr size_t intconsttextsize = 10;    // "%10d"
constexpr size_t floatconsttextsize = 13;  // "%13.6e"
constexpr size_t literalentrysize = 6;     // 0, start (2), 0, length (2)
constexpr uint16_t maxarraysinimage = 100; // array numbers 0..99

struct programimage {
    uint16_t charxsize = 0; // font cell; both 0: the run time chooses
    uint16_t charysize = 0;
    uint16_t leftcol = 1; // text window, counted from 1
    uint16_t toprow = 1;
    uint16_t rightcol = 80;
    uint16_t bottomrow = 25;
    std::array<uint8_t, windownamesize> windowname{};
    uint16_t endcomint = 0; // variables named in COMMON, by kind
    uint16_t endcomfloat = 0;
    uint16_t endcomarray = 0;
    uint16_t endcomstring = 0;
    uint16_t intvarcount = 0;
    uint16_t floatvarcount = 1; // float variable 0 is ERR
    uint16_t stringvarcount = 0;
    std::vector<int16_t> intconsts;
    std::vector<float> floatconsts{0.0f}; // entry 0 is reserved and holds 0.0
    std::vector<uint8_t> sliteralbuf;     // literal characters, back to back
    std::vector<uint8_t> sliteralpbuf;    // the literal directory, 6 bytes an entry
    uint16_t firstdatapointer = 0;        // offset of the first DATA text, 0 when none
    std::vector<uint8_t> bytecode;        // ends with the end opcode 0
};

// The caption as text (up to its zero byte, at most 30 characters).
std::string captionof(const programimage& img);
void setcaption(programimage& img, const std::string& caption); // cut to 30 bytes

// Constant texts as they stand in the image.
void intconsttext(int16_t v, char out[intconsttextsize]);
int16_t parseintconst(const uint8_t* text);
// Returns false when the text is not in exponent form (index 9 is not 'e'),
// which the compiler reports as an error; the 13 characters are made anyway.
bool floatconsttext(float v, char out[floatconsttextsize]);
float parsefloatconst(const uint8_t* text);

// Literal directory entry k: start and length in sliteralbuf. Returns false
// when there is no such entry or it lies outside the literal text. The
// second form reads a directory kept apart from its image, whose literal
// text is textsize bytes long.
bool getliteral(const programimage& img, uint16_t k, uint16_t& start, uint16_t& length);
// Inline: a PRINT of a literal reads its entry on every item.
inline bool getliteral(const std::vector<uint8_t>& directory, size_t textsize, uint16_t k, uint16_t& start,
                       uint16_t& length) {
    size_t at = size_t(k) * literalentrysize;
    if (at + literalentrysize > directory.size()) return false;
    start = getword(&directory[at + 1]);
    length = getword(&directory[at + 4]);
    return size_t(start) + length <= textsize;
}
void addliteral(programimage& img, const uint8_t* text, size_t length);

// Writes fields 1 to 20. Returns the number of float constants that did not
// print in exponent form (0 when all is well).
[[nodiscard]] int writeimage(const programimage& img, std::vector<uint8_t>& out);

// Reads an image (the bytes after the stub). Returns 0, or 235 when the
// image is truncated or its counts are inconsistent.
[[nodiscard]] int readimage(const uint8_t* data, size_t size, programimage& img);

// The size of an image with nint integer and nfloat float constants,
// literalbytes of literal text, directorybytes of literal directory and
// codebytes of bytecode: the fixed fields (font cell, text window, caption
// and eight counts), then every section behind its count.
constexpr size_t imagebytes(size_t nint, size_t nfloat, size_t literalbytes, size_t directorybytes,
                            size_t codebytes) {
    constexpr size_t numrec = 4; // a number record
    return 4 + 4 * numrec + windownamesize + 8 * numrec + numrec + nint * intconsttextsize + numrec +
           nfloat * floatconsttextsize + numrec + literalbytes + numrec + directorybytes + numrec + numrec +
           codebytes;
}
// No image is larger: every count is a 16-bit number.
constexpr size_t maximagesize = imagebytes(65535, 65535, 65535, 65535, 65535);

// The size of the image writeimage produces.
size_t imagesize(const programimage& img);

} // namespace common
