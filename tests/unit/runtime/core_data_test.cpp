// DATA, READ and RESTORE.
#include <gtest/gtest.h>

#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

TEST(Read, ItemsInOrderAcrossStatements) {
    // DATA A, B : DATA "x, y", 2.5 : READ s0, s1, s2, f1 : READ again -> 1006
    assembler a;
    a.data("A, B");
    a.emit(opread, {a.E(a.sv(0))});
    // This DATA comes after a READ, yet B from the first statement is still delivered before its
    // items, because items are taken in program order.
    a.data("\"x, y\", 2.5");
    a.emit(opread, {a.E(a.sv(1))});
    a.emit(opread, {a.E(a.sv(2))});
    a.emit(opread, {a.E(a.fv(1))});
    size_t last = a.emit(opread, {a.E(a.fv(2))});
    machine m;
    EXPECT_EQ(m.loadandrun(a), erroutofdata);
    EXPECT_EQ(m.stringvar(0), "A");
    EXPECT_EQ(m.stringvar(1), "B");
    EXPECT_EQ(m.stringvar(2), "x, y"); // a quoted item keeps its comma
    EXPECT_EQ(m.floatvar(1), 2.5f);
    // The reported offset is 6 bytes past the start of the failing READ, whose position emit
    // returned.
    EXPECT_EQ(m.host.boxes.at(0), "Runtime Error:  runtime error 1006 at " + std::to_string(last + 6) +
                                      "\n  READ with no DATA left");
}

TEST(Read, NumbersAndTrappedEndOfData) {
    assembler a;
    a.data("40000.7,-2.9,abc,1e3x, 7");
    // With an error level set, running out of data no longer ends the run, so loadandrun returns 0
    // below.
    a.emit(opseterrlevel, {a.E(a.ic(5))});
    for (uint16_t i = 0; i < 5; ++i)
        a.emit(opread, {a.E(a.iv(i))});
    // 99 is a marker: a failed READ that stored 0 or an old item would overwrite it.
    a.let(a.E(a.ic(99)), a.E(a.iv(5)));
    a.emit(opread, {a.E(a.iv(5))}); // no data left: trapped, nothing assigned
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    // 40000.7 is cut to 40000, and its low 16 bits read as signed give 40000 - 65536 = -25536.
    EXPECT_EQ(m.intvar(0), -25536);
    EXPECT_EQ(m.intvar(1), -2);
    EXPECT_EQ(m.intvar(2), 0); // unparsable
    // The number is read up to the first character that does not fit, so 1e3x gives 1000.
    EXPECT_EQ(m.intvar(3), 1000);
    EXPECT_EQ(m.intvar(4), 7);
    EXPECT_EQ(m.intvar(5), 99);
    // Float variable 0 receives the number of the trapped error.
    EXPECT_EQ(m.floatvar(0), 1006);
}

TEST(Read, RestoreRestartsAtAStatement) {
    assembler a;
    a.data("1,2");
    // Label 1 lies between the two DATA statements, so restoring to it skips the unread 2 and
    // makes 3 the next item.
    a.mark(1);
    a.data("3");
    a.emit(opread, {a.E(a.iv(0))});
    a.emit(oprestore, {a.L(1)});
    a.emit(opread, {a.E(a.iv(1))});
    a.emit(opread, {a.E(a.iv(2))}); // after the last item of the last statement
    machine m;
    EXPECT_EQ(m.loadandrun(a), erroutofdata);
    EXPECT_EQ(m.intvar(0), 1);
    EXPECT_EQ(m.intvar(1), 3);
}

TEST(Read, IntoArrayElements) {
    assembler a;
    a.data("5, hello there");
    a.emit(opdim, {{otintarray, 0, 0, 1}, a.E(a.ic(3))});
    a.emit(opdim, {{otstringarray, 0, 1, 1}, a.E(a.ic(3))});
    a.emit(opread, {a.E(a.el(otintarray, 0, {a.ic(2)}))});
    a.emit(opread, {a.E(a.el(otstringarray, 1, {a.ic(1)}))});
    // The elements are copied to plain variables, which intvar and stringvar can read.
    a.let(a.E(a.el(otstringarray, 1, {a.ic(1)})), a.E(a.sv(0)));
    a.let(a.E(a.el(otintarray, 0, {a.ic(2)})), a.E(a.iv(0)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(0), 5);
    // The space after the comma is dropped, the one inside the unquoted item kept.
    EXPECT_EQ(m.stringvar(0), "hello there");
}

} // namespace
} // namespace runtime::testing
