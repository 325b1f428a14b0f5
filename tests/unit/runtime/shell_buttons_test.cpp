// Buttons and the menu bar as the host is shown them: how a button is drawn
// at the cell size of the moment, the font commands taking push and option
// buttons off and putting them back, and the window growing by a new bar.
#include <gtest/gtest.h>

#include "runtime/core/core.h"
#include "tests/unit/runtime/asm.h"

namespace runtime {
namespace {

using namespace runtime::testing;

// CBUTTON label, code, 0, kind, 0, column, row, width, height, 0, 7.
void cbutton(assembler& a, const std::string& label, int code, int kind, int width, int height) {
    a.emit(common::opcbutton,
           {a.E(a.lit(label)), a.E(a.ic(int16_t(code))), a.E(a.ic(0)), a.E(a.ic(int16_t(kind))), a.E(a.ic(0)),
            a.E(a.ic(3)), a.E(a.ic(4)), a.E(a.ic(int16_t(width))), a.E(a.ic(int16_t(height))), a.E(a.ic(0)),
            a.E(a.ic(7))});
}

TEST(Buttons, ShownByTheCellSizeAgainstTheSystemFont) {
    struct showcase {
        int charysize, kind, height;
        bool capitals;
        int ownerdraw, extraheight;
    } cases[] = {
        {16, buttonpush, 1, false, 0, 0}, {14, buttonpush, 1, true, 0, 0}, {13, buttonpush, 1, true, 0, 1},
        {12, buttonpush, 1, true, 1, 0},  {12, buttonpush, 2, true, 0, 1}, {16, buttonoption, 1, false, 1, 0},
        {12, 5, 2, true, 0, 0}, // another kind: a standard radio button
    };
    for (const showcase& c : cases) {
        assembler a;
        cbutton(a, "ok", 13, c.kind, 4, c.height);
        machine m;
        ASSERT_EQ(m.load(a.image()), 0);
        m.rt.shell.charxsize = 8;
        m.rt.shell.charysize = c.charysize;
        m.rt.shell.systemysize = 16;
        ASSERT_EQ(m.run(), 0);
        const buttonlayout& b = m.host.buttons[0];
        EXPECT_EQ(b.capitals, c.capitals) << c.charysize << " " << c.kind << " " << c.height;
        EXPECT_EQ(b.ownerdrawflag, c.ownerdraw) << c.charysize << " " << c.kind << " " << c.height;
        EXPECT_EQ(b.extraheight, c.extraheight) << c.charysize << " " << c.kind << " " << c.height;
        std::string label = c.kind == buttonoption ? "ok  " : "ok"; // padded to the width
        if (c.capitals) label = c.kind == buttonoption ? "OK  " : "OK";
        EXPECT_EQ(buttonlabel(b), label);
    }
}

TEST(Buttons, FontChangeRemakesOnlyPushAndOptionButtons) {
    assembler a;
    cbutton(a, "push", 1, buttonpush, 6, 1);
    cbutton(a, "yes", 2, buttonoption, 6, 1);
    cbutton(a, "", 3, buttonhotzone, 6, 1);
    cbutton(a, "std", 4, 7, 6, 1);
    machine m;
    ASSERT_EQ(m.loadandrun(a), 0);
    shellstate& sh = m.rt.shell;
    buttonoff(m.rt);
    EXPECT_EQ(m.host.buttons[0].buttontype, buttonfree);
    EXPECT_EQ(m.host.buttons[1].buttontype, buttonfree);
    EXPECT_EQ(m.host.buttons[2].buttontype, buttonhotzone); // a zone is measured at each click
    EXPECT_EQ(m.host.buttons[3].buttontype, 7);             // the standard kinds stay as they are
    sh.charysize = 12;
    sh.systemysize = 16;
    buttonsize(m.rt);
    EXPECT_TRUE(m.host.buttons[0].capitals);
    EXPECT_EQ(buttonlabel(m.host.buttons[1]), "YES   "); // padded once, at CBUTTON
    EXPECT_FALSE(m.host.buttons[3].capitals);
    removebuttons(m.rt);
    for (const buttonlayout& b : m.host.buttons)
        EXPECT_EQ(b.buttontype, buttonfree);
}

TEST(Menus, TheFirstBarFitsTheWindowAgain) {
    assembler a;
    auto mainmenu = [&] {
        a.emit(common::opmainmenu, {a.E(a.lit("&File")), a.E(a.lit("")), a.E(a.lit("")), a.E(a.lit("")),
                                    a.E(a.lit("")), a.E(a.lit(""))});
    };
    mainmenu();
    mainmenu();
    machine m;
    ASSERT_EQ(m.load(a.image()), 0);
    int opens = m.host.opens;
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(m.host.opens, opens + 1); // the second bar replaces the first in the same room
    EXPECT_TRUE(m.host.layout.hasmenu);
    EXPECT_EQ(m.host.menusets, 2);
    EXPECT_EQ(m.host.menu.titles[0], "&File");
}

} // namespace
} // namespace runtime
