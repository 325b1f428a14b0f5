// Expression blocks: integer and float modes, string comparison and
// concatenation, the result readers and the errors of arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "runtime/core/arith.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

// Runs LET v = <block> for an integer target and returns the value.
struct exprcase {
    const char* name;
    // Held as a plain number so that a code with no operator behind it can be tried as well.
    uint8_t oper;
    int16_t a, b;
    int16_t want;
};

TEST(Evaluate, IntegerModeWrapsAndTruncates) {
    // Results keep their low 16 bits: 300 * 300 = 90000 becomes 90000 - 65536 = 24464. Both
    // divisions cut toward zero, so -7\2 is -3 and not -4. -32768 / -1 would be 32768, which wraps
    // back to -32768. True is -1, with all bits set, and an unknown operator yields 0 without an
    // error.
    const exprcase cases[] = {
        {"32767+1", boadd, 32767, 1, -32768},
        {"-32768-1", bosub, -32768, 1, 32767},
        {"300*300", bomul, 300, 300, 24464},
        {"7/2", bodiv, 7, 2, 3},
        {"-7\\2", boidiv, -7, 2, -3},
        {"7\\2", boidiv, 7, 2, 3},
        {"2^10", bopow, 2, 10, 1024},
        {"3<4", bolt, 3, 4, -1},
        {"4<3", bolt, 4, 3, 0},
        {"5=5", boeq, 5, 5, -1},
        {"-1>=-1", boge, -1, -1, -1},
        {"2<=1", bole, 2, 1, 0},
        {"2<>1", bone, 2, 1, -1},
        {"12 AND 10", boand, 12, 10, 8},
        {"12 OR 3", boor, 12, 3, 15},
        {"-32768/-1", bodiv, -32768, -1, -32768},
        {"unknown operator", 7, 1, 2, 0},
    };
    for (const exprcase& c : cases) {
        assembler a;
        a.let(a.E({a.iop(c.oper, 0, a.ic(c.a), a.ic(c.b))}, a.it(0)), a.E(a.iv(0)));
        machine m;
        ASSERT_EQ(m.loadandrun(a), 0) << c.name;
        EXPECT_EQ(m.intvar(0), c.want) << c.name;
    }
}

TEST(Evaluate, FloatModeArithmetic) {
    struct fcase {
        const char* name;
        uint8_t oper;
        float a, b;
        float want;
    };
    const fcase cases[] = {
        {"7/2", bodiv, 7, 2, 3.5f},
        {"1.5+2.25", boadd, 1.5f, 2.25f, 3.75f},
        {"7.9\\2.1", boidiv, 7.9f, 2.1f, 3},
        {"-7.9\\2", boidiv, -7.9f, 2, -3},
        {"2^0.5", bopow, 2, 0.5f, float(std::sqrt(2.0))},
        {"3*-2", bomul, 3, -2, -6},
        {"40000\\1", boidiv, 40000, 1, -25536},
    };
    for (const fcase& c : cases) {
        assembler a;
        a.let(a.E({a.fop(c.oper, 0, a.fc(c.a), a.fc(c.b))}, a.ft(0)), a.E(a.fv(1)));
        machine m;
        ASSERT_EQ(m.loadandrun(a), 0) << c.name;
        EXPECT_EQ(m.floatvar(1), c.want) << c.name;
    }
}

TEST(Evaluate, FloatComparisonsAndLogicGiveIntegers) {
    assembler a;
    // Both operations work on floats but leave their results in integer temporaries. AND cuts its
    // operands first: 12 AND 10 is 8.
    a.let(a.E({a.fop(bolt, 0, a.fc(1.5f), a.fc(2.5f)), a.fop(boand, 1, a.fc(12.7f), a.fc(10.2f))}, a.it(0)),
          a.E(a.iv(0)));
    // This statement has no operations of its own and reads what the one before left in temporary
    // 1.
    a.let(a.E(a.it(1)), a.E(a.iv(1)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(0), -1);
    EXPECT_EQ(m.intvar(1), 8);
}

TEST(Evaluate, OperationsChainThroughTemporaries) {
    // (2 + 3) * 4 with an integer variable as an operand of the second step.
    assembler a;
    a.let(a.E(a.ic(4)), a.E(a.iv(1)));
    a.let(a.E({a.iop(boadd, 0, a.ic(2), a.ic(3)), a.iop(bomul, 1, a.it(0), a.iv(1))}, a.it(1)), a.E(a.iv(0)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(0), 20);
}

TEST(Evaluate, DivisionByZeroEndsTheRunWithItsOffset) {
    assembler a;
    a.let(a.E(a.ic(1)), a.E(a.iv(0)));
    size_t at = a.let(a.E({a.iop(bodiv, 0, a.ic(1), a.ic(0))}, a.it(0)), a.E(a.iv(0)));
    machine m;
    EXPECT_EQ(m.loadandrun(a), errdivzero);
    ASSERT_EQ(m.host.boxes.size(), 1u);
    // runpoint is just past the operation that divided.
    std::string want =
        "Runtime Error:  runtime error 1005 at " + std::to_string(at + 1 + 1 + 9) + "\n  Division by zero";
    EXPECT_EQ(m.host.boxes[0], want);
    EXPECT_EQ(m.intvar(0), 1);
}

TEST(Evaluate, TrappedErrorsSetErrAndGoOn) {
    assembler a;
    a.emit(opseterrlevel, {a.E(a.ic(5))});
    // Three errors in a row are trapped. Both divisions by zero yield 0 and set ERR to 1005, which
    // the power then replaces with 2001.
    a.let(a.E({a.iop(boidiv, 0, a.ic(9), a.ic(0))}, a.it(0)), a.E(a.iv(0)));
    a.let(a.E({a.fop(bodiv, 0, a.fc(9), a.fc(0))}, a.ft(0)), a.E(a.fv(1)));
    a.let(a.E({a.fop(bopow, 1, a.fc(-8), a.fc(0.5f))}, a.ft(1)), a.E(a.fv(2)));
    a.let(a.E(a.ic(7)), a.E(a.iv(1)));
    machine m;
    m.rt.core.runtimeintvars.clear();
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(0), 0);
    EXPECT_EQ(m.floatvar(1), 0);
    EXPECT_EQ(m.floatvar(0), 2001); // ERR keeps the last trapped number
    EXPECT_EQ(m.intvar(1), 7);
    EXPECT_TRUE(m.host.boxes.empty());
}

TEST(Evaluate, PowFailuresAreNumbered) {
    struct pcase {
        float a, b;
        int want;
    };
    // In order: a negative base with a fractional exponent, zero to a negative power, overflow and
    // underflow. The limits are those of double, not float: 1e30 ^ 20 is 1e600, and 10 ^ -400 is
    // too small even for a subnormal double.
    const pcase cases[] = {{-8, 0.5f, 2001}, {0, -1, 2002}, {1e30f, 20, 2003}, {10, -400, 2004}};
    for (const pcase& c : cases) {
        assembler a;
        a.let(a.E({a.fop(bopow, 0, a.fc(c.a), a.fc(c.b))}, a.ft(0)), a.E(a.fv(1)));
        machine m;
        EXPECT_EQ(m.loadandrun(a), c.want) << c.a << "^" << c.b;
    }
}

// Small whole exponents are multiplied out: the results and the errors must
// be pow's, bit for bit, for every kind of base.
TEST(Evaluate, SmallWholePowersGivePowsResults) {
    const double bases[] = {0.0,        -0.0,   1.0,        -1.0,     3.0,       -7.0,    8192.0, -8192.0,
                            8193.0,     1.5,    -2.75,      0.1f,     1e-30f,    -1e-30f, 1e30f,  3.4e38f,
                            16777215.0, 1e-45f, 12345.678f, INFINITY, -INFINITY, NAN};
    for (double a : bases)
        for (double b : {1.0, 2.0, 3.0, 4.0}) {
            double want = std::pow(a, b), got = power(a, b);
            // NaN never equals itself, so a pair of NaNs is accepted separately. 0.0 and -0.0 do
            // compare equal, so the signs are compared too: -0.0 cubed is -0.0, while its square
            // is 0.0.
            EXPECT_TRUE((std::isnan(want) && std::isnan(got)) ||
                        (want == got && std::signbit(want) == std::signbit(got)))
                << a << "^" << b << ": " << got << " against " << want;
            // powfailure judges the error from the operands and the computed result, so both
            // results must lead it to the same number.
            EXPECT_EQ(powfailure(a, b, got), powfailure(a, b, want)) << a << "^" << b;
        }
    // A sample of the 16-bit whole bases, compared after rounding to float. The counter is an int,
    // so stepping past 32767 cannot wrap and loop for ever.
    for (int a = -32768; a <= 32767; a += 7)
        for (double b : {2.0, 3.0, 4.0})
            EXPECT_EQ(float(power(a, b)), float(std::pow(double(a), b))) << a << "^" << b;
}

// a ^ 0.5 and a ^ 1.5 in float mode take the square root where that gives
// pow's float: the float and the error must be pow's for every base. Every
// float in [1, 4) (each significand with both parities of the exponent),
// random bit patterns of every kind, and the edges: zeros, subnormals, the
// bases around the float overflow and underflow of a ^ 1.5, infinities,
// NaN and negative bases.
TEST(Evaluate, HalfPowersGivePowsFloat) {
    auto core = std::make_unique<corestate>();
    long checked = 0, wrong = 0;
    auto check = [&](float base) {
        for (double b : {0.5, 1.5}) {
            double a = base, want = std::pow(a, b);
            // Calls the float operation directly, without building a program, which makes tens of
            // millions of checks practical. The result goes to slot 0 of statementarea and the
            // error number is returned.
            int failure = floatoperation(*core, bopow, 0, base, float(b));
            float fw = float(want), fg = core->statementarea[0];
            bool same =
                (std::isnan(fw) && std::isnan(fg)) || (fw == fg && std::signbit(fw) == std::signbit(fg));
            checked++;
            if (same && failure == powfailure(a, b, want)) continue;
            // Only the first ten differences are printed, since one systematic error could produce
            // millions. The total is checked at the end.
            if (++wrong <= 10)
                ADD_FAILURE() << std::hexfloat << a << "^" << b << ": " << fg << " against " << fw;
        }
    };
    // Multiplying a base by 4 only doubles its square root, so the significands met here stand for
    // those of the other normal floats. There are 2 * 2^23 floats in the range, each tried with
    // both exponents.
    for (float a = 1; a < 4; a = std::nextafter(a, 8.0f))
        check(a);
    // The fixed seed makes each run try the same bases, so a failure can be repeated.
    std::mt19937 gen(2024);
    for (int k = 0; k < 1000000; ++k) {
        uint32_t bits = uint32_t(gen());
        float a;
        std::memcpy(&a, &bits, sizeof a);
        check(a);
    }
    // Solving a ^ 1.5 = limit for a gives limit ^ (2/3), with the largest float and the smallest
    // subnormal as limits. These values are themselves rounded, so the loop further down searches
    // around them.
    const float overflow = std::pow(3.40282347e38f, 2.0f / 3), underflow = std::pow(0x1p-149f, 2.0f / 3);
    const float edges[] = {0.0f, -0.0f, 0x1p-149f, 0x1p-126f,  1e-30f,        0.25f,    1.0f,
                           2.0f, 9.0f,  16777216,  1e30f,      3.4e38f,       INFINITY, -INFINITY,
                           NAN,  -1.0f, -8.0f,     -0x1p-149f, 3.40282347e38f};
    for (float a : edges)
        check(a);
    for (float middle : {overflow, underflow}) {
        float a = middle;
        // Steps 1000 floats down, so that the 2000 checked next run upwards across the limit.
        for (int k = 0; k < 1000; ++k)
            a = std::nextafter(a, 0.0f);
        for (int k = 0; k < 2000; ++k, a = std::nextafter(a, INFINITY))
            check(a);
    }
    EXPECT_EQ(wrong, 0) << "of " << checked;
}

TEST(Evaluate, ResultReadersConvert) {
    assembler a;
    a.let(a.E(a.fc(40000.7f)), a.E(a.iv(0))); // truncated, low 16 bits
    a.let(a.E(a.fc(-2.9f)), a.E(a.iv(1)));
    a.let(a.E(a.ic(7)), a.E(a.fv(1)));
    // Reading a string as a number is not an error, unlike using a number where a string is
    // needed.
    a.let(a.E(a.lit("abc")), a.E(a.iv(2))); // a string reads as 0
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(0), -25536);
    EXPECT_EQ(m.intvar(1), -2);
    EXPECT_EQ(m.floatvar(1), 7.0f);
    EXPECT_EQ(m.intvar(2), 0);
}

TEST(Evaluate, StringComparisonOrdersByLengthFirst) {
    struct scase {
        const char *a, *b;
        uint8_t oper;
        int16_t want;
    };
    // A shorter string is the smaller one whatever its letters, so zz comes before aaa. Strings of
    // equal length are compared by unsigned bytes: \xC8 is 200 and z is 122, but as a signed char
    // \xC8 would be -56 and come first.
    const scase cases[] = {
        {"abc", "abd", bolt, -1}, {"abc", "abc", boeq, -1}, {"b", "abc", bolt, -1},
        {"abcd", "b", bogt, -1},  {"zz", "aaa", bolt, -1},  {"\xC8", "z", bogt, -1},
        {"", "", boeq, -1},       {"abc", "abd", bone, -1}, {"abd", "abc", bole, 0},
    };
    for (const scase& c : cases) {
        assembler a;
        a.let(a.E({a.fop(c.oper, 0, a.lit(c.a), a.lit(c.b))}, a.it(0)), a.E(a.iv(0)));
        machine m;
        ASSERT_EQ(m.loadandrun(a), 0);
        EXPECT_EQ(m.intvar(0), c.want) << c.a << " vs " << c.b;
    }
}

// The compiler rejects a string compared with a number (error 261); an
// image that has one compares the string with the empty string, whatever
// string the comparison before it saw.
TEST(Evaluate, StringComparedWithANumberComparesWithTheEmptyString) {
    assembler a;
    a.let(a.E(a.lit("5")), a.E(a.sv(0)));
    a.let(a.E(a.lit("")), a.E(a.sv(1)));
    a.let(a.E(a.fc(5)), a.E(a.fv(0)));
    struct ccase {
        const char* name;
        uint8_t oper;
        bytes left, right;
        int16_t want;
    };
    const ccase cases[] = {
        {"5 = A$", boeq, a.ic(5), a.sv(0), 0},  {"A$ = 1.5", boeq, a.sv(0), a.fc(1.5f), 0},
        {"A$ = X", boeq, a.sv(0), a.fv(0), 0},  {"A$ > X", bogt, a.sv(0), a.fv(0), -1},
        {"E$ = X", boeq, a.sv(1), a.fv(0), -1},
    };
    uint16_t k = 0;
    for (const ccase& c : cases) {
        // A string comparison first, so a leftover operand would show.
        a.let(a.E({a.fop(boeq, 0, a.sv(0), a.lit("5"))}, a.it(0)), a.E(a.iv(k)));
        a.let(a.E({a.fop(c.oper, 0, c.left, c.right)}, a.it(0)), a.E(a.iv(k)));
        ++k;
    }
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    for (k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(m.intvar(k), cases[k].want) << cases[k].name;
}

TEST(Evaluate, ConcatenationBuildsATemporary) {
    assembler a;
    a.let(a.E(a.lit("defg")), a.E(a.sv(0)));
    a.let(a.E({a.fop(boadd, 3, a.lit("abc"), a.sv(0))}, a.st(3)), a.E(a.sv(1)));
    // The temporary may be its own first operand: t3 = t3 + "!"
    a.let(a.E({a.fop(boadd, 3, a.lit("abc"), a.sv(0)), a.fop(boadd, 3, a.st(3), a.lit("!"))}, a.st(3)),
          a.E(a.sv(2)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.stringvar(1), "abcdefg");
    // Emptying the temporary before its old text had been used as the first operand would leave
    // just the exclamation mark.
    EXPECT_EQ(m.stringvar(2), "abcdefg!");
}

TEST(Evaluate, NumericConstantWhereAStringIsNeeded) {
    assembler a;
    // A number is not turned into text when it is joined to a string; the run ends with an error.
    a.let(a.E({a.fop(boadd, 0, a.lit("abc"), a.fc(1))}, a.st(0)), a.E(a.sv(0)));
    machine m;
    EXPECT_EQ(m.loadandrun(a), errnotstring);
}

} // namespace
} // namespace runtime::testing
