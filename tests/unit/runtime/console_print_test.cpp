// PRINT on the screen and the printer: number texts, blanks around
// numbers, zones, TAB, the fast path of strings, and LPRINT's columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime {
namespace {

// Checks how numbers become text, and how numbers, strings, zone fills and TAB move the print
// column, on the screen of a fake host and in a printer file. The number tests call the text
// functions directly; the others share a fixture whose console state they set up by hand. After
// printing they read back the grid, the host's transcript or the file. Which of the two columns a
// print call moves, the screen's or the printer's, depends on cprinterflag.
TEST(NumberText, SevenSignificantDigitsWithoutBlanks) {
    struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {1.5f, "1.5"},
        {-2.25f, "-2.25"},
        {1.0f / 3.0f, "0.3333333"},
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {1e20f, "1e+20"},
        {100000.0f, "100000"},
        {-32768.0f, "-32768"},
    };
    // 1234567 just fits into seven digits, while 12345678 is rounded to 1.234568 and gets an
    // exponent. At the small end 0.0001 is still written out and 0.00001 is not.
    for (auto& c : cases)
        EXPECT_EQ(numbertext(c.value), c.text) << c.value;
    EXPECT_EQ(integertext(-32768), "-32768");
    EXPECT_EQ(integertext(7), "7");
}

// The format itself, blanks removed, to compare the number texts with.
std::string formatted(const char* format, double v) {
    char buf[64];
    // A width in the format pads short numbers on the left, which is why the blanks are dropped
    // below.
    std::snprintf(buf, sizeof buf, format, v);
    std::string text;
    for (const char* p = buf; *p; ++p)
        if (*p != ' ') text.push_back(*p);
    return text;
}

TEST(NumberText, SameAsTheFormatForEveryKindOfValue) {
    // Whole numbers, halves and finer binary fractions (written without
    // the format), the edges of seven digits, and a spread of arbitrary
    // bit patterns (which take the format's rounding and exponents).
    std::vector<float> values = {0.0f,       -0.0f,       9999999.0f, -9999999.0f, 10000000.0f,
                                 8388607.5f, 4194303.75f, 0.0078125f, -0.0078125f, 0.00390625f,
                                 1e-4f,      1e-5f,       65535.5f,   1.0f / 3.0f};
    // i * 0.5 and i / 128 are exact in binary, i * 0.1 mostly is not, and i * 151 goes up to
    // 3020000, still within seven digits.
    for (int32_t i = -20000; i <= 20000; ++i) {
        values.push_back(float(i));
        values.push_back(float(i) * 0.5f);
        values.push_back(float(i) / 128.0f);
        values.push_back(float(i) * 0.1f);
        values.push_back(float(i) * 151.0f);
    }
    // The start value is fixed, so a failing value turns up again in the next run.
    uint32_t bits = 12345;
    for (int i = 0; i < 50000; ++i) {
        bits = bits * 1103515245u + 12345u;
        float f;
        // The shift binds tighter than the xor, so bits 13 to 31 are mixed into bits 7 to 25.
        uint32_t b = bits ^ (bits >> 13) << 7;
        // The pattern may be a NaN or an infinity, so the loop below compares texts: a NaN is not
        // even equal to itself.
        std::memcpy(&f, &b, sizeof f);
        values.push_back(f);
    }
    for (float v : values)
        ASSERT_EQ(numbertext(v), formatted("%10.7g", double(v))) << v;
    // The counter is an int because an int16_t can't go past 32767 to end the loop.
    for (int v = -32768; v <= 32767; ++v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", v);
        ASSERT_EQ(integertext(int16_t(v)), buf);
    }
}

TEST(NumberText, ChannelFormsForPrintAndWrite) {
    // With 0 the text has a blank in place of a missing minus sign and one behind; with 1 it is
    // bare.
    EXPECT_EQ(printffloat(1.5f, 0), " 1.5 ");
    EXPECT_EQ(printffloat(1.5f, 1), "1.5");
    EXPECT_EQ(printffloat(-2.0f, 0), "-2 ");
    EXPECT_EQ(printfinteger(7, 0), " 7 ");
    EXPECT_EQ(printfinteger(-7, 0), "-7 ");
    EXPECT_EQ(printfinteger(-7, 1), "-7");
}

// The members are initialised in this order, and it matters: rt needs h, and con is a reference
// into rt.
struct printing : ::testing::Test {
    fakehost h;
    runstate rt{h};
    consolestate& con = rt.console;

    std::string row(int r) {
        std::string s;
        for (int c = 1; c <= screencols; ++c)
            s.push_back(char(con.backdisplay[size_t(r)][size_t(c)]));
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    // Runs one TAB(n) call with n as float constant 0.
    void tab(float n) {
        rt.core.runtimefloatc = {n};
        // rtftab fetches its argument from the byte code itself. It takes the type byte and two
        // more, so runpoint ends at 3 and the last two zeros stay unread.
        rt.core.runtime = {common::otfloatconst, 0, 0, 0, 0};
        rt.core.runpoint = 0;
        datum out;
        // TAB moves the column itself and must hand back an empty text, or PRINT would write the
        // old one after it.
        out.text = "junk";
        rtftab(rt, common::fntab, out);
        EXPECT_EQ(out.text, "");
        EXPECT_EQ(rt.core.runpoint, 3u);
    }
};

TEST_F(printing, NumbersGetABlankBeforeUnlessNegativeAndOneAfter) {
    printfloat(rt, 5);
    printfloat(rt, -5);
    printfloat(rt, 0);
    EXPECT_EQ(h.transcript, " 5 -5  0 ");
    printinteger(rt, 7);
    // Three numbers of three characters and " 7 " make twelve, so the next column is 13.
    EXPECT_EQ(con.currentcol, 13);
    printinteger(rt, -32768);
    EXPECT_EQ(h.transcript, " 5 -5  0  7 -32768 ");
}

TEST_F(printing, CommaMovesToTheNextZone) {
    printfloat(rt, 1);
    zonefill(rt);
    EXPECT_EQ(con.currentcol, 15);
    printfloat(rt, 2);
    EXPECT_EQ(row(1), " 1" + std::string(13, ' ') + "2"); // the 2 after its blank, at column 16

    con.currentrow = 2;
    con.currentcol = 1;
    printstring(rt, "fourteen chars");
    zonefill(rt); // ends exactly at a zone start: no blanks
    EXPECT_EQ(con.currentcol, 15);
    printstring(rt, "X");
    EXPECT_EQ(row(2), "fourteen charsX");

    con.currentcol = 72; // past the last zone
    zonefill(rt);
    EXPECT_EQ(con.currentcol, 72);
    con.currentcol = 71;
    zonefill(rt);
    EXPECT_EQ(con.currentcol, 71);
    // Zones start every 14 columns, at 1, 15, 29, 43, 57 and 71, so 58 goes on to 71, the last
    // start.
    con.currentcol = 58;
    zonefill(rt);
    EXPECT_EQ(con.currentcol, 71);
}

// The next zone start after column 5 is 15, but the region ends at 10. The blanks stop at the wrap
// and are not continued in row 4.
TEST_F(printing, ZoneFillInANarrowRegionEndsAtTheWrap) {
    con.imaxcol = 10;
    con.currentrow = 3;
    con.currentcol = 5;
    zonefill(rt);
    EXPECT_EQ(con.currentrow, 4);
    EXPECT_EQ(con.currentcol, 1);
}

TEST_F(printing, TabOnTheSameAndOnTheNextLine) {
    con.currentrow = 5;
    tab(10);
    EXPECT_EQ(con.currentcol, 10);
    printstring(rt, "X");
    EXPECT_EQ(row(5), "         X");
    con.currentcol = 20;
    // Column 20 is past the target, so a new line comes first; 10.9 is truncated to 10, not
    // rounded to 11.
    tab(10.9f);
    EXPECT_EQ(con.currentrow, 6);
    EXPECT_EQ(con.currentcol, 10);
    // Targets that truncate to 0 move nothing.
    tab(0);
    tab(0.5f);
    EXPECT_EQ(con.currentcol, 10);
    tab(10);
    EXPECT_EQ(con.currentcol, 10);
    EXPECT_EQ(con.currentrow, 6);
}

TEST_F(printing, StringsThatFitAreDrawnAtOnce) {
    con.currentrow = 4;
    printstring(rt, "HELLO");
    ASSERT_EQ(h.draws.size(), 1u);
    EXPECT_EQ(h.draws[0], "4,1,7:HELLO");
    EXPECT_EQ(con.currentcol, 6);
    h.draws.clear();
    con.currentcol = 76; // would reach column 80: written cell by cell and wrapped
    printstring(rt, "ABCDE");
    EXPECT_EQ(h.draws.size(), 5u);
    EXPECT_EQ(con.currentrow, 5);
    EXPECT_EQ(con.currentcol, 1);
    h.draws.clear();
    // The 29 moves the cursor back onto the a, so b replaces it in the grid while the transcript
    // keeps both. The literal is split because b would otherwise be read as a hex digit.
    printstring(rt, "a\x1d"
                    "b"); // a control character goes through cprint
    EXPECT_EQ(row(5), "b");
    EXPECT_EQ(h.transcript, "HELLOABCDEab");
}

TEST_F(printing, PendingLineFeedScrollsBeforeAString) {
    con.currentrow = 25;
    // 79 characters stop at column 80 without a wrap, so the r alone fills the row.
    printstring(rt, std::string(79, 'q'));
    printstring(rt, "r"); // reaches column 80: wraps into the pending state
    EXPECT_EQ(con.currentrow, 26);
    printstring(rt, "s");
    EXPECT_EQ(h.scrolls.size(), 1u);
    EXPECT_EQ(row(24), std::string(79, 'q') + "r");
    EXPECT_EQ(row(25), "s");
}

// Points WTW_PRINTER at an empty temporary file. TearDown runs before rt is destroyed, so the file
// may be removed while con.printer still has it open, which POSIX allows.
struct printer : printing {
    std::string path;
    void SetUp() override {
        char name[] = "/tmp/wtwprinterXXXXXX";
        // mkstemp writes the final name into the array, so it can't be a constant string.
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
        setenv("WTW_PRINTER", path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("WTW_PRINTER");
        std::remove(path.c_str());
    }
    std::string printed() {
        // The file is read through a second stream, so buffered bytes must be flushed first. The
        // null test matters: fflush(nullptr) would flush every open output stream instead.
        if (con.printer) std::fflush(con.printer.get());
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

TEST_F(printer, LprintCountsPrinterColumnsAndEndsLinesWithCrLf) {
    con.cprinterflag = 1;
    printstring(rt, "AB");
    zonefill(rt);
    printstring(rt, "C");
    docrlf(rt);
    // AB leaves the column at 3, and 12 blanks bring it to 15.
    EXPECT_EQ(printed(), "AB" + std::string(12, ' ') + "C\r\n");
    EXPECT_EQ(con.pcurrentcol, 1);
    printfloat(rt, 1.5f);
    EXPECT_EQ(con.pcurrentcol, 6);
    tab(3); // past column 3: a new printer line
    EXPECT_EQ(con.pcurrentcol, 3);
    printstring(rt, "\x07");
    EXPECT_EQ(printed(), "AB" + std::string(12, ' ') + "C\r\n 1.5 \r\n  \x07");
    // The screen was not touched.
    EXPECT_EQ(h.transcript, "");
    EXPECT_EQ(con.currentrow, 1);
    EXPECT_EQ(con.currentcol, 1);
}

TEST_F(printer, PrinterBytesAreAppendedToTheFile) {
    {
        std::ofstream f(path, std::ios::binary);
        f << "old\n";
    }
    pprint(rt, 'x');
    EXPECT_EQ(printed(), "old\nx");
}

TEST_F(printing, WithoutAPrinterSettingBytesGoNowhere) {
    unsetenv("WTW_PRINTER");
    pprint(rt, 'x');
    EXPECT_FALSE(con.printer);
    // The column advances even though the byte is dropped.
    EXPECT_EQ(con.pcurrentcol, 2);
}

} // namespace
} // namespace runtime
