// The program image and the bytecode walker.
#include <gtest/gtest.h>

#include <cstring>

#include "common/bytes.h"
#include "common/image.h"
#include "common/numconv.h"
#include "common/opcodes.h"
#include "common/operands.h"
#include "common/walk.h"

using namespace common;

// Checks the shared encodings from the smallest up: number records and constant texts, then whole
// images written, read back and validated, and last the listing of bytecode. helloimage supplies
// the valid program that the round trip proves acceptable and that the truncation and rejection
// tests then spoil. Reading and validating both give 0 for success and 235 for a bad image.
TEST(NumberRecord, BigEndianWithTwoZeroBytes) {
    uint8_t r[4] = {9, 9, 9, 9};
    putnumrec(r, 0x1234);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 0x12);
    EXPECT_EQ(r[3], 0x34);
    r[0] = 7; // the reader ignores bytes 0 and 1
    EXPECT_EQ(getnumrec(r), 0x1234);
}

TEST(ConstantText, IntegerAndFloatForms) {
    // Both buffers are exactly one record wide, 10 and 13 characters, with no room for a
    // terminator, so the strings below are built with an explicit length.
    char t[10];
    intconsttext(-32768, t);
    EXPECT_EQ(std::string(t, 10), "    -32768");
    EXPECT_EQ(parseintconst(reinterpret_cast<uint8_t*>(t)), -32768);
    char f[13];
    EXPECT_TRUE(floatconsttext(0.1f, f));
    EXPECT_EQ(std::string(f, 13), " 1.000000e-01");
    EXPECT_EQ(parsefloatconst(reinterpret_cast<uint8_t*>(f)), 0.1f);
    EXPECT_FALSE(floatconsttext(1.0f / 0.0f, f)); // "inf" is not in exponent form
}

TEST(NumConv, TruncatesThenKeepsLow16Bits) {
    EXPECT_EQ(toint16(2.9), 2);
    EXPECT_EQ(toint16(-2.9), -2);
    // The fraction goes first, leaving 40000; that exceeds 32767, so its low 16 bits read as
    // signed give 40000 - 65536 = -25536.
    EXPECT_EQ(toint16(40000.7), -25536);
    EXPECT_EQ(toint16(-0.5), 0);
    EXPECT_EQ(toint16(0.0 / 0.0), 0);
    EXPECT_EQ(toint16(1e30), -1); // saturated, then the low 16 bits
}

// The one-statement program PRINT "HELLO".
static programimage helloimage() {
    programimage img;
    setcaption(img, "DEMO");
    addliteral(img, reinterpret_cast<const uint8_t*>("HELLO"), 5);
    // The block marks stay even with nothing to compute. The literal's index follows its tag as
    // two bytes, high byte first.
    img.bytecode = {opprint, exprbegin, exprend, otliteral, 0, 0, opend};
    return img;
}

TEST(Image, HelloRoundTrip) {
    programimage img = helloimage();
    std::vector<uint8_t> bytes;
    EXPECT_EQ(writeimage(img, bytes), 0);
    EXPECT_EQ(bytes.size(), imagesize(img));
    // font cell, geometry 1 1 80 25, caption
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
    // Five four-byte numbers come first, so the caption starts at 20. The fifth byte compared is
    // the zero that ends it.
    EXPECT_EQ(std::memcmp(&bytes[20], "DEMO\0", 5), 0);
    // the image ends with the seven bytes of bytecode
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 7, bytes.end()), img.bytecode);
    programimage back;
    ASSERT_EQ(readimage(bytes.data(), bytes.size(), back), 0);
    EXPECT_EQ(captionof(back), "DEMO");
    // helloimage adds no float constant; the one found is the reserved zero.
    EXPECT_EQ(back.floatconsts.size(), 1u);
    EXPECT_EQ(back.bytecode, img.bytecode);
    EXPECT_EQ(back.sliteralbuf.size(), 5u);
    EXPECT_EQ(validateimage(back), 0);
}

TEST(Image, ThirtyCharacterCaptionHasNoTerminator) {
    programimage img;
    std::string name(30, 'A');
    setcaption(img, name + "BC");
    EXPECT_EQ(captionof(img), name);
}

TEST(Image, TruncatedAtEveryLengthIsRejected) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(writeimage(helloimage(), bytes), 0);
    // Stops one short of the full size, the one length that must be accepted.
    for (size_t n = 0; n < bytes.size(); ++n) {
        programimage back;
        EXPECT_EQ(readimage(bytes.data(), n, back), 235) << n;
    }
}

TEST(Walker, RejectsReferencesOutsideTheTables) {
    programimage img = helloimage();
    img.bytecode = {opprint, exprbegin, exprend, otliteral, 0, 1, opend}; // literal 1 does not exist
    EXPECT_EQ(validateimage(img), 235);
    img.bytecode = {opgoto, 0, 0, 0, 99, opend}; // jump outside the bytecode
    EXPECT_EQ(validateimage(img), 235);
    img.bytecode = {opprint, exprbegin, exprend}; // runs past the end
    EXPECT_EQ(validateimage(img), 235);
    img.bytecode = {9, opend}; // no opcode
    EXPECT_EQ(validateimage(img), 235);
}

TEST(Walker, NestedFunctionArgumentsAreConsumedInOrder) {
    // PRINT LEFT$(MID$(A$, 1, 2), 1)
    std::vector<uint8_t> code = {opprint,     exprbegin, exprend, otfunction, 0, fnleft, otfunction, 0, fnmid,
                                 otstringvar, 0,         0,       otintconst, 0, 0,      otintconst, 0, 1,
                                 otintconst,  0,         0,       opend};
    std::string text = listbytecode(code.data(), code.size());
    EXPECT_EQ(text, "    0  PRINT { } LEFT$( MID$( sv0 ic0 ic1 ) ic0 )\n   21  END\n");
}

TEST(Reader, ReadsPastTheEndGiveZeroAndAdvanceByTheLayout) {
    // Over every cut of one buffer, so that the whole-read path and the
    // byte-by-byte path at the end both run: a byte beyond the cut reads as
    // 0, the position moves by the item's size, and a cursor notes the
    // overrun exactly when the item does not fit.
    const uint8_t full[] = {0x81, 0x02, 0x83, 0x04, 0x85};
    for (size_t size = 0; size <= sizeof full; ++size) {
        SCOPED_TRACE(size);
        auto at = [&](size_t i) -> unsigned { return i < size ? full[i] : 0; };
        uint32_t pos = 1;
        EXPECT_EQ(readbyte(full, size, pos), at(1));
        EXPECT_EQ(pos, 2u);
        pos = 1;
        EXPECT_EQ(readword(full, size, pos), at(1) << 8 | at(2));
        EXPECT_EQ(pos, 3u);
        pos = 1;
        operandref r = readref(full, size, pos);
        EXPECT_EQ(r.type, at(1));
        EXPECT_EQ(r.number, at(2) << 8 | at(3));
        EXPECT_EQ(pos, 4u);
        codecursor c{full, size, 0};
        EXPECT_EQ(c.label(), at(2) << 8 | at(3));
        EXPECT_EQ(c.pos, 4u);
        EXPECT_EQ(c.overrun, size < 4);
        EXPECT_EQ(c.byte(), at(4));
        EXPECT_EQ(c.overrun, size < 5);
    }
}
