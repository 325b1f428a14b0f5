// The interpreter loop and control flow: IF, GOTO, FOR/NEXT, GOSUB/RETURN,
// STOP, the end of the program, SETERRLEVEL and the stack limits.
#include <gtest/gtest.h>

#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

// iv(n) = iv(n) + 1
void count(assembler& a, uint16_t n) {
    // Tests place this in a loop body, a branch or a subroutine and read intvar(n) after the run
    // to see how often it was reached. let takes the value first and the target second.
    a.let(a.E({a.iop(boadd, 0, a.iv(n), a.ic(1))}, a.it(0)), a.E(a.iv(n)));
}

TEST(ForNext, RunsAndLeavesTheVariable) {
    // One loop and its outcome: runs is how often the body ran, at most 50, and after is the value
    // the variable is left with.
    struct forcase {
        const char* name;
        bool isint; // loop variable I% (else the float I)
        float start, limit, step;
        bool intparts; // start, limit and step are integer constants
        int16_t runs;
        float after;
    };
    const forcase cases[] = {
        {"1 TO 3", false, 1, 3, 1, true, 3, 4},
        {"1 TO 0 skips the body", false, 1, 0, 1, true, 0, 1},
        {"3 TO 1 STEP -1", false, 3, 1, -1, true, 3, 0},
        {"I% 1 TO 3", true, 1, 3, 1, true, 3, 4},
        {"I% = 1.5 TO 1 skips, start truncated", true, 1.5f, 1, 1, false, 0, 1},
        {"STEP 0.5 on I% never moves", true, 1, 3, 0.5f, false, 50, 1},
        {"float STEP 0 counts as positive", false, 1, 2, 0, false, 50, 1},
        {"0 TO 1 STEP 0.25", false, 0, 1, 0.25f, false, 5, 1.25f},
        {"I% 32766 TO 32767 ends at the 16-bit limit", true, 32766, 32767, 1, true, 2, 32767},
        {"I% -32767 TO -32768 STEP -1 ends there too", true, -32767, -32768, -1, true, 2, -32768},
        {"float limit with I%", true, 1, 2.5f, 1, false, 2, 3},
    };
    // The variable is stepped before it is compared, so 1 TO 3 leaves 4. An integer variable
    // truncates 1 + 0.5 back to 1 and never gets on. At 32767 another step would not fit into 16
    // bits, so the loop ends and the variable keeps its value.
    for (const forcase& k : cases) {
        assembler a;
        // The float variable 1 and the integer variable 1, which counts the runs, are separate, so
        // the shared number does no harm.
        bytes var = k.isint ? a.iv(0) : a.fv(1);
        bytes s = k.intparts ? a.ic(int16_t(k.start)) : a.fc(k.start);
        bytes l = k.intparts ? a.ic(int16_t(k.limit)) : a.fc(k.limit);
        bytes st = k.intparts ? a.ic(int16_t(k.step)) : a.fc(k.step);
        // The operands are start, limit, step, variable and the label behind the matching NEXT,
        // where a loop that must not run at all goes on.
        a.emit(opfor, {a.E(s), a.E(l), a.E(st), var, a.L(1)});
        count(a, 1);
        // A loop that does not end by itself is left after 50 runs.
        a.emit(opif, {a.E({a.iop(bolt, 1, a.iv(1), a.ic(50))}, a.it(1)), a.L(2)});
        a.emit(opnext);
        a.mark(1);
        a.mark(2);
        machine m;
        ASSERT_EQ(m.loadandrun(a), 0) << k.name;
        EXPECT_EQ(m.intvar(1), k.runs) << k.name;
        if (k.isint)
            EXPECT_EQ(m.intvar(0), int16_t(k.after)) << k.name;
        else
            EXPECT_EQ(m.floatvar(1), k.after) << k.name;
    }
}

TEST(ForNext, NestedLoopsAndGotoOutOfTheInnerBody) {
    // FOR I = 1 TO 3: FOR J = 1 TO 5: count: IF J >= 2 THEN GOTO next_i: NEXT J: next_i: NEXT I
    assembler a;
    a.emit(opfor, {a.E(a.ic(1)), a.E(a.ic(3)), a.E(a.ic(1)), a.iv(0), a.L(1)});
    a.emit(opfor, {a.E(a.ic(1)), a.E(a.ic(5)), a.E(a.ic(1)), a.iv(2), a.L(2)});
    count(a, 1);
    a.emit(opif, {a.E({a.iop(boge, 1, a.iv(2), a.ic(2))}, a.it(1)), a.L(3)});
    // This jumps behind the inner NEXT, so the inner loop is left without having ended.
    a.emit(opgoto, {a.L(4)});
    a.mark(3);
    a.emit(opnext);
    a.mark(2);
    a.mark(4);
    // opnext names no loop. Here it must step I, although the inner loop was never finished.
    a.emit(opnext);
    a.mark(1);
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(1), 6); // two inner runs for each of three outer ones
    EXPECT_EQ(m.intvar(0), 4);
    // The inner loops left by GOTO must not pile up on the FOR stack; after the run it is empty.
    EXPECT_EQ(m.rt.core.forindex, 0);
}

TEST(ForNext, ArrayLoopVariableIsASubscriptError) {
    assembler a;
    a.emit(opdim, {{otfloatarray, 0, 0, 1}, a.E(a.ic(5))});
    // The array has been dimensioned, so the error comes from using it as a loop variable and not
    // from a missing DIM.
    a.emit(opfor, {a.E(a.ic(1)), a.E(a.ic(3)), a.E(a.ic(1)), ref(otfloatarray, 0), a.L(1)});
    a.emit(opnext);
    a.mark(1);
    machine m;
    EXPECT_EQ(m.loadandrun(a), errsubscriptcount);
}

TEST(ForNext, FiftyLevelsAndNoMore) {
    for (int levels : {50, 51}) {
        assembler a;
        // Every loop is 1 TO 1 with a variable of its own, so the innermost body is reached once.
        // With 51 loops the last opfor finds the stack full.
        for (int i = 0; i < levels; ++i)
            a.emit(opfor,
                   {a.E(a.ic(1)), a.E(a.ic(1)), a.E(a.ic(1)), a.iv(uint16_t(i)), a.L(uint16_t(100 + i))});
        count(a, 60);
        // The innermost loop is closed first, which puts the label of each loop right behind its
        // own NEXT.
        for (int i = levels - 1; i >= 0; --i) {
            a.emit(opnext);
            a.mark(uint16_t(100 + i));
        }
        machine m;
        EXPECT_EQ(m.loadandrun(a), levels == 50 ? 0 : errforoverflow) << levels;
        if (levels == 50) {
            EXPECT_EQ(m.intvar(60), 1);
        }
    }
}

TEST(ForNext, NextWithoutForIsAnError) {
    assembler a;
    a.emit(opnext);
    machine m;
    EXPECT_EQ(m.loadandrun(a), errnextwithoutfor);
}

TEST(If, OnlyMinusOneIsTrue) {
    // Because IF accepts -1 alone, 1 and 2 take the ELSE branch just as 0 does.
    for (int16_t v : {-1, 1, 0, 2}) {
        // IF v THEN count 1 ELSE count 2
        assembler a;
        a.let(a.E(a.ic(v)), a.E(a.iv(0)));
        // The label is where a false condition goes; a true one falls through to the next
        // statement.
        a.emit(opif, {a.E(a.iv(0)), a.L(1)});
        count(a, 1);
        a.emit(opgoto, {a.L(2)});
        a.mark(1);
        count(a, 2);
        a.mark(2);
        machine m;
        ASSERT_EQ(m.loadandrun(a), 0);
        EXPECT_EQ(m.intvar(1), v == -1 ? 1 : 0) << v;
        EXPECT_EQ(m.intvar(2), v == -1 ? 0 : 1) << v;
    }
}

TEST(If, FloatConditionIsTruncated) {
    assembler a;
    // Truncation turns -1.7 into -1, which is true. Rounding would give -2 and skip the count.
    a.emit(opif, {a.E(a.fc(-1.7f)), a.L(1)});
    count(a, 1);
    a.mark(1);
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(1), 1);
}

TEST(Gosub, ReturnsAfterTheCall) {
    // GOSUB sub: GOSUB sub: GOTO end: sub: count: RETURN: end:
    assembler a;
    a.emit(opgosub, {a.L(1)});
    a.emit(opgosub, {a.L(1)});
    // Without this jump the main program would run into the subroutine and meet a RETURN that has
    // no GOSUB.
    a.emit(opgoto, {a.L(2)});
    a.mark(1);
    count(a, 1);
    a.emit(opreturn);
    a.mark(2);
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(1), 2);
    // Both calls have returned, so the GOSUB stack is empty again.
    EXPECT_EQ(m.rt.core.runtimegosubp, 0);
}

TEST(Gosub, DepthLimitAndReturnWithoutGosub) {
    // sub: count: IF n < depth THEN GOSUB sub
    for (int16_t depth : {50, 51}) {
        assembler a;
        a.mark(1);
        count(a, 1);
        // The first count is reached by plain flow, before any GOSUB, so the bound is depth + 1 to
        // get exactly depth calls. Nothing returns, so all of them stay on the stack: 50 fit and
        // the 51st fails.
        a.emit(opif, {a.E({a.iop(bolt, 1, a.iv(1), a.ic(int16_t(depth + 1)))}, a.it(1)), a.L(2)});
        a.emit(opgosub, {a.L(1)});
        a.mark(2);
        machine m;
        EXPECT_EQ(m.loadandrun(a), depth == 50 ? 0 : errgosuboverflow) << depth;
    }
    assembler a;
    a.emit(opreturn);
    machine m;
    EXPECT_EQ(m.loadandrun(a), errreturn);
}

TEST(Loop, StopAndEnd) {
    assembler a;
    count(a, 1);
    a.emit(opstop);
    count(a, 1);
    machine m;
    // STOP ends the run with a code of its own but shows no message box.
    EXPECT_EQ(m.loadandrun(a), errstop);
    EXPECT_EQ(m.intvar(1), 1);
    EXPECT_TRUE(m.host.boxes.empty());

    assembler empty;
    machine e;
    EXPECT_EQ(e.loadandrun(empty), 0);
}

TEST(Loop, UnknownOpcodesAreError999) {
    for (uint8_t op : {uint8_t(1), uint8_t(203), uint8_t(9), uint8_t(255)}) {
        assembler a;
        count(a, 1);
        a.img.bytecode.push_back(op);
        a.img.bytecode.push_back(0);
        a.ended = true;
        machine m;
        // Loaded without the image check, as if a jump had landed here.
        m.load(assembler().image());
        // Code, variables and constants replace those of the empty program loaded above. count
        // uses integer variable 1, so there must be two, and it needs the constants for the 1 it
        // adds.
        m.rt.core.runtime = a.img.bytecode;
        m.rt.core.runtimeintvars.assign(2, 0);
        m.rt.core.runtimeintc = a.img.intconsts;
        EXPECT_EQ(m.run(), errbadopcode) << int(op);
        ASSERT_EQ(m.host.boxes.size(), 1u);
        // The code ends with the unknown opcode and a zero byte. The reported offset is size - 1,
        // one past the opcode, which has been read by then.
        EXPECT_EQ(m.host.boxes[0], "Runtime Error:  runtime error 999 at " +
                                       std::to_string(a.img.bytecode.size() - 1) +
                                       "\n  A statement the run time does not know (a damaged program)");
    }
}

TEST(Loop, ErrorOffsetAbove32767PrintsNegative) {
    machine m;
    m.load(assembler().image());
    m.rt.core.runpoint = 40000;
    try {
        // A fatal error leaves by throwing runend instead of returning, so the line below is
        // reached only if that fails. The message box comes later, from showrterror with the code
        // that was thrown.
        displayrterror(m.rt, 523);
        FAIL() << "a fatal error returned";
    } catch (const runend& e) {
        EXPECT_TRUE(e.report);
        showrterror(m.rt, e.code);
    }
    // The offset is shown as a signed 16-bit number: 40000 - 65536 = -25536.
    EXPECT_EQ(m.host.boxes.at(0), "Runtime Error:  runtime error 523 at -25536\n  An array with another "
                                  "number of subscripts than its DIM, or no DIM");
}

TEST(Loop, CloseRequestEndsTheLoop) {
    // An endless loop ends when the host reports a close.
    assembler a;
    a.mark(1);
    count(a, 1);
    a.emit(opgoto, {a.L(1)});
    machine m;
    // The close is waiting before the run starts, but the loop asks the host only now and then.
    // Some rounds are counted first, so the test asks for more than 0 and not for an exact number.
    m.host.events.push_back(event{evclose});
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_GT(m.intvar(1), 0);
}

TEST(SetErrLevel, OnlyFiveTraps) {
    struct trapcase {
        int16_t level;
        int code;
    };
    // At level 5 the division by zero is trapped and the run ends with 0; at the other levels it
    // ends the run with 1005.
    for (trapcase k : {trapcase{5, 0}, trapcase{7, 1005}, trapcase{6, 1005}, trapcase{3, 1005}}) {
        assembler a;
        a.emit(opseterrlevel, {a.E(a.ic(k.level))});
        a.let(a.E({a.iop(bodiv, 0, a.ic(1), a.ic(0))}, a.it(0)), a.E(a.iv(0)));
        machine m;
        EXPECT_EQ(m.loadandrun(a), k.code) << k.level;
        // Levels 6 and 3 are not stored: debuglevel is 7 after them.
        EXPECT_EQ(m.rt.core.debuglevel, k.level == 5 ? 5 : 7);
    }
}

TEST(SetErrLevel, ErrorsBelow1000AreNeverTrapped) {
    assembler a;
    a.emit(opseterrlevel, {a.E(a.ic(5))});
    a.emit(opdim, {{otintarray, 0, 0, 1}, a.E(a.ic(3))});
    // Two subscripts on an array of one dimension give an error that ends the run even at level 5.
    a.let(a.E(a.el(otintarray, 0, {a.ic(1), a.ic(1)})), a.E(a.iv(0)));
    machine m;
    EXPECT_EQ(m.loadandrun(a), errsubscriptcount);
}

} // namespace
} // namespace runtime::testing

namespace runtime::testing {
namespace {

TEST(MessageCheck, PollsTheHostOnlyNowAndThen) {
    machine m;
    int quits = 0;
    for (int i = 0; i < 1000; ++i)
        quits += messagecheck(m.rt);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(m.host.polls, 10);  // every 100th statement
    // Setting the counter to 100 makes the very next check poll, without waiting for another
    // hundred statements.
    m.rt.messagecheckcount = 100; // a scroll asks for a poll at the next check
    messagecheck(m.rt);
    EXPECT_EQ(m.host.polls, 11);
    messagecheck(m.rt, true); // a waiting statement polls every time
    messagecheck(m.rt, true);
    EXPECT_EQ(m.host.polls, 13);
    m.host.events.push_back(event{evclose});
    // A close is reported twice, by the return value and by core.done.
    EXPECT_EQ(messagecheck(m.rt, true), 1);
    EXPECT_EQ(m.rt.core.done, 1);
}

} // namespace
} // namespace runtime::testing
