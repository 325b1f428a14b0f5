// PRINT USING formatting: fields, rounding and carry, commas, literal text
// around fields and the bounds of the format buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/console/console.h"

namespace runtime {
namespace {

// What a PRINT USING statement with these number items prints, without the
// line end: the leading literal, then per item its field and the literal
// text after it.
std::string printusing(const std::string& format, const std::vector<float>& items) {
    usingstate u;
    std::string out, literal;
    setusing(u, format, literal);
    out += literal;
    for (float x : items) {
        usingfield f = readusingfield(u);
        out += formatusing(x, f.w, f.d, f.k, f.formatstring);
        nextusingliteral(u, f, literal);
        out += literal;
    }
    return out;
}

struct numbercase {
    const char* format;
    float value;
    const char* expected;
};

// The six-decimal text PRINT USING starts from is snprintf's "%f", to the
// last digit and sign, for every kind of single below 2^31.
TEST(Using, FixedTextIsPrintfs) {
    std::vector<float> values = {0.0f,   -0.0f,        0.5f,       -0.5f,     1e-7f,       -1e-7f,
                                 5e-7f,  4.999999e-7f, 0.0000005f, 1.5e-6f,   2.5e-6f,     0.1f,
                                 0.125f, 3.14159f,     2.345f,     999999.9f, 16777216.0f, 2147483520.0f,
                                 1e-38f, 1.4e-45f,     -123.4567f};
    uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        uint32_t bits = state;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
        values.push_back(float(int32_t(state >> 8) % 100000) / 64.0f);
        values.push_back(float(int32_t(state % 2000000) - 1000000) * 0.0000005f);
    }
    for (float v : values) {
        char got[64], want[80];
        if (formatfixed6(v, got) == 0) {
            EXPECT_FALSE(std::fabs(double(v)) < 2147483648.0) << v;
            continue;
        }
        std::snprintf(want, sizeof want, "%f", double(v));
        ASSERT_STREQ(got, want) << v;
    }
}

TEST(Using, NumbersInOneField) {
    const numbercase cases[] = {
        {"###.##", 3.14159f, "  3.14"},
        {"###.##", 2.345f, "  2.35"}, // rounded on the text
        {"###.##", -1.5f, " -1.50"},
        {"###.##", 0, "  0.00"},
        {"###", 2.7f, "  2"},     // no rounding without decimals
        {"###", 12345, "%12345"}, // too wide: the whole number behind "%"
        {"###", -2.7f, " -2"},
        {"#,###", 1234, "1,234"},
        {"#,###", 12, "   12"}, // a comma before the first digit is a blank
        {"#,###,###", 1234567, "1,234,567"},
        {"#,###,###", 4567, "    4,567"},
        {"#.#", 9.96f, "%10.0"},    // the carry makes it too wide
        {"##.#", -9.96f, "%-10.0"}, // the carry goes after the sign
        {"##.#", 99.96f, "%100.0"},
        {"#,###", 12345, "%12345"},      // no commas in the overflow text
        {"#.###", 0.0005f, "0.001"},     // carry through the decimals
        {"#.######", 0.25f, "0.250000"}, // six decimals: the text as it is
        {"#.########", 0.5f, "0.50000000"},
        {".##", 0.5f, ". 0"}, // the point before the first '#' is literal text
        {",,,", 5, ",,,"},    // no '#': literal text, no field
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printusing(c.format, {c.value}), c.expected) << c.format << " with " << c.value;
    }
}

TEST(Using, FieldShape) {
    usingstate u;
    std::string literal;
    setusing(u, "#,##.#,#x", literal);
    usingfield f = readusingfield(u);
    EXPECT_EQ(f.w, 6); // '#' and '.' positions
    EXPECT_EQ(f.d, 3); // characters after the point, commas included
    EXPECT_EQ(f.k, 2);
    EXPECT_EQ(f.formatstring, "#,##.#,#");
}

TEST(Using, LiteralTextAroundFields) {
    EXPECT_EQ(printusing("Total: ## units", {42}), "Total: 42 units");
    EXPECT_EQ(printusing("## ##", {1, 2, 3}), " 1  2"); // the third item has no field
    EXPECT_EQ(printusing("[###]", {7}), "[  7]");
    EXPECT_EQ(printusing("no fields", {1}), "no fields");
    EXPECT_EQ(printusing("", {1}), "");
}

TEST(Using, StringItemMovesPastItsField) {
    usingstate u;
    std::string literal;
    setusing(u, "A#####B##", literal);
    EXPECT_EQ(literal, "A");
    usingfield f = readusingfield(u); // a string item takes the field without being shaped by it
    nextusingliteral(u, f, literal);
    EXPECT_EQ(literal, "B");
    f = readusingfield(u);
    EXPECT_EQ(formatusing(5, f.w, f.d, f.k, f.formatstring), " 5");
}

TEST(Using, LineFeedEndsTheFormat) { EXPECT_EQ(printusing("a##\nb##", {1, 2}), "a 1"); }

TEST(Using, LongFormatIsCut) {
    std::string format(300, 'x');
    format += "##";
    usingstate u;
    std::string literal;
    setusing(u, format, literal);
    EXPECT_EQ(literal.size(), size_t(usingmaxformat));
    EXPECT_EQ(u.usingbuf[usingmaxformat], usingendmark);
    EXPECT_EQ(u.usingbuf[usingmaxformat + 1], 0);
    EXPECT_EQ(readusingfield(u).w, 0);
}

TEST(Using, ClearedFormatHasNoField) {
    usingstate u;
    std::string literal;
    setusing(u, "##", literal);
    clearusing(u);
    EXPECT_EQ(readusingfield(u).w, 0);
    EXPECT_EQ(u.usingp, 0);
}

TEST(Using, HugeAndOddValuesStayBounded) {
    EXPECT_EQ(formatusing(3.0e38f, 3, 0, 0, "###"), "%300000000549775575777803994281145270272");
    EXPECT_EQ(formatusing(-3.0e38f, 5, 2, 0, "##.##"), "%-300000000549775575777803994281145270272.00");
    EXPECT_EQ(formatusing(1.0e38f, 0, 0, 0, ""), ""); // no field: nothing
    EXPECT_EQ(formatusing(1.0f / 0.0f, 5, 2, 0, "##.##"), "  inf");
}

} // namespace
} // namespace runtime
