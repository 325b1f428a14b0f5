// The output path of PRINT-like statements: a destination of one's own
// (as a file channel will be) gets the items, zones, TAB and line ends;
// and the item scanner READ shares with the channel input.
#include <gtest/gtest.h>

#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

// A destination that records what it is given; "|" marks a line end.
struct tape final : outputdest {
    mutable std::string text;
    mutable int col = 1;
    int column(consolerun&) const override { return col; }
    void put(consolerun&, std::string_view s) const override {
        text += s;
        col += int(s.size());
    }
    void newline(consolerun&) const override {
        text += "|";
        col = 1;
    }
};

TEST(Output, ADestinationOfItsOwnGetsItemsZonesTabAndLineEnds) {
    // PRINT 5, "ab"; TAB(10); "c" : PRINT "0123456789AB"; TAB(4). TAB counts
    // the destination's own column; past its target it starts a new line.
    assembler a;
    a.emit(opprintcomma, {a.E(a.ic(5))});
    a.emit(opprintsemi, {a.E(a.lit("ab"))});
    a.emit(opprintsemi, {a.E(a.fn(fntab, {a.ic(10)}))});
    a.emit(opprint, {a.E(a.lit("c"))});
    a.emit(opprintsemi, {a.E(a.lit("0123456789AB"))});
    a.emit(opprint, {a.E(a.fn(fntab, {a.ic(4)}))});
    machine m;
    ASSERT_EQ(m.load(a.image()), 0);
    tape t;
    const int endings[] = {itemendzone, itemendnone, itemendnone, itemendline, itemendnone, itemendline};
    m.rt.core.runpoint = 0;
    for (int ending : endings) {
        int op = nextbyte(m.rt);
        printitem(m.rt, t, op, ending);
    }
    EXPECT_EQ(t.text, " 5            ab|         c|0123456789AB|   |");
    EXPECT_EQ(m.host.transcript, ""); // nothing reached the screen
}

TEST(Output, ThePrinterIsTheDestinationDuringLprint) {
    machine m;
    m.rt.console.cprinterflag = 1;
    printinteger(m.rt, 12);
    zonefill(m.rt);
    EXPECT_EQ(m.rt.console.pcurrentcol, 15);
    docrlf(m.rt);
    EXPECT_EQ(m.rt.console.pcurrentcol, 1);
    m.rt.console.cprinterflag = 0;
    printinteger(m.rt, 12);
    EXPECT_EQ(m.host.transcript, " 12 ");
}

TEST(Output, ItemScannerTakesQuotesBlanksAndCommas) {
    struct scancase {
        const char* text;
        std::string item;
        bool more;
        size_t next;
    } cases[] = {
        {"A, B", "A", true, 2},
        {"  7  ", "7  ", false, 5}, // an unquoted item keeps its trailing blanks
        {"\"x, y\" , 2", "x, y", true, 8},
        {"ab\"cd", "ab", false, 3}, // a quote ends an unquoted item
        {"\"open", "open", false, 5},
        {"", "", false, 0},
    };
    for (const scancase& c : cases) {
        std::string text = c.text;
        std::string item = "old";
        bool more = !c.more;
        size_t next = scanitem(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0, item, more);
        EXPECT_EQ(item, c.item) << c.text;
        EXPECT_EQ(more, c.more) << c.text;
        EXPECT_EQ(next, c.next) << c.text;
    }
}

} // namespace
} // namespace runtime::testing
