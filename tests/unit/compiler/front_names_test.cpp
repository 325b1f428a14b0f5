// Names, types and constants: operand types from the text, variable
// numbers per kind, the constant pools and the literal pool.
#include "front_fixture.h"

using namespace compiler;
using fronttest::ready;

TEST(FrontNames, TypesComeFromTheText) {
    compilestate cs;
    struct {
        const char* text;
        int type;
    } cases[] = {
        {"\"HI\"", 31}, {"A", 3},          {"A%", 6},       {"A$", 2},      {"A!", 3},
        {"A#", 3},      {"A%$", 2},        {"A$%", 6},      {"A[I%]", 4},   {"A%[I]", 7},
        {"A$[I%]", 5},  {"(A", 4},         {"(A$", 5},      {"(B%", 7},     {"~01", 32},
        {"|02", 34},    {"`03", 33},       {"&HFF", 1},     {"&X", 1},      {"7", 8},
        {"7.0", 8},     {"32767", 8},      {"7.5", 1},      {"32768", 1},   {"65535", 1},
        {"100000", 1},  {"2E3", 8},        {"5E4", 1},      {"1E20", 1},    {"1E-3", 1},
        {"3E-7", 1},    {"144.E-21", 1},   {"1E-30", 1},    {".5", 1},      {"LEFT$[A$,2]", 253},
        {"RNDX", 253},  {"POSITION", 253}, {"INKEY$", 253}, {"INKEY$X", 2}, {"INT", 253},
        {"INTX", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gettype(cs, c.text), c.type) << c.text;
}

// A code of 0 means the text names no function. What follows the name can change the answer: DIR$
// alone is 110, DIR$ with an opening [ or ( is 111, and TIME$X is not a function at all.
TEST(FrontNames, FunctionRecognition) {
    struct {
        const char* text;
        int code;
    } cases[] = {
        {"ASC[A$]", 1},  {"CSRLIN", 12},  {"RND", 15},       {"INSTR[A$,B$]", 22}, {"LEFT$ ", 103},
        {"DATE$]", 109}, {"DIR$", 110},   {"DIR$[A$]", 111}, {"DIR$(", 111},       {"INPUT$[1]", 115},
        {"TIME$X", 0},   {"ABSOLUTE", 0}, {"X", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookforfunc(c.text), c.code) << c.text;
    // Argument counts come from the common function table: RND drops its
    // arguments, INSTR takes 2 or 3, INPUT$ 1 or 2, MID$ exactly 3.
    struct {
        int code, n;
        bool ok;
    } counts[] = {
        {15, 0, false}, {15, 1, false},  {22, 2, true},  {22, 3, true},  {22, 1, false},
        {23, 2, true},  {23, 3, false},  {115, 1, true}, {115, 2, true}, {115, 3, false},
        {104, 3, true}, {104, 2, false}, {111, 1, true}, {111, 2, true}, {100, 1, false},
    };
    for (const auto& c : counts)
        EXPECT_EQ(acceptsarguments(c.code, c.n), c.ok) << c.code << " with " << c.n;
}

TEST(FrontNames, EachKindIsNumberedFromZeroAndArraysShareOneCount) {
    compilestate cs;
    ready(cs); // ERR is float variable 0
    EXPECT_EQ(findname(cs, "A%", 6), 0);
    // ERR already holds float number 0, so the first float added here gets 1, while A% above and
    // A$ below start their own kinds at 0.
    EXPECT_EQ(findname(cs, "A", 3), 1);
    EXPECT_EQ(findname(cs, "A$", 2), 0);
    // The array types 4, 5 and 7 draw on one counter, so these get 0, 1 and 2 although each is the
    // first of its type.
    EXPECT_EQ(findname(cs, "(A", 4), 0);
    EXPECT_EQ(findname(cs, "(B$", 5), 1);
    EXPECT_EQ(findname(cs, "(C%", 7), 2);
    EXPECT_EQ(findname(cs, "B", 3), 2);
    // Found again, also through a subscripted reference or a newline end.
    EXPECT_EQ(findname(cs, "A\n", 3), 1);
    EXPECT_EQ(findname(cs, "B$[I%+1]", 5), 1);
    EXPECT_EQ(findname(cs, "C%[2]", 7), 2);
    EXPECT_EQ(findname(cs, "ERR", 3), 0);
    int n = -1;
    // The match is on the whole name: A and B are in the table, AB is not.
    EXPECT_FALSE(lookupname2(cs.names, "AB", 3, n));
    // No name ~07 was entered; its number, 7, comes from the digits in the text.
    EXPECT_TRUE(lookupname2(cs.names, "~07", 32, n));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(findnumtype1(cs.names, 3), 3);
    EXPECT_EQ(findnumtype1(cs.names, 6), 1);
    // The count is per type even for arrays: three arrays exist, but one of them has type 4.
    EXPECT_EQ(findnumtype1(cs.names, 4), 1);
    // Record: length, type, name, 0.
    const uint8_t* r = cs.names.variablenames.data();
    // The length word counts the whole record, itself included: two words (4 bytes), the three
    // letters of ERR and the closing 0 make 8.
    EXPECT_EQ(common::getword(r), 4 + 3 + 1);
    EXPECT_EQ(common::getword(r + 2), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 4)), "ERR");
}

TEST(FrontNames, VeryLongNamesAreKeptAt127Characters) {
    compilestate cs;
    ready(cs);
    std::string longname(200, 'Q');
    int n = findname(cs, longname, 3);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(findname(cs, longname, 3), 1);
    // The Z is character 128, so it is cut off before the comparison and the entry made above is
    // found again.
    EXPECT_EQ(findname(cs, std::string(127, 'Q') + "Z", 3), 1); // the same 127 characters
}

TEST(FrontNames, AFullNameTableEndsTheCompiler) {
    compilestate cs;
    // The table is sized by hand instead of through ready, with a buffer twice as large as the
    // limit. A record for VARIABLE0 takes 4 + 9 + 1 = 14 bytes, so 200 bytes are used up long
    // before the 100 tries are over.
    cs.names.variablenames.assign(400, 0);
    cs.names.maxname = 200;
    for (int k = 0; k < 100 && !cs.diag.fatal; ++k)
        findname(cs, "VARIABLE" + std::to_string(k), 3);
    EXPECT_EQ(cs.diag.fatal, 225);
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  Out of sv space");
}

// Hexadecimal text is cut to 16 bits and read as signed: &HFFFF gives -1, and &H12345 (74565)
// keeps &H2345, which is 9029. Decimal text is not wrapped, so 65535 stays 65535.
TEST(FrontConstants, FloatConstantsIncludingHexadecimal) {
    compilestate cs;
    ready(cs);
    struct {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f},          {"&HFF", 255}, {"&HFFFF", -1},   {"&H8000", -32768}, {"&H7FFF", 32767},
        {"&H12345", 9029},      {"&Q1", 0},    {"65535", 65535}, {"1E-30", 1e-30f},  {"3E-7", 3e-7f},
        {"144.E-21", 144e-21f}, {"0X1A", 0},
    };
    int index = 1; // entry 0 is reserved
    for (const auto& c : cases) {
        EXPECT_EQ(putfloatconst(cs, c.text), index) << c.text;
        EXPECT_EQ(cs.output.runtimefloatc[size_t(index)], c.value) << c.text;
        ++index;
    }
    EXPECT_EQ(cs.output.runtimefloatc[0], 0.0f);
    // The pointer names the next free entry: twelve constants after the reserved one leave it at
    // 13.
    EXPECT_EQ(cs.output.runfloatcpoint, index);
}

TEST(FrontConstants, IntegerConstantsTakeTheWholeText) {
    compilestate cs;
    ready(cs);
    // Integer constants start at entry 0, unlike floats. The exponent has to be read too: stopping
    // at the E would store 2 instead of 2000.
    EXPECT_EQ(putintconst(cs, "2E3"), 0);
    EXPECT_EQ(putintconst(cs, "7.0"), 1);
    EXPECT_EQ(putintconst(cs, "32767"), 2);
    EXPECT_EQ(putintconst(cs, "5"), 3);
    EXPECT_EQ(cs.output.runtimeintc[0], 2000);
    EXPECT_EQ(cs.output.runtimeintc[1], 7);
    EXPECT_EQ(cs.output.runtimeintc[2], 32767);
    EXPECT_EQ(cs.output.runintcpoint, 4);
}

TEST(FrontConstants, AFullPoolStopsTheCompile) {
    compilestate cs;
    ready(cs);
    cs.output.maxrunintcpoint = 3;
    EXPECT_EQ(putintconst(cs, "1"), 0);
    EXPECT_EQ(putintconst(cs, "2"), 1);
    EXPECT_EQ(cs.diag.errors, 0);
    // The constant that fills the pool still gets its index, 2, but the same call reports the
    // error and sets killflag.
    EXPECT_EQ(putintconst(cs, "3"), 2);
    EXPECT_EQ(cs.diag.killflag, 1);
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  Out of constant space");

    compilestate f;
    ready(f);
    f.output.maxrunfloatcpoint = 3;
    EXPECT_EQ(putfloatconst(f, "1.5"), 1);
    EXPECT_EQ(f.diag.errors, 0);
    // With entry 0 reserved, a limit of 3 leaves room for two floats, so the second call already
    // fills the pool.
    EXPECT_EQ(putfloatconst(f, "2.5"), 2);
    EXPECT_EQ(f.diag.killflag, 1);
}

TEST(FrontConstants, LiteralsGoIntoThePoolWithTheirDirectoryEntry) {
    compilestate cs;
    ready(cs);
    EXPECT_EQ(putsliteral(cs, "\"HELLO\""), 0);
    // An empty literal adds no text but still takes a directory entry, so the next literal gets
    // index 2.
    EXPECT_EQ(putsliteral(cs, "\"\""), 1);
    EXPECT_EQ(putsliteral(cs, "\"open to the end\n"), 2);
    EXPECT_EQ(cs.output.sliteralbufp, 5u + 0u + 15u);
    EXPECT_EQ(cs.output.sliteralpbufp, 18u);
    const uint8_t* d = cs.output.sliteralpbuf.data();
    const uint8_t first[] = {0, 0, 0, 0, 0, 5};
    // Each directory entry takes 6 bytes and holds the offset of the text and its length. The
    // third one starts at byte 12 and says offset 5, length 15: its text follows HELLO directly,
    // and the newline that ended the open literal is not counted.
    const uint8_t third[] = {0, 0, 5, 0, 0, 15};
    EXPECT_TRUE(std::equal(first, first + 6, d));
    EXPECT_TRUE(std::equal(third, third + 6, d + 12));
    EXPECT_EQ(std::string(cs.output.sliteralbuf.begin(), cs.output.sliteralbuf.begin() + 5), "HELLO");
}

TEST(FrontConstants, LiteralSpaceRunningOutIsError202AndTheCompileGoesOn) {
    compilestate cs;
    ready(cs);
    cs.output.sliteralbufmax = 20;
    EXPECT_EQ(putsliteral(cs, "\"ABCDEFGHIJ\""), 0);
    EXPECT_EQ(putsliteral(cs, "\"ABCDEFGHIJK\""), -1); // would pass the end of the text space
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  Out of memory for string constants");
    // The refused literal used up neither text space nor an index, so this one gets 1. Unlike a
    // full constant pool, the error leaves killflag at 0.
    EXPECT_EQ(putsliteral(cs, "\"XY\""), 1); // still 6 bytes left
    EXPECT_EQ(cs.diag.killflag, 0);

    compilestate d;
    ready(d);
    d.output.sliteralpbufmax = 65; // room for one entry with 60 bytes to spare
    EXPECT_EQ(putsliteral(d, "\"A\""), 0);
    // Here it is the directory that runs out, and the result is the same -1 with one error.
    EXPECT_EQ(putsliteral(d, "\"B\""), -1);
    EXPECT_EQ(d.diag.errors, 1);
}
