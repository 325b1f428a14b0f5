// The cell UI without a display: the menu bar, an open menu, buttons and a
// message notice composed in cells, and keys and clicks turned into what
// they mean for the program.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/files/files.h"
#include "runtime/shell/cellui.h"
#include "runtime/shell/cp437.h"
#include "runtime/shell/shell.h"

namespace runtime {
namespace {

std::string textof(const uicell* cells, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        appendutf8(s, cells[i].glyph);
    return s;
}
std::string rowtext(const std::vector<uicell>& cells, int from, int n) {
    return textof(&cells[size_t(from)], n);
}
std::string blockrow(const cellblock& b, int r) { return textof(&b.at(r, 0), b.width); }

decodedkey key(int kind, int code, int flags = 0) { return {kind, code, flags}; }
decodedkey mouse(int kind, int row, int col) { return {kind, mouseleft, 0, row, col}; }

// A 100 x 30 display over the whole 80 x 25 text window, with a bar of two
// menus: Counter (Reset, a grayed Undo, a separator, Quit) and Help (About).
struct CellUi : ::testing::Test {
    consolestate con;
    cellui ui;
    void SetUp() override {
        ui.screen = viewof(con);
        ui.rows = 30;
        ui.cols = 100;
        ui.menu.exists = true;
        ui.menu.titles[0] = "&Counter";
        ui.menu.titles[1] = "&Help";
        ui.menu.mysubmenu[0] = {
            {"&Reset", 82, false}, {"&Undo", 85, true}, {"", 0, false}, {"&Quit", 81, false}};
        ui.menu.mysubmenu[1] = {{"&About", 1059, false}};
    }
    uianswer in(const decodedkey& k) { return uiinput(ui, k); }
};

TEST_F(CellUi, MenuOpenedByItsLetterMovesPastGrayedItemsAndEnterChooses) {
    uianswer a = in(key(evchar, 'c', keyalt));
    EXPECT_EQ(a.menu, menuopened);
    EXPECT_EQ(a.count, 0); // the program hears nothing while a menu is open
    EXPECT_EQ(ui.openmenu, 0);
    EXPECT_EQ(ui.selected, 0);
    struct step {
        int code, menu, selected;
    } steps[] = {
        {keydown, menumoved, 3},                                  // past the grayed Undo and the separator
        {keydown, menumoved, 0},                                  // round to the top
        {keyup, menumoved, 3},       {keyright, menuswitched, 0}, // Help, its first item chosen
        {keyright, menuswitched, 0},                              // round to Counter
    };
    for (const step& s : steps) {
        a = in(key(evkeydown, s.code));
        EXPECT_EQ(a.menu, s.menu) << s.code;
        EXPECT_EQ(ui.selected, s.selected) << s.code;
    }
    EXPECT_EQ(ui.openmenu, 0);
    in(key(evkeydown, keyup));
    a = in(key(evchar, 13));
    EXPECT_EQ(a.menu, menuclosed);
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.events[0].kind, evcommand);
    EXPECT_EQ(a.events[0].code, 81);
    EXPECT_EQ(ui.openmenu, -1);
}

TEST_F(CellUi, EscapeLettersAndAltInAnOpenMenu) {
    in(key(evchar, 'h', keyalt));
    EXPECT_EQ(ui.openmenu, 1);
    EXPECT_EQ(in(key(evchar, 'c', keyalt)).menu, menuswitched); // another title's letter
    EXPECT_EQ(ui.openmenu, 0);
    EXPECT_EQ(in(key(evchar, 'u')).count, 0); // a grayed item's letter chooses nothing
    EXPECT_EQ(ui.openmenu, 0);
    uianswer a = in(key(evchar, 'q'));
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.events[0].code, 81);
    EXPECT_EQ(a.menu, menuclosed);

    in(key(evchar, 'c', keyalt));
    a = in(key(evchar, 27));
    EXPECT_EQ(a.menu, menuclosed);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(ui.openmenu, -1);
    // Enter on a menu with nothing to choose only closes it.
    ui.menu.mysubmenu[1][0].grayed = true;
    in(key(evchar, 'h', keyalt));
    EXPECT_EQ(ui.selected, -1);
    a = in(key(evchar, 13));
    EXPECT_EQ(a.menu, menuclosed);
    EXPECT_EQ(a.count, 0);
}

TEST_F(CellUi, ClicksOnTitlesAndItems) {
    // The bar: "  Counter  Help", Counter over columns 2-10, Help 11-16.
    EXPECT_EQ(in(mouse(evmousedown, 1, 5)).menu, menuopened);
    EXPECT_EQ(ui.openmenu, 0);
    EXPECT_EQ(in(mouse(evmouseup, 1, 5)).menu, menukept);
    // The box starts at row 2; Undo (grayed) is on row 4, Quit on row 6.
    EXPECT_EQ(in(mouse(evmousemove, 4, 4)).menu, menukept);
    EXPECT_EQ(in(mouse(evmousemove, 6, 4)).menu, menumoved);
    EXPECT_EQ(ui.selected, 3);
    EXPECT_EQ(in(mouse(evmousedown, 1, 13)).menu, menuswitched); // the Help title
    EXPECT_EQ(ui.openmenu, 1);
    uianswer a = in(mouse(evmouseup, 3, 13)); // About, in the box below Help
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.events[0].code, 1059);
    EXPECT_EQ(a.menu, menuclosed);
    // A press outside the box and off the other titles closes the menu.
    in(mouse(evmousedown, 1, 5));
    a = in(mouse(evmousedown, 20, 50));
    EXPECT_EQ(a.menu, menuclosed);
    EXPECT_EQ(a.count, 0);
    // The bar's blank part opens nothing.
    EXPECT_EQ(in(mouse(evmousedown, 1, 40)).menu, menukept);
    EXPECT_EQ(ui.openmenu, -1);
}

TEST_F(CellUi, KeysAndTheMouseOutsideMenusAreTheProgramsOwn) {
    ui.cell = {8, 16};
    uianswer a = in(key(evchar, 'x', keyalt)); // no title has x: Escape and the key
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(a.events[0].kind, evchar);
    EXPECT_EQ(a.events[0].code, 27);
    EXPECT_EQ(a.events[1].code, 'x');
    EXPECT_EQ(a.events[1].flags, 0);
    EXPECT_EQ(in(key(evcommand, 81)).count, 0); // command strings are not for this display
    // The text window starts on display row 2 under the bar: row 3, column
    // 5 is cell (2, 5) of the grid, its middle in pixels.
    a = in(mouse(evmousedown, 3, 5));
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.events[0].kind, evmousedown);
    EXPECT_EQ(a.events[0].row, 2);
    EXPECT_EQ(a.events[0].col, 5);
    EXPECT_EQ(a.events[0].x, 4 * 8 + 4);
    EXPECT_EQ(a.events[0].y, 1 * 16 + 8);
    EXPECT_EQ(in(mouse(evmousemove, 27, 5)).count, 0); // below the text window
}

buttonlayout button(const char* label, int type, int code, int left, int top, int width, int height) {
    buttonlayout b;
    std::strncpy(b.name.data(), label, b.name.size() - 1);
    b.buttontype = uint16_t(type);
    b.kbchar = int16_t(code);
    b.leftx = uint16_t(left);
    b.topy = uint16_t(top);
    b.sizex = uint16_t(width);
    b.sizey = uint16_t(height);
    b.forecolor = 0;
    b.backcolor = 7;
    return b;
}

TEST_F(CellUi, ButtonsAreComposedInTheirColoursAndClicked) {
    ui.menu.exists = false;
    con.backdisplay[1][1] = 'A';
    con.backcolor[1][1] = 0x0102; // blue on green
    buttonlayout plus = button("+", buttonpush, 43, 4, 5, 5, 1);
    buttonlayout big = button("OK", buttonpush, 13, 20, 5, 6, 3);
    buttonlayout on = button("by 1", buttonoption, 49, 4, 7, 10, 1);
    on.buttonstatus = 1;
    buttonlayout off = button("by 10", buttonoption, 48, 4, 8, 10, 1);
    buttonlayout zone = button("", buttonhotzone, 100, 0, 0, 3, 1);
    placebutton(ui, 0, &plus);
    placebutton(ui, 1, &big);
    placebutton(ui, 2, &on);
    placebutton(ui, 3, &off);
    placebutton(ui, 4, &zone);
    std::vector<uicell> cells;
    composerow(ui, 1, cells);
    ASSERT_EQ(cells.size(), 100u);
    EXPECT_EQ(cells[0], (uicell{'A', 2, 1})); // the hot zone shows nothing
    EXPECT_EQ(cells[80], blankcell);          // right of the text window
    struct shown {
        int row;
        const char* text;
    } rows[] = {
        {6, "    [ + ]           ┌────┐"},
        {7, "                    │ OK │"},
        {8, "    ♦ by 1          └────┘"},
        {9, "    o by 10 "},
    };
    for (const shown& r : rows) {
        composerow(ui, r.row, cells);
        std::string want = r.text;
        EXPECT_EQ(rowtext(cells, 0, 26).substr(0, want.size()), want) << r.row;
    }
    composerow(ui, 6, cells);
    EXPECT_EQ(cells[4], (uicell{'[', 0, 7}));
    EXPECT_EQ(cells[3], (uicell{' ', 7, 0}));

    // A press and release on the button is its key code; released elsewhere, nothing.
    EXPECT_EQ(in(mouse(evmousedown, 6, 7)).count, 0);
    uianswer a = in(mouse(evmouseup, 6, 7));
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.events[0].kind, evcommand);
    EXPECT_EQ(a.events[0].code, 43);
    in(mouse(evmousedown, 6, 7));
    EXPECT_EQ(in(mouse(evmouseup, 20, 20)).count, 0);
    // A button taken away while pressed is no click.
    in(mouse(evmousedown, 6, 7));
    placebutton(ui, 0, nullptr);
    placebutton(ui, 0, &plus);
    EXPECT_EQ(in(mouse(evmouseup, 6, 7)).count, 0);
}

TEST_F(CellUi, BarAndOpenMenuCells) {
    std::vector<uicell> bar(100, blankcell);
    composebar(ui, -1, bar);
    EXPECT_EQ(rowtext(bar, 0, 17), "  Counter  Help  ");
    EXPECT_EQ(bar[2], (uicell{'C', 4, 7})); // the access letter in red
    EXPECT_EQ(bar[3], (uicell{'o', 0, 7}));
    EXPECT_EQ(bar[79], (uicell{' ', 0, 7})); // across the text window
    EXPECT_EQ(bar[80], blankcell);

    in(key(evchar, 'c', keyalt));
    composebar(ui, ui.openmenu, bar);
    EXPECT_EQ(bar[1], (uicell{' ', 7, 0})); // the open title inverted, its letter too
    EXPECT_EQ(bar[2], (uicell{'C', 7, 0}));
    cellblock box = composemenu(ui);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.left, 2);
    ASSERT_EQ(box.height(), 6);
    const char* lines[] = {"┌───────┐", "│ Reset │", "│ Undo  │", "├───────┤", "│ Quit  │", "└───────┘"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(blockrow(box, r), lines[r]) << r;
    EXPECT_EQ(box.at(1, 2), (uicell{'R', 7, 0})); // chosen: inverted
    EXPECT_EQ(box.at(2, 2), (uicell{'U', 8, 7})); // grayed: no red letter
    EXPECT_EQ(box.at(4, 2), (uicell{'Q', 4, 7}));
    EXPECT_EQ(box.at(4, 3), (uicell{'u', 0, 7}));
    EXPECT_EQ(box.at(0, 0), (uicell{0x250C, 0, 7}));
    // A box that would pass the display's right edge is moved left.
    ui.cols = 8;
    EXPECT_EQ(boxspan(ui, 0), (std::pair<int, int>{1, 8}));
}

// What a run-time error means goes on its own line of the notice (indented
// by two): every text fits a notice over 80 columns whole, and the numbers a
// run most often ends with have one.
TEST_F(CellUi, RunTimeErrorMeaningsFitTheNotice) {
    for (int n = 0; n < 3000; ++n)
        if (const char* t = rterrortext(n)) {
            EXPECT_LE(std::strlen(t) + 2 + 4, size_t(ui.cols)) << n << ": " << t;
        }
    for (int n : {int(errdivzero), int(erroutofdata), int(errpastend), int(errsubscriptrange), 2003, 1004,
                  int(errbuttons)})
        EXPECT_NE(rterrortext(n), nullptr) << n;
    EXPECT_EQ(rterrortext(0), nullptr);
    EXPECT_STREQ(rterrortext(errdivzero), "Division by zero");
}

TEST_F(CellUi, MessageNoticeCells) {
    ui.menu.exists = false;
    cellblock box = composenotice(ui, "Runtime Error", " runtime error 11 at 4\nsecond");
    const char* lines[] = {
        "┌─ Runtime Error ────────┐", "│  runtime error 11 at 4 │", "│ second                 │",
        "│                        │", "│      Press a key       │", "└────────────────────────┘",
    };
    ASSERT_EQ(box.height(), 6);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(blockrow(box, r), lines[r]) << r;
    EXPECT_EQ(box.left, 1 + (80 - 26) / 2); // centred over the text window
    EXPECT_EQ(box.top, 1 + (25 - 6) / 2);
    EXPECT_EQ(box.at(1, 3), (uicell{'r', 0, 7}));
    // UTF-8 in the text stays as it is; other bytes are the PC's characters.
    box = composenotice(ui, "File", "caf\xC3\xA9 \x82");
    EXPECT_EQ(blockrow(box, 1), "│ café é      │");
    EXPECT_TRUE(dismissesnotice(key(evkeydown, keyup)));
    EXPECT_TRUE(dismissesnotice(mouse(evmousedown, 1, 1)));
    EXPECT_FALSE(dismissesnotice(mouse(evmousemove, 1, 1)));
}

} // namespace
} // namespace runtime
