// Faults the fuzz targets found in the run time, each with the smallest
// program that showed it.
#include <gtest/gtest.h>

#include "runtime/console/console.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

TEST(FuzzRegress, ScrollingLoopStillSeesTheClose) {
    // 10 PRINT "X": GOTO 10 scrolls on every line; the scroll must not keep
    // the host from being polled, or a close request is never seen.
    assembler a;
    a.mark(1);
    a.emit(opprint, {a.E(a.lit("X"))});
    a.emit(opgoto, {a.L(1)});
    machine m;
    ASSERT_EQ(m.load(a.image()), 0);
    screenstart(m.rt);
    m.host.events.push_back(event{evclose});
    EXPECT_EQ(m.run(), 0);
    EXPECT_GT(m.host.polls, 0);
}

} // namespace
} // namespace runtime::testing
