// The text screen driven directly: wrapping, the pending line feed and its
// single scroll, control codes, form feed and CLS, COLOR folding, csrlin,
// and writes outside the grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime {
namespace {

// Drives the text screen through its own functions and compares the cursor, the character and
// colour grids and the calls the fake host recorded. Tests place the cursor and the scroll region
// by writing the console fields, then let cprint, docrlf, cls and others act on them. A cursor row
// below the region stands for a line feed still owed, and several tests check when a scroll pays
// it. Screen rows and columns count from 1, though the grids have an index 0 as well.
struct screen : ::testing::Test {
    fakehost h;
    runstate rt{h};
    consolestate& con = rt.console;

    void put(const std::string& s) {
        // The cast keeps 128 to 255 positive where char is signed.
        for (char c : s)
            cprint(rt, uint8_t(c));
    }
    void at(int row, int col) {
        // Nothing is checked here, so tests can start from rows and columns outside the grid.
        con.currentrow = row;
        con.currentcol = col;
    }
    std::string row(int r) {
        std::string s;
        for (int c = 1; c <= screencols; ++c)
            s.push_back(char(con.backdisplay[size_t(r)][size_t(c)]));
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    void region(int top, int left, int bottom, int right) {
        // The limits are inclusive and in the order in which the host records a scroll: top, left,
        // bottom, right.
        con.iminrow = top;
        con.imincol = left;
        con.imaxrow = bottom;
        con.imaxcol = right;
    }
};

TEST_F(screen, StartsBlankInSevenOnZero) {
    EXPECT_EQ(con.backdisplay[1][1], ' ');
    EXPECT_EQ(con.backcolor[25][80], 7);
    EXPECT_EQ(colorword(con), 7);
}

TEST_F(screen, EightyCharactersWrapAndTheLineFeedLeavesAnEmptyRow) {
    at(10, 1);
    put(std::string(80, 'x'));
    EXPECT_EQ(con.currentrow, 11);
    EXPECT_EQ(con.currentcol, 1);
    // The 80th character has already wrapped to row 11, so this line feed goes on to row 12.
    docrlf(rt);
    EXPECT_EQ(con.currentrow, 12);
    EXPECT_EQ(row(11), "");
    EXPECT_TRUE(h.scrolls.empty());
    EXPECT_EQ(h.transcript, std::string(80, 'x') + "\n");
}

TEST_F(screen, FullBottomRowIsAPendingLineFeedResolvedByOneScroll) {
    at(24, 1);
    put("top");
    at(25, 1);
    put(std::string(80, 'a'));
    // Row 26 is not on the screen. The wrap only notes that a line feed is due, so the full bottom
    // row stays in place until more is written.
    EXPECT_EQ(con.currentrow, 26);
    EXPECT_EQ(con.currentcol, 1);
    EXPECT_TRUE(h.scrolls.empty());
    put("b"); // the next character scrolls once and lands in row 25, column 1
    ASSERT_EQ(h.scrolls.size(), 1u);
    EXPECT_EQ(h.scrolls[0], "1,1,25,80");
    EXPECT_EQ(row(23), "top");
    EXPECT_EQ(row(24), std::string(80, 'a'));
    EXPECT_EQ(row(25), "b");
    EXPECT_EQ(con.currentrow, 25);
    EXPECT_EQ(con.currentcol, 2);
}

TEST_F(screen, LineFeedInThePendingStateScrollsOnceButCarriageReturnTwice) {
    at(25, 1);
    put(std::string(80, 'a'));
    // The line feed pays the one that is owed and adds none of its own.
    docrlf(rt);
    EXPECT_EQ(h.scrolls.size(), 1u);
    EXPECT_EQ(con.currentrow, 25);
    EXPECT_EQ(con.currentcol, 1);
    EXPECT_EQ(row(24), std::string(80, 'a'));

    at(25, 1);
    put(std::string(80, 'c'));
    // Code 13 pays the owed line feed and then makes its own. With the scroll from above that
    // gives three, and the row of c's moves from 25 to 23.
    cprint(rt, 13);
    EXPECT_EQ(h.scrolls.size(), 3u);
    EXPECT_EQ(row(23), std::string(80, 'c'));
    EXPECT_EQ(row(24), "");
}

TEST_F(screen, ScrolledInRowIsBlankInTheColoursOfTheScroll) {
    at(25, 1);
    put(std::string(80, 'z'));
    // The colours change after the row is full but before the scroll, so the blank row shows which
    // of the two moments counts.
    rtcolor(rt, 14, 1);
    docrlf(rt);
    for (int c = 1; c <= screencols; ++c) {
        EXPECT_EQ(con.backdisplay[25][size_t(c)], ' ');
        // The background 1 is in the high byte and the foreground 14 in the low byte.
        EXPECT_EQ(con.backcolor[25][size_t(c)], 0x010E) << "column " << c;
    }
    EXPECT_EQ(con.backcolor[24][80], 7); // the scrolled row keeps its colours
}

TEST_F(screen, CursorControlCodesStopAtTheScrollRegion) {
    region(5, 10, 15, 60);
    at(5, 10);
    // 29 moves left, 30 up, 31 down, and 11 goes to the region's top left corner. At an edge the
    // cursor stays put instead of wrapping or scrolling.
    cprint(rt, 29);
    cprint(rt, 30);
    EXPECT_EQ(con.currentrow, 5);
    EXPECT_EQ(con.currentcol, 10);
    at(15, 20);
    cprint(rt, 31);
    EXPECT_EQ(con.currentrow, 15);
    cprint(rt, 30);
    cprint(rt, 29);
    EXPECT_EQ(con.currentrow, 14);
    EXPECT_EQ(con.currentcol, 19);
    cprint(rt, 11);
    EXPECT_EQ(con.currentrow, 5);
    EXPECT_EQ(con.currentcol, 10);
    EXPECT_EQ(h.transcript, ""); // moves write nothing
}

TEST_F(screen, CodeTwentyEightIsABlankAndSevenOnlyBeeps) {
    at(3, 1);
    put("AB");
    at(3, 1);
    // Unlike the other cursor codes, 28 writes: the blank replaces the A and goes into the
    // transcript.
    cprint(rt, 28);
    EXPECT_EQ(row(3), " B");
    EXPECT_EQ(con.currentcol, 2);
    cprint(rt, 7);
    EXPECT_EQ(h.beeps, 1);
    EXPECT_EQ(con.currentcol, 2);
    EXPECT_EQ(h.transcript, "AB ");
}

TEST_F(screen, PrintedTextWithACodeInItRunsTheCode) {
    // A text goes into the grid in one piece only when no character of it
    // is below 32: a code anywhere in it, at any length, must still act as
    // cprint makes it act (13 starts a new line), and the characters next
    // to 32 and above 127 are no codes.
    const screenoutput out;
    // Each text is written twice from a fresh console, first byte by byte through cprint for the
    // expected result, then in one piece through out.put. Inside the loops, at is a position in
    // the text and hides the fixture's method.
    for (uint8_t code :
         {uint8_t(13), uint8_t(0), uint8_t(31), uint8_t(32), uint8_t(127), uint8_t(128), uint8_t(255)})
        for (size_t len = 1; len <= 20; ++len)
            for (size_t at = 0; at < len; ++at) {
                std::string text(len, 'A');
                text[at] = char(code);
                // Assigning to con replaces the state inside rt, since con is a reference, so grid
                // and cursor start afresh for every case.
                con = consolestate{};
                put(text);
                textgrid want = con.backdisplay;
                int wantrow = con.currentrow, wantcol = con.currentcol;
                con = consolestate{};
                out.put(rt, text);
                EXPECT_TRUE(con.backdisplay == want) << int(code) << " " << len << " " << at;
                EXPECT_EQ(con.currentrow, wantrow) << int(code) << " " << len << " " << at;
                EXPECT_EQ(con.currentcol, wantcol) << int(code) << " " << len << " " << at;
            }
}

TEST_F(screen, ControlCharactersThatAreNotCodesShowAsGlyphs) {
    at(1, 1);
    cprint(rt, 1);
    cprint(rt, 200);
    EXPECT_EQ(con.backdisplay[1][1], 1);
    EXPECT_EQ(con.backdisplay[1][2], 200);
}

TEST_F(screen, FormFeedClearsOnlyTheRegionButClsClearsAll) {
    for (int r = 1; r <= 25; ++r) {
        at(r, 1);
        put("row");
    }
    region(5, 3, 10, 80);
    at(20, 20);
    // The cursor at 20,20 is outside the region, yet the form feed clears the region and moves to
    // its top left corner.
    cprint(rt, 12);
    EXPECT_EQ(row(4), "row");
    EXPECT_EQ(row(5), "ro"); // columns 1 and 2 are outside the region
    EXPECT_EQ(row(10), "ro");
    EXPECT_EQ(row(11), "row");
    EXPECT_EQ(con.currentrow, 5);
    EXPECT_EQ(con.currentcol, 3);

    // CLS clears the outside too and goes to 1,1, although the region set above began at 5,3.
    cls(rt);
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(row(r), "");
    EXPECT_EQ(con.currentrow, 1);
    EXPECT_EQ(con.currentcol, 1);
}

TEST_F(screen, LineFeedScrollsOnlyTheRegion) {
    region(5, 1, 10, 80);
    at(4, 1);
    put("above");
    at(5, 1);
    put("first");
    at(10, 1);
    put("last");
    // The cursor is on the region's last row, so the region scrolls: "first" leaves at its top,
    // "last" moves from 10 to 9, and row 4 stays.
    docrlf(rt);
    EXPECT_EQ(row(4), "above");
    EXPECT_EQ(row(9), "last");
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(con.currentrow, 10);
    EXPECT_EQ(h.scrolls.back(), "5,1,10,80");
}

TEST_F(screen, ColorFoldsBlinkingAndBrightNumbers) {
    struct {
        int fore, back, wantfore, wantback;
    } cases[] = {
        {20, 9, 4, 1}, {40, 0, 8, 0}, {15, 15, 15, 7}, {31, 8, 15, 0}, {7, 0, 7, 0}, {-1, -3, 15, 15},
    };
    // Foregrounds here keep their low four bits, so 20 gives 4 and 40 gives 8. Backgrounds from 8
    // up lose 8, so 9 gives 1 and 15 gives 7. The negative pair gives 15 for both.
    for (auto& c : cases) {
        rtcolor(rt, c.fore, c.back);
        EXPECT_EQ(con.forergb, palettebase + uint32_t(c.wantfore)) << c.fore << "," << c.back;
        EXPECT_EQ(con.backrgb, palettebase + uint32_t(c.wantback)) << c.fore << "," << c.back;
    }
    rtcolor(rt, 20, 9);
    at(1, 1);
    put("x");
    EXPECT_EQ(con.backcolor[1][1], 0x0104);
}

TEST_F(screen, CsrlinHoldsTheZeroBasedRowAndColumn) {
    at(3, 10);
    // The row is in the high byte and the column in the low one: (3 - 1) * 256 + (10 - 1) = 521.
    EXPECT_EQ(csrlin(con), 521);
    at(25, 1);
    put(std::string(80, 'p'));
    // With a line feed pending the row is 26, so the result names a row just below the screen.
    EXPECT_EQ(csrlin(con), 25 * 256);
}

TEST_F(screen, WritesOutsideTheGridAreDropped) {
    textgrid before = con.backdisplay;
    at(10, 85); // LOCATE beyond the last column: dropped, then the wrap
    put("X");
    EXPECT_EQ(con.currentrow, 11);
    EXPECT_EQ(con.currentcol, 1);
    at(0, 5);
    put("Z");
    at(-5, 40);
    put("W");
    at(5, 0);
    put("V");
    at(5, -3);
    put("U");
    // Only the cell is dropped; the column still advances, from -3 to -2.
    EXPECT_EQ(con.currentcol, -2);
    EXPECT_TRUE(con.backdisplay == before);
    EXPECT_EQ(h.transcript, "XZWVU"); // the program still wrote them
    EXPECT_TRUE(h.draws.empty());
}

TEST_F(screen, RowBelowTheRegionIsAPendingLineFeed) {
    // Row 30 is five rows below the region, yet a single scroll pays for it, and the A lands in
    // column 1, not 5.
    at(30, 5);
    put("A");
    EXPECT_EQ(h.scrolls.size(), 1u);
    EXPECT_EQ(row(25), "A");
}

TEST_F(screen, ScrollMovesExactlyTheCellsOfTheRegion) {
    // Every cell (row 0 and column 0 included) is different, then a line
    // feed on the region's last row scrolls it; the grids must be what
    // moving each cell of the region up by one gives, and nothing else
    // (a region of the full width moves whole rows: column 0 with them).
    struct area {
        int top, left, bottom, right;
    };
    // The areas cover the whole screen, a band of rows, a single row, an inner block, a region
    // without column 1, one without column 80, and one larger than the grid.
    for (area a : {area{1, 1, 25, 80}, area{5, 1, 10, 80}, area{1, 1, 1, 80}, area{5, 10, 8, 20},
                   area{3, 2, 25, 80}, area{1, 1, 25, 79}, area{0, 0, 40, 120}}) {
        for (int r = 0; r <= screenrows; ++r)
            for (int c = 0; c <= screencols; ++c) {
                // The characters run from 33 to 122, so none can be mistaken for a scrolled-in
                // blank. The colours differ in every cell, as c stays below 100.
                con.backdisplay[size_t(r)][size_t(c)] = uint8_t(33 + (r * 7 + c) % 90);
                con.backcolor[size_t(r)][size_t(c)] = uint16_t(r * 100 + c);
            }
        textgrid text = con.backdisplay;
        colorgrid colors = con.backcolor;
        // The expected result is worked out for the part of the region that lies on the grid.
        int top = std::max(a.top, 1), left = std::max(a.left, 1);
        int bottom = std::min(a.bottom, screenrows), right = std::min(a.right, screencols);
        bool fullwidth = left == 1 && right == screencols;
        // Rows go from top to bottom because text is changed in place: row r + 1 must be read
        // before it is overwritten.
        for (int r = top; r <= bottom; ++r)
            for (int c = fullwidth ? 0 : left; c <= right; ++c) {
                if (c == 0) {
                    // Column 0 goes round, so the last row gets the value the top row had. It is
                    // read from con, which has not scrolled yet, because text has already lost it.
                    int from = r < bottom ? r + 1 : top;
                    text[size_t(r)][0] = con.backdisplay[size_t(from)][0];
                    colors[size_t(r)][0] = con.backcolor[size_t(from)][0];
                    continue;
                }
                text[size_t(r)][size_t(c)] = r < bottom ? text[size_t(r + 1)][size_t(c)] : ' ';
                colors[size_t(r)][size_t(c)] = r < bottom ? colors[size_t(r + 1)][size_t(c)] : colorword(con);
            }
        region(a.top, a.left, a.bottom, a.right);
        at(a.bottom, 1);
        h.draws.clear();
        docrlf(rt);
        EXPECT_TRUE(con.backdisplay == text) << a.top << "," << a.left << "," << a.bottom << "," << a.right;
        EXPECT_TRUE(con.backcolor == colors) << a.top << "," << a.left << "," << a.bottom << "," << a.right;
        // The new row is drawn as one run.
        ASSERT_EQ(h.draws.size(), 1u);
        EXPECT_EQ(h.draws[0], std::to_string(bottom) + "," + std::to_string(left) +
                                  ",7:" + std::string(size_t(right - left + 1), ' '));
    }
}

TEST_F(screen, RegionReachingPastTheGridScrollsAndClearsItsInsidePart) {
    region(0, 0, 40, 120);
    at(25, 79);
    // a and b fill columns 79 and 80; c and d go to 81 and 82 and are dropped.
    put("abcd"); // the wrap happens at column 120, so c and d fall outside
    EXPECT_EQ(row(25), std::string(78, ' ') + "ab");
    at(40, 1);
    // Row 40 is the region's last row, so this line feed scrolls, and the host is told only of the
    // part on the grid.
    docrlf(rt);
    EXPECT_EQ(h.scrolls.back(), "1,1,25,80");
    EXPECT_EQ(row(24), std::string(78, ' ') + "ab");
    cprint(rt, 12);
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(row(r), "");
    // The cursor goes to the region's own corner, which is not clipped to the grid.
    EXPECT_EQ(con.currentrow, 0);
    EXPECT_EQ(con.currentcol, 0);

    region(20, 50, 10, 40); // a region upside down: nothing to scroll
    at(15, 1);
    docrlf(rt);
    cprint(rt, 12);
    // The form feed still goes to the region's top row, 20, although that is below its bottom row,
    // 10.
    EXPECT_EQ(con.currentrow, 20);
}

TEST_F(screen, RedrawDrawsRunsOfOneColour) {
    at(2, 1);
    put("ab");
    rtcolor(rt, 4, 0);
    put("cd");
    h.draws.clear();
    // Row 2 is drawn from column 1 to 6. A run ends where the colour word changes, so the two
    // untouched blanks form a third run in colour 7.
    redraw(rt, 2, 2, 1, 6);
    ASSERT_EQ(h.draws.size(), 3u);
    EXPECT_EQ(h.draws[0], "2,1,7:ab");
    EXPECT_EQ(h.draws[1], "2,3,4:cd");
    EXPECT_EQ(h.draws[2], "2,5,7:  ");
}

TEST_F(screen, CaretFollowsTheFocusAndTheCursorSwitch) {
    screenstart(rt);
    EXPECT_EQ(con.icaretonoff, 1);
    EXPECT_TRUE(h.caretshown);
    at(5, 7);
    locate(rt);
    EXPECT_EQ(h.caretrow, 5);
    EXPECT_EQ(h.caretcol, 7);
    setcursor(rt, 0); // LOCATE , , 0
    EXPECT_FALSE(h.caretshown);
    EXPECT_EQ(con.iwantcaretyesno, 0);
    // What the program wants, iwantcaretyesno, is kept apart from the caret's state, icaretonoff.
    // Getting the focus back must follow the first, or a cursor switched off by LOCATE would
    // reappear.
    dokillfocus(rt);
    dosetfocus(rt);
    EXPECT_FALSE(h.caretshown); // stays hidden across a focus change
    EXPECT_EQ(con.icaretonoff, 0);
    con.iwantcaretyesno = 1;
    dosetfocus(rt);
    EXPECT_TRUE(h.caretshown);
    put("x");
    EXPECT_TRUE(h.caretshown);
    EXPECT_EQ(h.caretcol, 8);
}

} // namespace
} // namespace runtime
