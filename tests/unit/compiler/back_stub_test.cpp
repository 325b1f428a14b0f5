// The launcher stub: its size, and how a compiled program starts the run
// time through it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/image.h"

namespace {

// Tries the launcher stub by really running it. Each program is the stub file, read from the
// folder of the test binary itself, with a few bytes added that play the image; it is written to a
// scratch folder and started through the shell. Small shell scripts stand in for the run time:
// they write what they were given to a file named args and end with an exit code of their own. A
// test then compares the exit code and the text of args, so it sees both which run time was
// started and what it was passed.
std::string bindir() {
    char p[4096];
    ssize_t n = readlink("/proc/self/exe", p, sizeof p - 1);
    if (n <= 0) return ".";
    // readlink puts no zero at the end, so the string is cut by the returned count.
    std::string s(p, size_t(n));
    return s.substr(0, s.rfind('/'));
}

std::vector<char> readfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

void writefile(const std::string& path, const std::string& text, mode_t mode) {
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // chmod and the file can be run at once.
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

struct stubtest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char t[] = "/tmp/wtwstubXXXXXX";
        // mkdtemp fills in the X's in place, which is why t is an array and not a pointer to a
        // literal.
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // A compiled program: the stub and a few image bytes.
    std::string makeprogram(const std::string& sub) {
        std::vector<char> stub = readfile(bindir() + "/tw11.stb");
        std::string folder = dir + "/" + sub;
        mkdir(folder.c_str(), 0755);
        std::string prog = folder + "/PROG.EXE";
        writefile(prog, std::string(stub.begin(), stub.end()) + "image", 0755);
        return prog;
    }
    // Runs a shell command line; returns its exit code.
    int run(const std::string& cmd) {
        int st = std::system(cmd.c_str());
        // Exit codes run from 0 to 255, so -1 can't match one when the command ended by a signal.
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::string text(const std::string& path) {
        std::vector<char> b = readfile(path);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(stubtest, IsExactlyTheStubSize) {
    EXPECT_EQ(readfile(bindir() + "/tw11.stb").size(), common::stubsize);
}

TEST_F(stubtest, StartsTheRunTimeWithItsOwnPathAndPassesTheExitCode) {
    // A stand-in run time on PATH that records its arguments.
    mkdir((dir + "/rt").c_str(), 0755);
    writefile(dir + "/rt/wtwlib11", "#!/bin/sh\necho \"$0|$1|$#\" > \"" + dir + "/args\"\nexit 7\n", 0755);
    std::string prog = makeprogram("a");
    // The empty WTWLIB11 hides any setting from the tester's own environment, which would
    // otherwise decide the run time.
    EXPECT_EQ(run("PATH='" + dir + "/rt:/usr/bin:/bin' WTWLIB11= '" + prog + "'"), 7);
    EXPECT_EQ(text(dir + "/args"), dir + "/rt/wtwlib11|" + prog + "|1\n");

    // Moved to another folder, it passes its new location.
    std::string moved = dir + "/b/MOVED.EXE";
    mkdir((dir + "/b").c_str(), 0755);
    ASSERT_EQ(rename(prog.c_str(), moved.c_str()), 0);
    EXPECT_EQ(run("cd / && PATH='" + dir + "/rt:/usr/bin:/bin' WTWLIB11= '" + moved + "'"), 7);
    EXPECT_EQ(text(dir + "/args"), dir + "/rt/wtwlib11|" + moved + "|1\n");
}

TEST_F(stubtest, TheWtwlib11SettingNamesAnotherRunTime) {
    writefile(dir + "/other", "#!/bin/sh\necho \"$1\" > \"" + dir + "/args\"\nexit 3\n", 0755);
    std::string prog = makeprogram("a");
    EXPECT_EQ(run("WTWLIB11='" + dir + "/other' '" + prog + "'"), 3);
    EXPECT_EQ(text(dir + "/args"), prog + "\n");
}

TEST_F(stubtest, ARunTimeBesideTheProgramComesBeforePath) {
    std::string prog = makeprogram("a");
    // This script runs even with a useless PATH, because /bin/sh is named in full and echo is
    // built into the shell.
    writefile(dir + "/a/wtwlib11", "#!/bin/sh\necho beside > \"" + dir + "/args\"\nexit 4\n", 0755);
    EXPECT_EQ(run("PATH=/nonexistent WTWLIB11= '" + prog + "'"), 4);
    EXPECT_EQ(text(dir + "/args"), "beside\n");
}

TEST_F(stubtest, AMissingRunTimeIsReportedWithANonZeroExitCode) {
    std::string prog = makeprogram("a");
    int rc = run("PATH=/nonexistent WTWLIB11= '" + prog + "' 2> '" + dir + "/err'");
    std::string err = text(dir + "/err");
    // With a run time installed at this path the first run may well succeed, so its result is
    // checked only where there is none.
    if (access("/usr/local/bin/wtwlib11", X_OK) != 0) {
        EXPECT_EQ(rc, 127);
        EXPECT_NE(err.find("wtwlib11"), std::string::npos) << err;
        EXPECT_NE(err.find("PATH"), std::string::npos) << err;
    }
    // A setting that names a missing file must fail on every machine, and the message must give
    // that path.
    rc = run("WTWLIB11='" + dir + "/none' '" + prog + "' 2> '" + dir + "/err'");
    EXPECT_EQ(rc, 127);
    EXPECT_NE(text(dir + "/err").find(dir + "/none"), std::string::npos);
}

} // namespace
