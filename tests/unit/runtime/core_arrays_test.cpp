// Arrays: DIM, element addressing in row-major order, subscript checks and
// the growth of the array heap.
#include <gtest/gtest.h>

#include <cstring>

#include "common/bytes.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

// A block is a header of three bytes per dimension followed by the elements. Each bound is a word
// at offset 1 of its three header bytes, which puts the two bounds of array 1 at offsets 1 and 4.
TEST(Arrays, DimLaysOutTheBlock) {
    assembler a;
    a.emit(opdim, {dimop(otfloatarray, 0, {a.E(a.ic(10))})});
    a.emit(opdim, {dimop(otintarray, 1, {a.E(a.ic(2)), a.E(a.ic(3))})});
    a.emit(opdim, {dimop(otstringarray, 2, {a.E(a.ic(5))})});
    a.emit(opdim, {dimop(otfloatarray, 3, {a.E(a.ic(-1))})});
    a.emit(opdim, {dimop(otfloatarray, 4, {a.E(a.ic(-7))})}); // no elements, never a negative size
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    const auto& ix = m.rt.core.arrayindex;
    // A bound of 10 gives 11 elements, 0 to 10, of four bytes. Array 1 has 3 * 4 integers of two
    // bytes, and array 2 has six string elements of six bytes.
    EXPECT_EQ(ix[0].aend - ix[0].apointer, 3u + 44u);
    EXPECT_EQ(ix[1].aend - ix[1].apointer, 6u + 24u);
    EXPECT_EQ(ix[2].aend - ix[2].apointer, 3u + 36u);
    EXPECT_EQ(ix[3].aend - ix[3].apointer, 3u);
    EXPECT_EQ(ix[4].aend - ix[4].apointer, 3u);
    // Blocks lie back to back in DIM order, and freepointer ends up just past the last one.
    EXPECT_EQ(ix[1].apointer, ix[0].aend);
    EXPECT_EQ(ix[1].adimensions, 2);
    EXPECT_EQ(getword(&m.rt.core.freespace[ix[1].apointer + 1]), 2);
    EXPECT_EQ(getword(&m.rt.core.freespace[ix[1].apointer + 4]), 3);
    EXPECT_EQ(m.rt.core.freepointer, ix[4].aend);
}

TEST(Arrays, ElementsAreAddressedRowMajor) {
    // DIM C(2,2,2): C(i,j,k) = 100i + 10j + k for all, then read back two.
    assembler a;
    a.emit(opdim, {dimop(otintarray, 0, {a.E(a.ic(2)), a.E(a.ic(2)), a.E(a.ic(2))})});
    for (int16_t i = 0; i <= 2; ++i)
        for (int16_t j = 0; j <= 2; ++j)
            for (int16_t k = 0; k <= 2; ++k)
                a.let(a.E(a.ic(int16_t(100 * i + 10 * j + k))),
                      a.E(a.el(otintarray, 0, {a.ic(i), a.ic(j), a.ic(k)})));
    a.let(a.E(a.el(otintarray, 0, {a.ic(0), a.ic(1), a.ic(0)})), a.E(a.iv(0)));
    // 1.9 becomes 1 and -0.5 becomes 0, so this reads C(1,0,2), which is 102. Rounding down would
    // turn -0.5 into -1, a subscript out of range.
    a.let(a.E(a.el(otintarray, 0, {a.fc(1.9f), a.fc(-0.5f), a.ic(2)})), a.E(a.iv(1))); // truncated subscripts
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(0), 10);
    EXPECT_EQ(m.intvar(1), 102);
    // The element index is (i * 3 + j) * 3 + k, counted from the end of the nine header bytes. The
    // elements are copied out with memcpy because that address need not be aligned for an int16_t.
    const arrayheader& h = m.rt.core.arrayindex[0];
    int16_t e3;
    std::memcpy(&e3, &m.rt.core.freespace[h.apointer + 9 + 3 * 2], 2); // element 3 is C(0,1,0)
    EXPECT_EQ(e3, 10);
    // This check settles the order. Element 3 would be C(0,1,0) in column-major order as well, but
    // element 9 would then be C(0,0,1), which holds 1.
    std::memcpy(&e3, &m.rt.core.freespace[h.apointer + 9 + 9 * 2], 2); // element 9 is C(1,0,0)
    EXPECT_EQ(e3, 100);
}

TEST(Arrays, AssignmentComputesTheTargetSubscriptAfterTheSource) {
    // A(I + 1) = I with I = 2
    assembler a;
    a.emit(opdim, {dimop(otfloatarray, 0, {a.E(a.ic(5))})});
    a.let(a.E(a.ic(2)), a.E(a.iv(0)));
    // The target block first adds into integer temporary 0, then names an element whose subscript
    // is that temporary. The value 2 lands in A(3) and is converted to float on the way.
    a.let(a.E(a.iv(0)), a.E({a.iop(boadd, 0, a.iv(0), a.ic(1))}, a.el(otfloatarray, 0, {a.it(0)})));
    a.let(a.E(a.el(otfloatarray, 0, {a.ic(3)})), a.E(a.fv(1)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.floatvar(1), 2.0f);
}

TEST(Arrays, StringElements) {
    assembler a;
    a.emit(opdim, {dimop(otstringarray, 0, {a.E(a.ic(5))})});
    a.let(a.E(a.lit("ab")), a.E(a.el(otstringarray, 0, {a.ic(5)})));
    a.let(a.E(a.lit("a longer string")), a.E(a.el(otstringarray, 0, {a.ic(0)})));
    a.let(
        a.E({a.fop(boadd, 0, a.el(otstringarray, 0, {a.ic(0)}), a.el(otstringarray, 0, {a.ic(5)}))}, a.st(0)),
        a.E(a.sv(0)));
    // Element 3 has not been assigned, so it must read as an empty string.
    a.let(a.E(a.el(otstringarray, 0, {a.ic(3)})), a.E(a.sv(1)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.stringvar(0), "a longer stringab");
    EXPECT_EQ(m.stringvar(1), "");
}

TEST(Arrays, SubscriptErrors) {
    struct subcase {
        const char* name;
        // The list only refers to its values. They live as long as the cases array itself, so a
        // subcase copied to somewhere longer-lived would be left dangling.
        std::initializer_list<int16_t> subs;
        int want;
    };
    // Both bounds are inclusive, so (3, 2) is the last element. A wrong number of subscripts has
    // its own error, even when the values given are in range.
    const subcase cases[] = {
        {"in range", {3, 2}, 0},
        {"first above", {4, 0}, errsubscriptrange},
        {"second above", {0, 3}, errsubscriptrange},
        {"negative", {-1, 0}, errsubscriptrange},
        {"too few", {1}, errsubscriptcount},
        {"too many", {1, 1, 1}, errsubscriptcount},
    };
    for (const subcase& k : cases) {
        assembler a;
        a.emit(opseterrlevel, {a.E(a.ic(5))}); // neither error is trapped
        a.emit(opdim, {dimop(otintarray, 0, {a.E(a.ic(3)), a.E(a.ic(2))})});
        // The element operand is put together by hand because the number of subscripts differs by
        // case: the array reference, a count byte, then the subscript operands.
        bytes el = ref(otintarray, 0);
        el.push_back(uint8_t(k.subs.size()));
        for (int16_t s : k.subs) {
            bytes r = a.ic(s);
            el.insert(el.end(), r.begin(), r.end());
        }
        a.let(a.E(a.ic(1)), a.E(el));
        machine m;
        EXPECT_EQ(m.loadandrun(a), k.want) << k.name;
    }
    assembler a;
    // With a bound of -1 even subscript 0 is too high.
    a.emit(opdim, {dimop(otfloatarray, 0, {a.E(a.ic(-1))})});
    a.let(a.E(a.ic(1)), a.E(a.el(otfloatarray, 0, {a.ic(0)})));
    machine m;
    EXPECT_EQ(m.loadandrun(a), errsubscriptrange) << "an array with no elements";
}

TEST(Arrays, HeapGrowsAndStopsAtItsLimit) {
    assembler a;
    a.emit(opdim, {dimop(otfloatarray, 0, {a.E(a.ic(1000))})}); // 4,007 bytes
    a.let(a.E(a.fc(9.5f)), a.E(a.el(otfloatarray, 0, {a.ic(1000)})));
    // The two blocks need 8,014 bytes together. The 9.5 stored before this DIM is read back after
    // it, so making room must keep the old contents.
    a.emit(opdim, {dimop(otfloatarray, 1, {a.E(a.ic(1000))})});
    a.let(a.E(a.el(otfloatarray, 0, {a.ic(1000)})), a.E(a.fv(1)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.floatvar(1), 9.5f);
    EXPECT_GE(m.rt.core.maxfreespace, 6000u);
    EXPECT_EQ(m.rt.core.freespace.size(), 2 * size_t(m.rt.core.maxfreespace));

    // Both sizes are beyond 65,535 bytes: 20,001 * 4 + 3 = 80,007 and 128,007. Cut to 16 bits they
    // would look acceptable, the first as 14,471, so the size has to be computed in a wider type.
    for (int16_t bound : {int16_t(20000), int16_t(32000)}) {
        assembler big;
        big.emit(opdim, {dimop(otfloatarray, 0, {big.E(big.ic(bound))})});
        machine b;
        EXPECT_EQ(b.loadandrun(big), errarrayheap) << bound;
        // A refused DIM must not leave a half-made entry behind; atype stays 0.
        EXPECT_EQ(b.rt.core.arrayindex[0].atype, 0);
    }
    // Many small arrays: the heap grows step by step up to its limit.
    assembler many;
    // Each block takes 2,001 * 2 + 3 = 4,005 bytes. Sixteen of them come to 64,080, so twenty
    // cannot fit below 65,536.
    for (uint16_t n = 0; n < 20; ++n)
        many.emit(opdim, {dimop(otintarray, n, {many.E(many.ic(2000))})});
    machine g;
    EXPECT_EQ(g.loadandrun(many), errarrayheap);
    EXPECT_LE(g.rt.core.maxfreespace, 65535u);
}

TEST(Arrays, DimAgainGivesAFreshBlock) {
    assembler a;
    a.emit(opdim, {dimop(otintarray, 0, {a.E(a.ic(3))})});
    a.let(a.E(a.ic(5)), a.E(a.el(otintarray, 0, {a.ic(1)})));
    a.emit(opdim, {dimop(otintarray, 0, {a.E(a.ic(3))})});
    a.let(a.E(a.el(otintarray, 0, {a.ic(1)})), a.E(a.iv(0)));
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    EXPECT_EQ(m.intvar(0), 0);
    // The second block starts right after the first, at 3 + 4 * 2 = 11; the old space is not
    // reused.
    EXPECT_EQ(m.rt.core.arrayindex[0].apointer, 11u);
}

} // namespace
} // namespace runtime::testing
