// The window procedure and the host contract: commands, hot zones, the
// mouse, focus, paint and size events, the window's layout and screen view,
// and the headless host's bounded wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/image.h"

#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/host.h"
#include "runtime/shell/shell.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime {
namespace {

struct window : ::testing::Test {
    fakehost h;
    runstate rt{h};
    shellstate& sh = rt.shell;

    std::string inkey() {
        datum out;
        rtfinkey(rt, common::fninkey, out);
        return out.text;
    }
    static event ev(uint8_t kind, int code = 0, int x = 0, int y = 0, int flags = 0) {
        event e;
        e.kind = kind;
        e.code = code;
        e.x = x;
        e.y = y;
        e.flags = flags;
        return e;
    }
    void hotzone(int slot, int kbchar, int leftx, int topy, int sizex, int sizey) {
        buttonlayout& b = sh.mybuttons[size_t(slot)];
        b.kbchar = int16_t(kbchar);
        b.buttontype = buttonhotzone;
        b.leftx = uint16_t(leftx);
        b.topy = uint16_t(topy);
        b.sizex = uint16_t(sizex);
        b.sizey = uint16_t(sizey);
        sh.buttoncount++;
    }
};

TEST_F(window, CommandsSpeakOnlyAfterMouseOn) {
    WNDPROC(rt, ev(evcommand, 'A'));
    EXPECT_EQ(inkey(), "");
    sh.mousestate = 1;
    WNDPROC(rt, ev(evcommand, 0)); // id 0 delivers nothing
    EXPECT_EQ(inkey(), "");
    WNDPROC(rt, ev(evcommand, 13));
    EXPECT_EQ(inkey(), "\r");
    WNDPROC(rt, ev(evcommand, 1059)); // an extended code: F1
    EXPECT_EQ(inkey(), std::string("\0;", 2));
}

TEST_F(window, HotZonesTakeLeftClicksOnBothEdgesWithoutMouseOn) {
    sh.charxsize = 8;
    sh.charysize = 16;
    hotzone(0, 'z', 10, 2, 5, 1); // column 11, row 3, 5 x 1 in a window from column 1, row 1
    struct probe {
        int x, y;
        bool hit;
    } probes[] = {{80, 32, true},   {120, 48, true},  {79, 40, false},
                  {121, 40, false}, {100, 31, false}, {100, 49, false}};
    for (const probe& p : probes) {
        WNDPROC(rt, ev(evmousedown, mouseleft, p.x, p.y));
        WNDPROC(rt, ev(evmouseup, mouseleft, p.x, p.y));
        EXPECT_EQ(inkey(), p.hit ? "z" : "") << p.x << "," << p.y;
    }
    WNDPROC(rt, ev(evmousedown, mouseright, 100, 40)); // only the left button
    EXPECT_EQ(inkey(), "");
}

TEST_F(window, MouseEventsKeepPositionAndHeldButtons) {
    WNDPROC(rt, ev(evmousemove, 0, 33, 44));
    EXPECT_EQ(sh.mousex, 33);
    EXPECT_EQ(sh.mousey, 44);
    WNDPROC(rt, ev(evmousedown, mouseleft, 5, 6));
    WNDPROC(rt, ev(evmousedown, mouseright, 7, 8));
    EXPECT_EQ(sh.mousebstate, 3);
    EXPECT_EQ(sh.mousex, 7);
    WNDPROC(rt, ev(evmouseup, mouseleft, 9, 9));
    EXPECT_EQ(sh.mousebstate, mouseright);
}

TEST_F(window, FocusMovesTheCaretUnlessAButtonTakesIt) {
    screenstart(rt);
    EXPECT_TRUE(h.caretshown);
    WNDPROC(rt, ev(evfocus, 0, 0, 0, focustochild));
    EXPECT_TRUE(h.caretshown);
    WNDPROC(rt, ev(evfocus, 0));
    EXPECT_FALSE(h.caretshown);
    EXPECT_EQ(rt.console.icaretonoff, 0);
    WNDPROC(rt, ev(evfocus, 1));
    EXPECT_TRUE(h.caretshown);
}

TEST_F(window, PaintRedrawsTheTextWindowOnlyWhenReady) {
    WNDPROC(rt, ev(evpaint));
    EXPECT_TRUE(h.draws.empty()); // before start-up has made the first caret
    rt.console.toprow = 2;
    rt.console.bottomrow = 3;
    screenstart(rt);
    rt.console.backdisplay[2][1] = 'Q';
    h.draws.clear();
    WNDPROC(rt, ev(evpaint));
    ASSERT_EQ(h.draws.size(), 2u);
    EXPECT_EQ(h.draws[0].substr(0, 7), "2,1,7:Q");
    EXPECT_TRUE(h.caretshown);
}

TEST_F(window, SizeAndCloseEvents) {
    WNDPROC(rt, ev(evsize, 0, 640, 400));
    EXPECT_EQ(sh.totalxbits, 640);
    EXPECT_EQ(sh.totalybits, 400);
    WNDPROC(rt, ev(evclose));
    EXPECT_EQ(rt.core.done, 1);
}

TEST_F(window, InputEndsAtAKeyAButtonCarries) {
    sh.mybuttons[3].buttontype = buttonpush;
    sh.mybuttons[3].kbchar = 'b';
    sh.buttoncount = 1;
    EXPECT_EQ(bcheck(rt, 'b'), inbutton);
    EXPECT_EQ(bcheck(rt, 'c'), 'c');
    sh.buttoncount = 0;
    EXPECT_EQ(bcheck(rt, 'b'), 'b');
}

TEST_F(window, ClsAndCleanupTakeButtonsAndMenuOffTheHost) {
    sh.mybuttons[2].buttontype = buttonpush;
    h.buttons[2].buttontype = buttonpush;
    cls(rt);
    EXPECT_EQ(sh.mybuttons[2].buttontype, buttonfree);
    EXPECT_EQ(h.buttons[2].buttontype, buttonfree);
    sh.mybuttons[5].buttontype = buttonoption;
    h.buttons[5].buttontype = buttonoption;
    sh.mymainmenu.exists = true;
    sh.mymainmenu.titles[0] = "&File";
    cleanup(rt);
    EXPECT_EQ(h.buttons[5].buttontype, buttonfree);
    EXPECT_FALSE(h.menu.exists);
    EXPECT_EQ(h.menusets, 1);
}

TEST_F(window, TheHostSeesTheLayoutAndTheScreen) {
    rt.console.leftcol = 3;
    rt.console.rightcol = 42;
    rt.console.toprow = 2;
    rt.console.bottomrow = 11;
    std::strcpy(sh.windowname.data(), "DEMO");
    cellsize c = h.openwindow(layoutof(rt.console, sh), viewof(rt.console));
    EXPECT_EQ(c.width, 8);
    EXPECT_EQ(h.layout.cols, 40);
    EXPECT_EQ(h.layout.rows, 10);
    EXPECT_EQ(h.layout.leftcol, 3);
    EXPECT_EQ(h.caption, "DEMO");
    screenstart(rt);
    rt.console.currentrow = 4;
    printstring(rt, "hi");
    // The view shows the grid as it is now, long after openwindow.
    EXPECT_EQ(h.screen.charat(4, 1), 'h');
    EXPECT_EQ(h.screen.colorat(4, 2), 7);
    EXPECT_EQ(h.screen.cursorcol(), 3);
    EXPECT_TRUE(h.screen.caretshown());
    rt.console.currentrow = 26; // a pending line feed: the caret stays on the grid
    EXPECT_EQ(h.screen.caretrow(), 25);
}

TEST_F(window, WaitingChecksPassTheirTimeLimit) {
    messagecheck(rt);
    EXPECT_EQ(h.polls, 0);
    messagecheck(rt, keywaitms);
    EXPECT_EQ(h.polls, 1);
    EXPECT_EQ(h.lastwait, keywaitms);
}

TEST_F(window, MakeCurrentFontDefaultWritesTheFontCellOfTheProgramFile) {
    char path[] = "/tmp/fontcellXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string file(common::stubsize + 8, 'x');
    ASSERT_EQ(write(fd, file.data(), file.size()), ssize_t(file.size()));
    close(fd);
    sh.estring = path;
    sh.charxsize = 9;
    sh.charysize = 16;
    WNDPROC(rt, ev(evsyscommand, cmdsavefont));
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    std::string back(file.size(), 0);
    ASSERT_EQ(std::fread(back.data(), 1, back.size(), f), back.size());
    std::fclose(f);
    EXPECT_EQ(back.substr(common::stubsize, 6), std::string("\0\x09\0\x10xx", 6));
    EXPECT_EQ(back.substr(0, common::stubsize), file.substr(0, common::stubsize));
    std::remove(path);
    sh.estring = "/nonexistent/dir/prog.EXE"; // nothing happens, nothing is reported
    WNDPROC(rt, ev(evsyscommand, cmdsavefont));
    EXPECT_TRUE(h.boxes.empty());
}

TEST(hosts, MakehostKnowsHeadlessAndRefusesOtherNames) {
    EXPECT_NE(makehost(""), nullptr);
    EXPECT_NE(makehost("headless"), nullptr);
    EXPECT_EQ(makehost("no-such-host"), nullptr);
}

// A mouse report names a terminal cell; the event has the middle of that
// cell in pixels and the grid cell, so MOUSEX and the hot zones see it.
TEST(hosts, MouseReportBecomesTheClickedCell) {
    windowlayout l;
    l.leftcol = 5;
    l.toprow = 3;
    decodedkey k{evmousedown, mouseleft, 0, 2, 11}; // terminal row 2, column 11
    event ev = eventof(k, l, {8, 16}, 1);
    EXPECT_EQ(ev.kind, evmousedown);
    EXPECT_EQ(ev.code, mouseleft);
    EXPECT_EQ(ev.x, 10 * 8 + 4);
    EXPECT_EQ(ev.y, 1 * 16 + 8);
    EXPECT_EQ(ev.col, 15);
    EXPECT_EQ(ev.row, 4);
    event below = eventof(k, l, {8, 16}, 2); // the text window one row lower (a menu bar)
    EXPECT_EQ(below.y, 8);
    EXPECT_EQ(below.row, 3);
    event key = eventof({evkeydown, keyf1, keyshift}, l, {8, 16}, 1);
    EXPECT_EQ(key.kind, evkeydown);
    EXPECT_EQ(key.code, keyf1);
    EXPECT_EQ(key.flags, keyshift);
}

// The headless host blocks no longer than its time limit when stdin stays
// open and silent, and a program that only polls never blocks at all.
TEST(hosts, HeadlessWaitEndsAtItsTimeLimit) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int saved = dup(0);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(dup2(fds[0], 0), 0);
    {
        std::unique_ptr<host> h = makeheadlesshost();
        event ev;
        EXPECT_FALSE(h->nextevent(ev, 20));
        for (int i = 0; i < 40; ++i)
            EXPECT_FALSE(h->nextevent(ev, 0));
        ASSERT_EQ(write(fds[1], "k", 1), 1);
        EXPECT_TRUE(h->nextevent(ev, 20));
        EXPECT_EQ(ev.kind, evchar);
        EXPECT_EQ(ev.code, 'k');
        // A click in the piped input: the cell of the text window it names.
        h->openwindow(windowlayout{}, screenview{});
        ASSERT_EQ(write(fds[1], "\x1b[<0;11;3M", 10), 10);
        EXPECT_TRUE(h->nextevent(ev, 20));
        EXPECT_EQ(ev.kind, evmousedown);
        EXPECT_EQ(ev.x, 10 * 8 + 4);
        EXPECT_EQ(ev.row, 3);
        EXPECT_EQ(ev.col, 11);
        close(fds[1]);
        EXPECT_TRUE(h->nextevent(ev, 20)); // input ended while waiting: a close
        EXPECT_EQ(ev.kind, evclose);
    }
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
}

} // namespace
} // namespace runtime
