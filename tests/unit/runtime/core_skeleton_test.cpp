// The run-time context starts fresh and the headless transcript converts
// code page 437.
#include <gtest/gtest.h>

#include "runtime/core/core.h"
#include "runtime/shell/cp437.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime {
namespace {

TEST(CoreSkeleton, FreshRunstateHasNoProgram) {
    fakehost h;
    runstate rt{h};
    EXPECT_TRUE(rt.core.runtime.empty());
    EXPECT_EQ(nextbyte(rt), 0); // reads past the end give 0
    EXPECT_EQ(nextword(rt), 0);
}

TEST(CoreSkeleton, Cp437UpperHalfBecomesUtf8) {
    std::string s;
    appendcp437(s, 'A');
    appendcp437(s, 130); // e acute
    appendcp437(s, 219); // full block
    EXPECT_EQ(s, "A\xC3\xA9\xE2\x96\x88");
}

} // namespace
} // namespace runtime
