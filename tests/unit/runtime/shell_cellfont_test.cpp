// The cell font: which cell a height gets, the start-up choice, the
// Smaller/Larger font search and the rewrite of the program file's cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/image.h"
#include "runtime/core/core.h"
#include "runtime/shell/cellfaces.h"
#include "runtime/shell/shell.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime {
namespace {

std::string cell(const shellstate& sh) {
    return std::to_string(sh.charxsize) + "x" + std::to_string(sh.charysize);
}

TEST(CellFont, RequestedHeightGetsTallestFaceNotAboveIt) {
    struct {
        int height;
        const char* cell;
    } cases[] = {
        {0, "8x16"},   {-5, "8x16"},                // no height: the system fixed font
        {1, "6x12"},   {12, "6x12"},  {13, "6x12"}, // below every face: the smallest
        {15, "8x14"},  {16, "8x16"},  {17, "8x16"},  {31, "14x28"},    {47, "16x32"},
        {48, "24x48"}, {63, "24x48"}, {64, "32x64"}, {30000, "32x64"},
    };
    for (auto& c : cases) {
        const cellfacelayout& f = cellfaces[size_t(realisedface(c.height))];
        EXPECT_EQ(std::to_string(f.width) + "x" + std::to_string(f.height), c.cell) << c.height;
    }
}

TEST(CellFont, StartUpTakesSystemFontOrImageHeight) {
    struct {
        int x, y;
        const char* cell;
    } cases[] = {
        {0, 0, "8x16"},   // no cell in the image: the tallest not above the system font
        {9, 16, "8x16"},  // the stored width is not used
        {0, 20, "10x20"}, // a height alone is a cell too
        {8, 13, "6x12"},  // a height between faces measures as the one below
        {16, 0, "8x16"},  // a width alone asks for the default height
    };
    for (auto& c : cases) {
        shellstate sh;
        sh.charxsize = c.x;
        sh.charysize = c.y;
        selectcellfont(sh);
        EXPECT_EQ(cell(sh), c.cell) << c.x << "x" << c.y;
        EXPECT_EQ(sh.systemysize, 16);
        EXPECT_EQ(sh.systemxsize, 8);
    }
}

struct fontcommands : ::testing::Test {
    fakehost h;
    runstate rt{h};
    void start(int height) {
        rt.shell.charysize = height;
        rt.console.rightcol = 40; // a 40 x 25 text window
        selectcellfont(rt.shell);
    }
    void command(int code) {
        event ev;
        ev.kind = evsyscommand;
        ev.code = code;
        WNDPROC(rt, ev);
    }
    // The cell after each of n commands.
    std::vector<std::string> steps(int code, int n) {
        std::vector<std::string> cells;
        for (int i = 0; i < n; ++i) {
            command(code);
            cells.push_back(cell(rt.shell));
        }
        return cells;
    }
};

TEST_F(fontcommands, LargerStepsThroughEveryFaceAndStopsWithinSixteen) {
    start(16);
    // 48 lies sixteen heights above 32: the sixteenth try does not count.
    EXPECT_EQ(steps(cmdlargerfont, 7),
              (std::vector<std::string>{"10x18", "10x20", "11x22", "12x24", "14x28", "16x32", "16x32"}));
    // The window is fitted to the text window at every step, in whole cells.
    ASSERT_EQ(h.windows.size(), 7u);
    EXPECT_EQ(h.windows[0], "40x25 cells of 10x18");
    EXPECT_EQ(h.windows[6], "40x25 cells of 16x32");
}

TEST_F(fontcommands, ButtonsComeBackAtTheNewSize) {
    start(16);
    rt.shell.mybuttons[3].buttontype = buttonpush;
    rt.shell.mybuttons[3].kbchar = 65;
    rt.shell.buttoncount = 1;
    command(cmdlargerfont);
    EXPECT_EQ(h.buttonsets, 2); // taken off, then put back
    EXPECT_EQ(h.buttons[3].kbchar, 65);
    EXPECT_EQ(h.buttons[4].buttontype, buttonfree);
}

TEST_F(fontcommands, LargerFromTheLargestFaceKeepsIt) {
    start(64);
    command(cmdlargerfont);
    EXPECT_EQ(cell(rt.shell), "32x64");
}

TEST_F(fontcommands, SmallerStepsDownAndKeepsTheSmallest) {
    start(20);
    EXPECT_EQ(steps(cmdsmallerfont, 5), (std::vector<std::string>{"10x18", "8x16", "8x14", "6x12", "6x12"}));
    EXPECT_EQ(h.windows.back(), "40x25 cells of 6x12");
}

TEST_F(fontcommands, SmallerFromTheEnlargedVgaFaces) {
    start(0);
    rt.shell.charysize = 64;
    command(cmdsmallerfont); // 63 measures 48
    EXPECT_EQ(cell(rt.shell), "24x48");
    command(cmdsmallerfont); // 47 measures 32
    EXPECT_EQ(cell(rt.shell), "16x32");
}

struct savefont : ::testing::Test {
    fakehost h;
    runstate rt{h};
    shellstate& sh = rt.shell;
    // A file of each test's own: tests run in parallel, also from other
    // build folders.
    std::string path = ::testing::TempDir() + "wtw_savefont_" + std::to_string(getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".exe";
    void TearDown() override { std::remove(path.c_str()); }
    void write(size_t size) {
        std::ofstream f(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i)
            f.put(char(i * 7));
    }
    std::string read() {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(savefont, WritesTheCellBehindTheStub) {
    size_t size = common::stubsize + 100;
    write(size);
    std::string before = read();
    sh.estring = path;
    sh.charxsize = 9;
    sh.charysize = 16;
    savefontdefault(rt);
    std::string after = read();
    ASSERT_EQ(after.size(), size);
    EXPECT_EQ(after.substr(common::stubsize, 4), std::string("\0\x09\0\x10", 4));
    EXPECT_EQ(after.substr(0, common::stubsize), before.substr(0, common::stubsize));
    EXPECT_EQ(after.substr(common::stubsize + 4), before.substr(common::stubsize + 4));
    sh.charxsize = 300; // high bytes first
    sh.charysize = 0x1234;
    savefontdefault(rt);
    EXPECT_EQ(read().substr(common::stubsize, 4), std::string("\x01\x2C\x12\x34", 4));
}

TEST_F(savefont, LeavesAShortOrMissingFileAlone) {
    write(common::stubsize + 3);
    std::string before = read();
    sh.estring = path;
    sh.charxsize = 8;
    sh.charysize = 16;
    savefontdefault(rt);
    EXPECT_EQ(read(), before);
    sh.estring = path + ".missing";
    savefontdefault(rt); // nothing is reported, nothing is made
    EXPECT_FALSE(std::ifstream(sh.estring).good());
}

} // namespace
} // namespace runtime
