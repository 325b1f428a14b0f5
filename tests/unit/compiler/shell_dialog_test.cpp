// The compiler window without a display: the file dialog's list and its
// OK, selection and double-click steps, the progress steps, the layout
// units, a compile stopped by the window's message check, and starting a
// program that outlives the compiler.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "compiler/shell/shell.h"
#include "front_fixture.h"

using namespace compiler;

namespace {

// A folder with sources, a text file, a hidden file and two subfolders.
struct dialogtest : ::testing::Test {
    fronttest::scratch dir;
    dialogstate d;
    void SetUp() override {
        dir.write("DEMO.BAS", "CLS\n");
        dir.write("lower.bas", "CLS\n");
        dir.write("Notes.TXT", "x\n");
        dir.write("readme.txt", "x\n");
        dir.write(".hidden.bas", "x\n");
        mkdir((dir.dir + "/sub").c_str(), 0755);
        mkdir((dir.dir + "/Alpha").c_str(), 0755);
        dir.write("sub/ONE.BAS", "CLS\n");
        dir.write("sub/two.txt", "x\n");
        char real[4096];
        ASSERT_TRUE(realpath(dir.dir.c_str(), real));
        dir.dir = real;
        d.folder = dir.dir;
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> v;
        for (const auto& e : d.entries)
            v.push_back(e.text);
        return v;
    }
    int indexof(const std::string& text) const {
        for (size_t i = 0; i < d.entries.size(); ++i)
            if (d.entries[i].text == text) return int(i);
        return -1;
    }
};

using list = std::vector<std::string>;

} // namespace

TEST_F(dialogtest, OpeningListsEveryFileAndFolderSortedWithTheFieldEmpty) {
    opendialog(d);
    EXPECT_EQ(listed(),
              (list{"[..]", "[Alpha]", "[sub]", "DEMO.BAS", "lower.bas", "Notes.TXT", "readme.txt"}));
    EXPECT_EQ(d.szFileName, "");
    EXPECT_EQ(d.szFileSpec, "");
    EXPECT_EQ(d.wtwmode, 2);

    // The root has no [..].
    dialogstate root;
    root.folder = "/";
    ASSERT_TRUE(dirlist(root, "*"));
    EXPECT_EQ(root.folder, "/");
    for (const auto& e : root.entries)
        EXPECT_NE(e.text, "[..]");
}

TEST_F(dialogtest, OpeningWithAPathListsItsFolderAndKeepsTheName) {
    d.szFileSpec = "sub\\ONE.BAS"; // a backslash is a folder separator too
    opendialog(d);
    EXPECT_EQ(d.folder, dir.dir + "/sub");
    EXPECT_EQ(listed(), (list{"[..]", "ONE.BAS"}));
    EXPECT_EQ(d.szFileName, "ONE.BAS");

    // A folder that is gone still lists the current one, with the name kept.
    dialogstate gone;
    gone.folder = dir.dir;
    gone.szFileSpec = "nowhere/X.BAS";
    opendialog(gone);
    EXPECT_EQ(gone.folder, dir.dir);
    EXPECT_EQ(gone.szFileName, "nowhere/X.BAS");
    EXPECT_EQ(gone.entries.size(), 7u);
}

TEST_F(dialogtest, OkWithAWildcardListsAndStays) {
    opendialog(d);
    struct {
        const char* typed;
        dialogresult result;
        const char* field;
        const char* folder; // relative to the scratch folder
        list entries;
    } cases[] = {
        {"*.TXT", dialogstay, "*.TXT", "", {"[..]", "[Alpha]", "[sub]", "Notes.TXT", "readme.txt"}},
        {"?EMO.*", dialogstay, "?EMO.*", "", {"[..]", "[Alpha]", "[sub]", "DEMO.BAS"}},
        {"sub/*.bas", dialogstay, "*.bas", "/sub", {"[..]", "ONE.BAS"}},
        {"sub\\*.TXT", dialogstay, "*.TXT", "/sub", {"[..]", "two.txt"}},
        {"nowhere/*.BAS", dialogbeep, "nowhere/*.BAS", "", {}}, // no such folder
        {"s*b/*.BAS", dialogbeep, "s*b/*.BAS", "", {}},         // no wildcards in the folder part
    };
    for (const auto& c : cases) {
        d.folder = dir.dir;
        ASSERT_TRUE(dirlist(d, ""));
        d.szFileName = c.typed;
        EXPECT_EQ(dialogok(d), c.result) << c.typed;
        EXPECT_EQ(d.szFileName, c.field) << c.typed;
        EXPECT_EQ(d.folder, dir.dir + c.folder) << c.typed;
        if (c.result == dialogstay) {
            EXPECT_EQ(listed(), c.entries) << c.typed;
            EXPECT_EQ(d.szFileSpec, c.field) << c.typed;
        } else {
            EXPECT_EQ(d.entries.size(), 7u) << c.typed; // the list is as it was
        }
    }
}

TEST_F(dialogtest, OkWithAFolderNameListsThatFolderWithTheCurrentPattern) {
    opendialog(d);
    d.szFileName = "*.BAS";
    EXPECT_EQ(dialogok(d), dialogstay);
    d.szFileName = "sub";
    EXPECT_EQ(dialogok(d), dialogstay);
    EXPECT_EQ(d.folder, dir.dir + "/sub");
    EXPECT_EQ(listed(), (list{"[..]", "ONE.BAS"}));
    EXPECT_EQ(d.szFileName, "*.BAS");

    // A name ending in a slash gets the pattern appended.
    d.szFileName = "../";
    EXPECT_EQ(dialogok(d), dialogstay);
    EXPECT_EQ(d.folder, dir.dir);
    EXPECT_EQ(d.szFileName, "*.BAS");
}

TEST_F(dialogtest, OkWithAFileNameEndsTheDialog) {
    struct {
        const char* typed;
        dialogresult result;
        const char* sourcefile;
    } cases[] = {
        {"DEMO", dialogdone, "DEMO.BAS"},     // .BAS appended
        {"lower", dialogdone, "lower.bas"},   // then .bas, on a case-sensitive system
        {"DEMO.BAS", dialogdone, "DEMO.BAS"}, // as typed
        {"readme.txt", dialogdone, "readme.txt"},
        {"sub/ONE", dialogdone, "sub/ONE.BAS"},
        {"sub\\ONE", dialogdone, "sub/ONE.BAS"},
        {"demo", dialogbeep, ""}, // only DEMO.BAS exists
        {"missing", dialogbeep, ""},
        {"", dialogbeep, ""},
    };
    for (const auto& c : cases) {
        opendialog(d);
        d.sourcefile.clear();
        d.szFileName = c.typed;
        EXPECT_EQ(dialogok(d), c.result) << c.typed;
        EXPECT_EQ(d.sourcefile, c.sourcefile) << c.typed;
        EXPECT_EQ(d.folder, dir.dir) << c.typed;
    }

    // An absolute name is taken as it stands; the field holds 80 characters.
    opendialog(d);
    d.szFileName = dir.dir + "/DEMO";
    EXPECT_EQ(dialogok(d), dialogdone);
    EXPECT_EQ(d.sourcefile, dir.dir + "/DEMO.BAS");
    d.szFileName = "DEMO.BAS" + std::string(100, ' ');
    EXPECT_EQ(dialogtext(d.szFileName).size(), filenamemax);
}

TEST_F(dialogtest, SelectionsAndDoubleClicks) {
    opendialog(d);
    d.szFileName = "*.BAS";
    ASSERT_EQ(dialogok(d), dialogstay);

    dialogselect(d, indexof("[sub]"));
    EXPECT_EQ(d.szFileName, "sub/*.BAS");
    dialogselect(d, indexof("DEMO.BAS"));
    EXPECT_EQ(d.szFileName, "DEMO.BAS");
    dialogselect(d, 99); // nothing there: nothing changes
    EXPECT_EQ(d.szFileName, "DEMO.BAS");

    EXPECT_EQ(dialogdoubleclick(d, indexof("[sub]")), dialogstay);
    EXPECT_EQ(d.folder, dir.dir + "/sub");
    EXPECT_EQ(d.szFileName, "*.BAS");
    EXPECT_EQ(listed(), (list{"[..]", "ONE.BAS"}));

    EXPECT_EQ(dialogdoubleclick(d, indexof("ONE.BAS")), dialogdone);
    EXPECT_EQ(d.sourcefile, "ONE.BAS");
    EXPECT_EQ(d.szFileName, "ONE.BAS");
}

TEST(ShellProgress, TheLineShownStepsBy1Then2Then4) {
    std::vector<int> shown;
    for (int n = 0; n <= 160; ++n)
        if (showsline(n)) shown.push_back(n);
    std::vector<int> want;
    for (int n = 1; n < 50; ++n)
        want.push_back(n);
    for (int n = 50; n < 150; n += 2)
        want.push_back(n);
    for (int n = 152; n <= 160; n += 4)
        want.push_back(n);
    EXPECT_EQ(shown, want);
}

TEST(ShellLayout, DialogUnitsFollowTheFont) {
    // The dialog, 245 x 116 units, with a font 7 wide and 16 high.
    EXPECT_EQ(dialogx(245, 7), 429);
    EXPECT_EQ(dialogy(116, 16), 232);
    EXPECT_EQ(dialogx(0, 7), 0);
    EXPECT_EQ(dialogx(4, 8), 8);
}

namespace {

// A message check that reports the window closed once the source is read
// (from the link pass on), or at once.
struct closer {
    compilestate* cs = nullptr;
    bool duringlink = false;
    int calls = 0;
    static int check(void* user) {
        auto& c = *static_cast<closer*>(user);
        ++c.calls;
        return !c.duringlink || c.cs->source.filestatus == 0 ? 1 : 0;
    }
};

} // namespace

TEST(ShellStop, ClosingTheWindowStopsTheCompileAndWritesNothing) {
    for (bool duringlink : {false, true}) {
        fronttest::scratch dir;
        compilestate cs;
        closer c{&cs, duringlink};
        cs.hooks.user = &c;
        cs.hooks.messagecheck = closer::check;
        cs.sourcefile = dir.write("prog.bas", "10 CLS\nGOTO 10\n");
        cs.ofile = dir.dir + "/prog.EXE";
        EXPECT_EQ(compiler::main(cs), 0);
        EXPECT_EQ(cs.diag.killflag, 1) << duringlink;
        EXPECT_FALSE(cs.output.executablemade) << duringlink;
        EXPECT_FALSE(readablefile(cs.ofile)) << duringlink;
        EXPECT_EQ(summarylines(cs)[2], "COMPILE STOPPED WITHOUT COMPLETING");
        EXPECT_GE(c.calls, 1);
    }
}

TEST(ShellStart, AProgramStartsAsItsOwnProcessOrTheStartFails) {
    fronttest::scratch dir;
    std::string prog = dir.write("prog.sh", "#!/bin/sh\necho started > \"$0.out\"\n");
    chmod(prog.c_str(), 0755);
    EXPECT_EQ(startexecutable(prog.c_str(), nullptr), 0);
    // It runs on after the call returns: wait for what it leaves.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dir.read("prog.sh.out").empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dir.read("prog.sh.out"), "started\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(startexecutable((dir.dir + "/missing.EXE").c_str(), nullptr), 127);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot start"), std::string::npos) << err;
}
