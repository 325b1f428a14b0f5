// The expression compiler: the operations, modes, temporaries and result
// references an expression text compiles to, shown through the bytecode
// listing (each block wrapped in a PRINT statement).
#include <gtest/gtest.h>

#include "common/walk.h"
#include "compiler/core/compiler.h"

namespace compiler {
namespace {

// Holds one compile state with its tables set up and a few names entered. The loops below call
// SetUp again by hand for each case, because names and constants keep their numbers between
// compiles and would otherwise shift the fv and ic indexes that the listings expect.
struct exprtest : ::testing::Test {
    compilestate cs;
    void SetUp() override {
        ASSERT_EQ(setmemory(cs), 0);
        setupcommon(cs);
        // ERR goes in first and takes float index 0, so A to X follow from 1 and the next new
        // float name in a test, such as I, becomes fv6.
        putname2(cs, "ERR", 3);
        for (const char* name : {"A", "B", "C", "D", "X"})
            findname(cs, name, 3); // fv1 to fv5
    }
    // The listing of PRINT <text>, without the offset column, and the
    // result type through `type`.
    std::string compile(const std::string& text, int* type = nullptr) {
        // Rewinds the bytecode so that the listing starts at offset 0. The name and constant
        // tables are left as they are.
        cs.output.runpoint = 0;
        // Byte 200 is the PRINT opcode. It gives the expression a statement to stand in, and the
        // zero byte written after it ends the program for the lister.
        emitbyte(cs, 200);
        int t = compileexpression(cs, text);
        if (type) *type = t;
        emitbyte(cs, 0);
        common::programimage img = makeimage(cs);
        std::string l = common::listbytecode(img.bytecode.data(), img.bytecode.size(), &img);
        // Five columns of offset and two blanks go. The cut at the first line end then drops the
        // END line.
        l = l.substr(7); // "    0  "
        return l.substr(0, l.find('\n'));
    }
    // Compares the error count before and after, so errors from an earlier compile in the same
    // state do not count. Gives 0 for no new error, -1 if the count rose with no diagnostic
    // stored, and otherwise the number of the last diagnostic.
    int errorof(const std::string& text) {
        int before = cs.diag.errors;
        compile(text);
        if (cs.diag.errors == before) return 0;
        return cs.diag.diagnostics.empty() ? -1 : cs.diag.diagnostics.back().number;
    }
};

// The number after an operator's mode letter names the temporary that takes its result: (* f0 fv2
// fv3) leaves the product in ft0, which (+ f1 fv1 ft0) reads. A repeated constant gets a new
// entry, so the two 2s in 2 ^ 3 ^ 2 are ic0 and ic2.
TEST_F(exprtest, OperatorsReduceInTheirFixedOrder) {
    struct {
        const char* text;
        const char* listing;
    } cases[] = {
        {"A", "PRINT { } fv1"},
        {"A + B * C", "PRINT { (* f0 fv2 fv3) (+ f1 fv1 ft0) } ft1"},
        // - before +, / before *: A - B + C is (A - B) + C; A * B / C is A * (B / C).
        {"A - B + C", "PRINT { (- f0 fv1 fv2) (+ f1 ft0 fv3) } ft1"},
        {"A * B / C", "PRINT { (/ f0 fv2 fv3) (* f1 fv1 ft0) } ft1"},
        {"A / B * C", "PRINT { (/ f0 fv1 fv2) (* f1 ft0 fv3) } ft1"},
        {"(A + B) * C", "PRINT { (+ f0 fv1 fv2) (* f1 ft0 fv3) } ft1"},
        // The deepest group comes first, then the leftmost.
        {"(A + B) * ((C - D))", "PRINT { (- f0 fv3 fv4) (+ f1 fv1 fv2) (* f2 ft1 ft0) } ft2"},
        {"2 ^ 3 ^ 2", "PRINT { (^ i0 ic0=2 ic1=3) (^ i1 it0 ic2=2) } it1"},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(compile(c.text), c.listing) << c.text;
    }
}

// Mode i needs two integer operands, and one float operand makes it f. The mode is not the result
// type: a comparison in mode f still leaves an integer in it0, and joining strings in mode f
// leaves st0. Types 31 to 34 are literal, float, string and integer. Bytes \xDA and \xD8 stand for
// AND and OR.
TEST_F(exprtest, ModesAndResultTypes) {
    struct {
        const char* text;
        const char* listing;
        int type;
    } cases[] = {
        {"I% + J%", "PRINT { (+ i0 iv0 iv1) } it0", 34},
        {"I% + 1", "PRINT { (+ i0 iv0 ic0=1) } it0", 34},
        {"I% + 1.5", "PRINT { (+ f0 iv0 fc1=1.5) } ft0", 32},
        {"7 / 2", "PRINT { (/ i0 ic0=7 ic1=2) } it0", 34},
        {"A$ + B$", "PRINT { (+ f0 sv0 sv1) } st0", 33},
        {"A$ = B$", "PRINT { (= f0 sv0 sv1) } it0", 34},
        {"A < B \xDA C > D", "PRINT { (> f0 fv3 fv4) (< f1 fv1 fv2) (AND i2 it1 it0) } it2", 34},
        {"A \xD8 B", "PRINT { (OR f0 fv1 fv2) } it0", 34},
        {"\"HI\"", "PRINT { } lit0=\"HI\"", 31},
        {"-5", "PRINT { (- f0 fc0=0 ic0=5) } ft0", 32},
        {"-A * B", "PRINT { (* f0 fv1 fv2) (- f1 fc0=0 ft0) } ft1", 32},
    };
    for (const auto& c : cases) {
        SetUp();
        int type = 0;
        EXPECT_EQ(compile(c.text, &type), c.listing) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
    }
}

// Negation is compiled as a subtraction from fc0, the reserved float zero, so even -1 gives a
// float temporary. The power binds tighter: A * -B ^ 2 squares B into ft0, negates that into ft1
// and multiplies last.
TEST_F(exprtest, UnaryMinusAfterAnOperatorNegatesTheNextOperand) {
    struct {
        const char* text;
        const char* listing;
    } cases[] = {
        {"A * -B", "PRINT { (- f0 fc0=0 fv2) (* f1 fv1 ft0) } ft1"},
        {"2 ^ -1", "PRINT { (- f0 fc0=0 ic0=1) (^ f1 ic1=2 ft0) } ft1"},
        {"A - -B", "PRINT { (- f0 fc0=0 fv2) (- f1 fv1 ft0) } ft1"},
        {"A * - B", "PRINT { (- f0 fc0=0 fv2) (* f1 fv1 ft0) } ft1"},
        {"A * -B ^ 2", "PRINT { (^ f0 fv2 ic0=2) (- f1 fc0=0 ft0) (* f2 fv1 ft1) } ft2"},
        {"X = -1", "PRINT { (- f0 fc0=0 ic0=1) (= f1 fv5 ft0) } it1"},
        {"- - 1", "PRINT { (- f0 fc0=0 ic0=1) (- f1 fc0=0 ft0) } ft1"},
        {"A * - -B", "PRINT { (- f0 fc0=0 fv2) (- f1 fc0=0 ft0) (* f2 fv1 ft1) } ft2"},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(compile(c.text), c.listing) << c.text;
    }
}

// The sign after E must not be split off as an operator. 1E-3 is a single constant with an empty
// operation block, and 2E3, which has no sign or point, even becomes the integer constant 2000.
TEST_F(exprtest, ASignedExponentBelongsToTheNumber) {
    EXPECT_EQ(compile("1E-3"), "PRINT { } fc1=0.001");
    SetUp();
    EXPECT_EQ(compile("A + 2.5E+10"), "PRINT { (+ f0 fv1 fc1=2.5e+10) } ft0");
    SetUp();
    EXPECT_EQ(compile("2E3 - 1"), "PRINT { (- i0 ic0=2000 ic1=1) } it0");
    SetUp();
    // A name ending in E followed by a minus is a subtraction.
    EXPECT_EQ(compile("X1E-3"), "PRINT { (- f0 fv6 ic0=3) } ft0");
}

// Operations inside an argument move to the block in front, and the call then refers to their
// temporary, as with st0 in LEFT$. A call inside a call stays nested in the reference. RND and
// FREEMEM drop their argument altogether: X + 1 leaves no operation.
TEST_F(exprtest, FunctionsAndArrays) {
    struct {
        const char* text;
        const char* listing;
    } cases[] = {
        {"LEFT$(A$ + B$, 2)", "PRINT { (+ f0 sv0 sv1) } LEFT$( st0 ic0=2 )"},
        {"INSTR(A$, B$)", "PRINT { } INSTR( sv0 sv1 )"},
        {"INSTR(3, A$, B$)", "PRINT { } INSTR( ic0=3 sv0 sv1 )"},
        {"DIR$", "PRINT { } DIR$( )"},
        {"LEFT$(MID$(A$, 2, 3), 1)", "PRINT { } LEFT$( MID$( sv0 ic0=2 ic1=3 ) ic2=1 )"},
        {"A(I + 1)", "PRINT { (+ f0 fv6 ic0=1) } fa0( ft0 )"},
        {"B%(1, J%) * 2", "PRINT { (* i0 ia0( ic0=1 iv0 ) ic1=2) } it0"},
        {"RND(X + 1) * 6", "PRINT { (* f0 RND( ) ic0=6) } ft0"},
        {"FREEMEM(2)", "PRINT { } FREEMEM( )"},
        {"LEN(\"A,B)\")", "PRINT { } LEN( lit0=\"A,B)\" )"},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(compile(c.text), c.listing) << c.text;
    }
    SetUp();
    // Looks at the raw bytes. Offset 0 is PRINT, 1 and 2 are the empty operation block, and the
    // result reference starts at 3 with its type byte and then a two-byte number.
    compile("DIR$(\"*.BAS\")");
    EXPECT_EQ(cs.output.runtime[3], 253);
    EXPECT_EQ(common::getword(&cs.output.runtime[4]), 111);
}

// A wrong argument list for a built-in function gives 252. Bad brackets, stray characters and bad
// array subscripts give the general 239.
TEST_F(exprtest, MalformedExpressionsAreCompileErrors) {
    struct {
        const char* text;
        int error;
    } cases[] = {
        {"(A + B", 239},    {"A + B)", 239},      {"()", 239},          {"A()", 239},
        {"INKEY$(1)", 252}, {"LEFT$(A$)", 252},   {"MID$(A$, 1)", 252}, {"CHR$(1, 2)", 252},
        {"TIMER(1)", 252},  {"LEFT$(A$, )", 252}, {"LEFT$", 252},       {"A(1, )", 239},
        {"A[1]", 239},      {"~01 + 1", 239},     {"LEN(.+B$/[)", 239},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(errorof(c.text), c.error) << c.text;
    }
    SetUp();
    // The bare name is valid, so the 252 for INKEY$(1) above comes from its argument.
    EXPECT_EQ(errorof("INKEY$"), 0);
}

TEST_F(exprtest, NinetyNineOperationsAreTheLimit) {
    std::string text = "A";
    // One A and 99 times " + A" make 100 operands but 99 additions, the largest count accepted.
    // One more addition gives 239.
    for (int i = 0; i < 99; ++i)
        text += " + A";
    EXPECT_EQ(errorof(text), 0);
    SetUp();
    EXPECT_EQ(errorof(text + " + A"), 239);
}

TEST_F(exprtest, ABlankTextWritesNothing) {
    // Called directly, since the fixture's compile would write its own PRINT and end bytes. A
    // blank text returns 999 in place of a type.
    EXPECT_EQ(compileexpression(cs, "   "), 999);
    EXPECT_EQ(cs.output.runpoint, 0u);
}

} // namespace
} // namespace compiler
