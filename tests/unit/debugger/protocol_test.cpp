// The fields of a client's message as the adapter reads them.
#include <gtest/gtest.h>

#include "debugger/dap.h"

namespace {

using debugger::json;

TEST(DebuggerFields, NumbersOutsideTheRangeReadAsMissing) {
    struct {
        const char* field;
        long long want;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"12.9", 12},
        {"-1e3", -1000},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", -1},  // beyond long long, as an unsigned
        {"18446744073709551615", -1}, // the largest unsigned
        {"1e300", -1},                // a number found by the fuzz target
        {"-1e300", -1},
        {"9.3e18", -1},
        {"\"12\"", -1},
        {"null", -1},
        {"true", -1},
    };
    for (const auto& c : cases) {
        json j = json::parse(std::string("{\"n\":") + c.field + "}");
        EXPECT_EQ(debugger::numberfield(j, "n", -1), c.want) << c.field;
    }
    EXPECT_EQ(debugger::numberfield(json::parse("{}"), "n", 5), 5);
    EXPECT_EQ(debugger::numberfield(json::parse("[1]"), "n", 5), 5);
}

} // namespace
