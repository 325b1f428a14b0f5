// The string, numeric and clock functions and the MID$ statement, run as
// small programs: each case assigns one function call to a variable.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "runtime/console/console.h"
#include "tests/unit/runtime/asm.h"

namespace runtime {
namespace {

using namespace runtime::testing;
using namespace common;
using argmaker = std::function<bytes(assembler&)>;

// Runs S$ = the call, returns S$ (or the run's error number in rc).
std::string stringcall(const argmaker& call, int* rc = nullptr) {
    // The call writes its literals and constants into this program's own image, so it has to be
    // made from the same assembler that emits the statement. Using a.sv(0) is what makes the image
    // declare a string variable.
    assembler a;
    a.let(a.E(call(a)), a.E(a.sv(0)));
    machine m;
    // Any nonzero code, from loading or from running, makes the result an empty string. A caller
    // whose expected text is also empty has to look at rc to tell the two apart.
    int code = m.loadandrun(a);
    if (rc) *rc = code;
    return code ? "" : m.stringvar(0);
}

// The number goes to variable 1 and not 0, because float variable 0 holds ERR. A failed load or
// run gives -9999, a value that none of the callers expects as a result.
float numbercall(const argmaker& call, int* rc = nullptr) {
    assembler a;
    a.let(a.E(call(a)), a.E(a.fv(1)));
    machine m;
    int code = m.loadandrun(a);
    if (rc) *rc = code;
    return code ? -9999 : m.floatvar(1);
}

// The call is kept as a function and not as finished bytes: its operands are index numbers into
// the constant tables of one image, so they must be built anew for the program of each case.
struct stringcase {
    const char* name;
    argmaker call;
    std::string want;
};

// Counts and positions are passed as float constants, so these cases also fix how fractions,
// negative numbers and values beyond the string's length are treated.
TEST(StringFunctions, Results) {
    const stringcase cases[] = {
        {"LEFT$ 0",
         [](assembler& a) {
             return a.fn(fnleft, {a.lit("ABC"), a.fc(0)});
         },
         ""},
        {"LEFT$ 5",
         [](assembler& a) {
             return a.fn(fnleft, {a.lit("ABC"), a.fc(5)});
         },
         "ABC"},
        {"LEFT$ 2.9",
         [](assembler& a) {
             // The count is cut and not rounded: 2.9 takes two characters.
             return a.fn(fnleft, {a.lit("ABC"), a.fc(2.9f)});
         },
         "AB"},
        {"LEFT$ -1",
         [](assembler& a) {
             return a.fn(fnleft, {a.lit("ABC"), a.fc(-1)});
         },
         ""},
        {"RIGHT$ 2",
         [](assembler& a) {
             return a.fn(fnright, {a.lit("ABC"), a.fc(2)});
         },
         "BC"},
        {"RIGHT$ 3",
         [](assembler& a) {
             return a.fn(fnright, {a.lit("ABC"), a.fc(3)});
         },
         "ABC"},
        {"RIGHT$ 7",
         [](assembler& a) {
             return a.fn(fnright, {a.lit("ABC"), a.fc(7)});
         },
         "ABC"},
        {"RIGHT$ 2.7",
         [](assembler& a) {
             // The fraction moves the start as well as the count. The result is as if 5 - 2.7 =
             // 2.3 were cut to 2 skipped characters and 2.7 to 2 taken ones, which gives "ll" and
             // not the last two, "lo".
             return a.fn(fnright, {a.lit("hello"), a.fc(2.7f)});
         },
         "ll"},
        {"RIGHT$ -2",
         [](assembler& a) {
             return a.fn(fnright, {a.lit("ABC"), a.fc(-2)});
         },
         ""},
        {"MID$ 2,3",
         [](assembler& a) {
             return a.fn(fnmid, {a.lit("ABCDE"), a.fc(2), a.fc(3)});
         },
         "BCD"},
        {"MID$ 4,10",
         [](assembler& a) {
             // Only two characters remain from position 4 on, so a count of 10 stops at the end of
             // the string.
             return a.fn(fnmid, {a.lit("ABCDE"), a.fc(4), a.fc(10)});
         },
         "DE"},
        {"MID$ 6,2",
         [](assembler& a) {
             return a.fn(fnmid, {a.lit("ABCDE"), a.fc(6), a.fc(2)});
         },
         ""},
        {"MID$ 0,2",
         [](assembler& a) {
             // A start below 1 is not moved up to 1: the whole result is empty, here and for -3
             // below. INSTR differs, as it searches from the beginning when its start is negative.
             return a.fn(fnmid, {a.lit("ABCDE"), a.fc(0), a.fc(2)});
         },
         ""},
        {"MID$ -3,2",
         [](assembler& a) {
             return a.fn(fnmid, {a.lit("ABCDE"), a.fc(-3), a.fc(2)});
         },
         ""},
        {"MID$ 2,-1",
         [](assembler& a) {
             return a.fn(fnmid, {a.lit("ABCDE"), a.fc(2), a.fc(-1)});
         },
         ""},
        {"MID$ 1,5000",
         [](assembler& a) {
             return a.fn(fnmid, {a.lit("ABCDE"), a.fc(1), a.fc(5000)});
         },
         "ABCDE"},
        {"UCASE$", [](assembler& a) { return a.fn(fnucase, {a.lit("aBz1{`\x85")}); }, "ABZ1{`\x85"},
        {"STR$ int const", [](assembler& a) { return a.fn(fnstr, {a.ic(5)}); }, " 5"},
        {"STR$ -2.5", [](assembler& a) { return a.fn(fnstr, {a.fc(-2.5f)}); }, "-2.5"},
        {"STR$ 100.0", [](assembler& a) { return a.fn(fnstr, {a.fc(100)}); }, " 100"},
        {"STR$ 1/3", [](assembler& a) { return a.fn(fnstr, {a.fc(1.0f / 3)}); }, " 0.333333"},
        {"STR$ 1e-7", [](assembler& a) { return a.fn(fnstr, {a.fc(1e-7f)}); }, " 0"},
        {"STR$ 1234567", [](assembler& a) { return a.fn(fnstr, {a.fc(1234567)}); }, " 1234567"},
        {"STR$ 1e10", [](assembler& a) { return a.fn(fnstr, {a.fc(1e10f)}); }, " 10000000000"},
        {"CHR$ 321", [](assembler& a) { return a.fn(fnchr, {a.fc(321)}); }, "A"},
        {"CHR$ 65.9", [](assembler& a) { return a.fn(fnchr, {a.fc(65.9f)}); }, "A"},
        {"STRING$ 3,65",
         [](assembler& a) {
             return a.fn(fnstring, {a.fc(3), a.ic(65)});
         },
         "AAA"},
        {"STRING$ 3,AB",
         [](assembler& a) {
             // A string as the second argument stands for its first character only, so "AB"
             // repeats just the A.
             return a.fn(fnstring, {a.fc(3), a.lit("AB")});
         },
         "AAA"},
        {"STRING$ 2,empty",
         [](assembler& a) {
             // An empty string counts as character 0. The expected text is built with a length,
             // because a plain literal would end at its first zero byte.
             return a.fn(fnstring, {a.fc(2), a.lit("")});
         },
         std::string(2, '\0')},
        {"STRING$ -2",
         [](assembler& a) {
             return a.fn(fnstring, {a.fc(-2), a.ic(65)});
         },
         ""},
        {"SPACE$ 0", [](assembler& a) { return a.fn(fnspace, {a.fc(0)}); }, ""},
        {"SPACE$ 5000", [](assembler& a) { return a.fn(fnspace, {a.fc(5000)}); }, std::string(2048, ' ')},
        {"SPACE$ -3", [](assembler& a) { return a.fn(fnspace, {a.fc(-3)}); }, ""},
        {"LEFT$ of MID$",
         [](assembler& a) {
             // A function call is itself an operand, so calls nest without temporaries: MID$ gives
             // "BCD" and LEFT$ then takes "BC" from it.
             return a.fn(fnleft, {a.fn(fnmid, {a.lit("ABCDE"), a.fc(2), a.fc(3)}), a.fc(2)});
         },
         "BC"},
    };
    for (const stringcase& c : cases) {
        int rc = 0;
        EXPECT_EQ(stringcall(c.call, &rc), c.want) << c.name;
        // Several cases want an empty string, which stringcall also returns after an error;
        // without this check a failing call would pass for them.
        EXPECT_EQ(rc, 0) << c.name;
    }
}

// STR$ of a float that is a whole number: its exact digits, as "%f" would
// write them, on both sides of 2^63 and up to the largest singles (the
// constants as the image holds them: seven digits); a negative zero keeps
// its sign.
TEST(StringFunctions, StrOfWholeNumbers) {
    // The value 9.223371e18 lies two single steps below 2^63. Singles are 2^39 apart there, so the
    // digits are 9223372036854775808 - 2 * 549755813888 = 9223370937343148032.
    const std::pair<float, const char*> cases[] = {
        {0.0f, " 0"},
        {-0.0f, " -0"},
        {-16777220.0f, "-16777220"},
        {0x1p63f, " 9223372036854775808"},
        {-0x1p63f, "-9223372036854775808"},
        {9.223371e18f, " 9223370937343148032"},
        {3.402823e38f, " 340282306073709652508363335590014353408"},
        {-1.5f, "-1.5"},
    };
    for (const auto& [x, want] : cases) {
        // The binding is copied under its own name because C++17 does not let a lambda capture a
        // structured binding directly.
        argmaker call = [x = x](assembler& a) { return a.fn(fnstr, {a.fc(x)}); };
        // The error number is not asked for here: a failed run gives an empty string, which
        // matches none of the expected texts.
        EXPECT_EQ(stringcall(call), want) << x;
    }
}

struct numbercase {
    const char* name;
    argmaker call;
    float want;
};

// INT wraps its result to 16 bits, so 40000 becomes 40000 - 65536 = -25536, while ABS keeps 100000
// whole. INT rounds down (-2.5 gives -3), FIX cuts toward zero (-2.5 gives -2).
TEST(StringFunctions, NumericResults) {
    const numbercase cases[] = {
        {"INSTR",
         [](assembler& a) {
             return a.fn(fninstr2, {a.lit("ABCABC"), a.lit("BC")});
         },
         2},
        {"INSTR from 3",
         [](assembler& a) {
             // In the form with three arguments the start comes first. The position found still
             // counts from the beginning of the string, so the second BC is at 5 and not at 3.
             return a.fn(fninstr3, {a.fc(3), a.lit("ABCABC"), a.lit("BC")});
         },
         5},
        {"INSTR empty",
         [](assembler& a) {
             return a.fn(fninstr2, {a.lit("ABC"), a.lit("")});
         },
         1},
        {"INSTR empty from 2",
         [](assembler& a) {
             // An empty search text is found at once where the search begins, so the answer is the
             // start itself.
             return a.fn(fninstr3, {a.fc(2), a.lit("ABC"), a.lit("")});
         },
         2},
        {"INSTR longer",
         [](assembler& a) {
             return a.fn(fninstr2, {a.lit("AB"), a.lit("ABC")});
         },
         0},
        {"INSTR past end",
         [](assembler& a) {
             return a.fn(fninstr3, {a.fc(7), a.lit("ABC"), a.lit("B")});
         },
         0},
        {"INSTR from -5",
         [](assembler& a) {
             return a.fn(fninstr3, {a.fc(-5), a.lit("ABCABC"), a.lit("BC")});
         },
         2},
        {"INSTR at the end",
         [](assembler& a) {
             return a.fn(fninstr2, {a.lit("ABC"), a.lit("BC")});
         },
         2},
        {"INSTR partial at end",
         [](assembler& a) {
             // The B matches the last character and then the text runs out. The comparison must
             // stop there and must not take whatever byte follows the string as the \x01.
             return a.fn(fninstr2, {a.lit("AB"), a.lit("B\x01")});
         },
         0},
        {"VAL 12abc", [](assembler& a) { return a.fn(fnval, {a.lit("12abc")}); }, 12},
        {"VAL 3.5", [](assembler& a) { return a.fn(fnval, {a.lit(" 3.5")}); }, 3.5f},
        {"VAL 1e3", [](assembler& a) { return a.fn(fnval, {a.lit("1e3")}); }, 1000},
        {"VAL abc", [](assembler& a) { return a.fn(fnval, {a.lit("abc")}); }, 0},
        {"VAL empty", [](assembler& a) { return a.fn(fnval, {a.lit("")}); }, 0},
        {"ASC", [](assembler& a) { return a.fn(fnasc, {a.lit("\xe9x")}); }, 233},
        {"LEN", [](assembler& a) { return a.fn(fnlen, {a.lit("ABC")}); }, 3},
        {"INT 2.5", [](assembler& a) { return a.fn(fnint, {a.fc(2.5f)}); }, 2},
        {"INT -2.5", [](assembler& a) { return a.fn(fnint, {a.fc(-2.5f)}); }, -3},
        {"INT -3", [](assembler& a) { return a.fn(fnint, {a.fc(-3)}); }, -3},
        {"INT -0.5", [](assembler& a) { return a.fn(fnint, {a.fc(-0.5f)}); }, -1},
        {"INT 40000", [](assembler& a) { return a.fn(fnint, {a.fc(40000)}); }, -25536},
        {"FIX 2.5", [](assembler& a) { return a.fn(fnfix, {a.fc(2.5f)}); }, 2},
        {"FIX -2.5", [](assembler& a) { return a.fn(fnfix, {a.fc(-2.5f)}); }, -2},
        {"FIX -0.5", [](assembler& a) { return a.fn(fnfix, {a.fc(-0.5f)}); }, 0},
        {"ABS -0.5", [](assembler& a) { return a.fn(fnabs, {a.fc(-0.5f)}); }, 0.5f},
        {"ABS 100000", [](assembler& a) { return a.fn(fnabs, {a.fc(100000)}); }, 100000},
        {"OSTYPE", [](assembler& a) { return a.fn(fnostype, {}); }, 2},
    };
    for (const numbercase& c : cases) {
        int rc = 0;
        EXPECT_EQ(numbercall(c.call, &rc), c.want) << c.name;
        EXPECT_EQ(rc, 0) << c.name;
    }
}

// INT of the singles just below 1 and 2, which no constant text can hold:
// 1 - 2^-24 and 2 - 2^-23 are computed with ^ and -.
TEST(NumericFunctions, IntNudgesOnlyJustBelowOne) {
    // The block has two steps: temporary 0 gets 0.5 ^ power, temporary 1 gets whole minus
    // temporary 0, and INT then reads temporary 1. With 1 and 24 that is 1 - 2^-24. The order
    // matters, as the second step uses the first one's slot.
    auto below = [](float whole, float power) {
        assembler a;
        a.let(assembler::E({assembler::fop(bopow, 0, a.fc(0.5f), a.fc(power)),
                            assembler::fop(bosub, 1, a.fc(whole), assembler::ft(0))},
                           a.fn(fnint, {assembler::ft(1)})),
              a.E(a.fv(1)));
        machine m;
        // A fatal ASSERT cannot stand in a lambda that returns a value, so a failed run is
        // reported here and the comparison below still takes place.
        EXPECT_EQ(m.loadandrun(a), 0);
        return m.floatvar(1);
    };
    // Plain rounding down would give 0 here, but the expected result is 1. The second case expects
    // the ordinary floor, 1, and not 2, so the upward step must not spread to other whole numbers.
    EXPECT_EQ(below(1, 24), 1); // INT(0.99999994)
    EXPECT_EQ(below(2, 23), 1); // INT(1.9999999)
}

TEST(StringFunctions, AscOfTheEmptyStringIsError1004) {
    int rc = 0;
    numbercall([](assembler& a) { return a.fn(fnasc, {a.lit("")}); }, &rc);
    EXPECT_EQ(rc, 1004);

    // Trapped, the expression sees 0.
    assembler a;
    // With the error level set first, the failing ASC no longer ends the program and the run
    // returns 0. The same call untrapped, above, returns 1004.
    a.emit(opseterrlevel, {a.E(a.ic(5))});
    // The variable starts at 7, so that the 0 read afterwards can only come from the second
    // assignment and not from its initial value.
    a.let(a.E(a.fc(7)), a.E(a.fv(1)));
    a.let(a.E(a.fn(fnasc, {a.lit("")})), a.E(a.fv(1)));
    machine m;
    EXPECT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.floatvar(1), 0);
    // No statement names variable 0, but using variable 1 makes the image declare two float
    // variables, so the slot exists.
    EXPECT_EQ(m.floatvar(0), 1004); // ERR
}

TEST(StringFunctions, MidStatementReplacesInPlace) {
    // The length never changes: start 4 with "XYZ" has room for only two characters and gives
    // "ABCXY", and a start outside the string changes nothing. A count of 2.5 replaces three
    // characters here, whereas LEFT$ cuts 2.9 to 2.
    struct {
        float start, count;
        const char* source;
        const char* want;
    } cases[] = {
        {2, 3, "XY", "AXYDE"}, {4, 5, "XYZ", "ABCXY"}, {7, 1, "X", "ABCDE"},       {5, 1, "XYZ", "ABCDX"},
        {0, 2, "XY", "ABCDE"}, {-4, 2, "XY", "ABCDE"}, {1, 2.5f, "XYZW", "XYZDE"}, {2, -1, "XY", "ABCDE"},
    };
    for (auto& c : cases) {
        assembler a;
        a.let(a.E(a.lit("ABCDE")), a.E(a.sv(0)));
        // Here the MID$ call is the target block and the new text is the source block. Its first
        // argument must be a variable reference, since the characters are replaced in S$ itself.
        a.let(a.E(a.lit(c.source)), a.E(a.fn(fnmid, {a.sv(0), a.fc(c.start), a.fc(c.count)})));
        machine m;
        ASSERT_EQ(m.loadandrun(a), 0);
        EXPECT_EQ(m.stringvar(0), c.want) << c.start << "," << c.count << "," << c.source;
    }
}

TEST(NumericFunctions, RndStartsTheSameEveryRun) {
    assembler a;
    a.let(a.E(a.fn(fnrnd, {})), a.E(a.fv(1)));
    a.let(a.E(a.fn(fnrnd, {})), a.E(a.fv(2)));
    a.let(a.E(a.fn(fnrnd, {})), a.E(a.fv(3)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    // The quotient is computed in double and then rounded to single, the precision of the
    // variable, so the exact comparison can hold. These numbers depend on the starting seed and on
    // the order of the three calls.
    EXPECT_EQ(m.floatvar(1), float(346 / 32767.0));
    EXPECT_EQ(m.floatvar(2), float(130 / 32767.0));
    EXPECT_EQ(m.floatvar(3), float(10982 / 32767.0));
}

TEST(NumericFunctions, CsrlinAndPosFollowTheCursor) {
    assembler a;
    a.emit(oplocate, {a.E(a.ic(3)), a.E(a.ic(10)), a.E(a.ic(1))});
    a.let(a.E(a.fn(fncsrlin, {})), a.E(a.fv(1)));
    a.let(a.E(a.fn(fnpos, {a.ic(0)})), a.E(a.fv(2)));
    // A full bottom row: the pending line feed shows as row 26, column 1.
    a.emit(oplocate, {a.E(a.ic(25)), a.E(a.ic(1)), a.E(a.ic(1))});
    // Eighty characters starting in column 1 fill the row to its last cell. Nothing may be printed
    // between this statement and the two reads, or the cursor would have moved on.
    a.emit(opprintsemi, {a.E(a.fn(fnstring, {a.fc(80), a.lit("x")}))});
    a.let(a.E(a.fn(fncsrlin, {})), a.E(a.fv(3)));
    a.let(a.E(a.fn(fnpos, {a.ic(0)})), a.E(a.fv(4)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.floatvar(1), 3);
    EXPECT_EQ(m.floatvar(2), 10);
    EXPECT_EQ(m.floatvar(3), 26);
    EXPECT_EQ(m.floatvar(4), 1);
}

TEST(NumericFunctions, ClockTexts) {
    EXPECT_EQ(timetext(9, 5, 30), "09:05:30");
    EXPECT_EQ(datetext(7, 4, 1992), "07/04/1992");
    // The real clock can't be compared with a fixed text, so only the shape is checked. The length
    // comes first and is fatal, because the lines after it index into the string.
    std::string t = stringcall([](assembler& a) { return a.fn(fntime, {}); });
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
    std::string d = stringcall([](assembler& a) { return a.fn(fndate, {}); });
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[2], '/');
    EXPECT_EQ(d[5], '/');
    float timer = numbercall([](assembler& a) { return a.fn(fntimer, {}); });
    // The lower limit also catches a failed run, for which numbercall returns -9999. The upper one
    // lies slightly above the 86400 seconds of a day.
    EXPECT_GE(timer, 0);
    EXPECT_LT(timer, 86431);
}

} // namespace
} // namespace runtime
