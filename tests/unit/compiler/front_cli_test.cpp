// The command line: source names tried with .BAS and .bas, the listing or
// the editor form of the diagnostics, and the exit codes.
#include <fcntl.h>
#include <sys/stat.h>

#include "compiler/shell/shell.h"
#include "front_fixture.h"

namespace {

// What one run of the command line leaves: its exit code and the text caught from each stream.
struct result {
    int code = 0;
    std::string out, err;
};

// Runs the command line with stdout and stderr caught in files, inside `dir`.
result wtw(const fronttest::scratch& dir, std::vector<std::string> args) {
    // The program name has to go in before the pointers are taken, because inserting moves the
    // strings they point to.
    args.insert(args.begin(), "wtw");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // Closes argv as main would receive it. The count passed to cli comes from args and leaves
    // this null out.
    argv.push_back(nullptr);
    // Text still buffered from the test runner must go out now, or it would end up in the capture
    // files.
    fflush(stdout);
    fflush(stderr);
    int saved[2] = {dup(1), dup(2)};
    int o = open((dir.dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open((dir.dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, 1);
    dup2(e, 2);
    char cwd[4096];
    std::string back = getcwd(cwd, sizeof cwd) ? cwd : ".";
    result r;
    // If the folder cannot be entered, nothing runs and the result keeps code 0 with empty text.
    if (chdir(dir.dir.c_str()) == 0) {
        r.code = compiler::cli(int(args.size()), argv.data());
        (void)!chdir(back.c_str());
    }
    // The command's buffered text has to reach the files before the real streams are put back.
    // Flushed later, it would appear on the terminal and be lost to the checks.
    fflush(stdout);
    fflush(stderr);
    dup2(saved[0], 1);
    dup2(saved[1], 2);
    close(o);
    close(e);
    close(saved[0]);
    close(saved[1]);
    r.out = dir.read("out.txt");
    r.err = dir.read("err.txt");
    return r;
}

} // namespace

// The unknown statement FOO counts as a warning and the bad WRITE as an error. The error gives
// exit code 1.
TEST(FrontCli, TheListingAndItsExitCode) {
    fronttest::scratch dir;
    dir.write("bad.bas", "CLS\nFOO\nWRITE\n");
    result r = wtw(dir, {"bad"}); // found with .bas appended
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "Compile begins...\n"
                     "1 Warnings,  1 Errors\n"
                     "    \n"
                     "COMPILE COMPLETED\n"
                     "    \n"
                     "FOO\n"
                     "  **Warning: Statement not recognized and ignored\n"
                     "WRITE\n"
                     " ** Compiler Error **  Invalid WRITE statement\n");
}

TEST(FrontCli, DiagnosticsForEditors) {
    fronttest::scratch dir;
    dir.write("inc_x.bas", "FOO\n");
    // GOTO 77 has no target, but no label error is expected: WRITE has already failed. The second
    // source below has no such error, so its labels are reported.
    dir.write("p.BAS", "REM $INCLUDE: 'inc_x.bas'\nWRITE\nGOTO 77\n");
    result r = wtw(dir, {"--diagnostics=gnu", "p"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "inc_x.bas:1: warning 3: Statement not recognized and ignored\n"
                     "p.BAS:2: error 254: Invalid WRITE statement\n");

    // A label error points at every statement that names the label, also
    // in an include file; a FOR without NEXT points at the FOR.
    dir.write("inc_y.bas", "GOSUB 77\n");
    dir.write("q.bas", "CLS\nGOTO 77\nFOR I = 1 TO 2\nCLS\nREM $INCLUDE: 'inc_y.bas'\n");
    r = wtw(dir, {"--diagnostics=gnu", "q.bas"});
    EXPECT_EQ(r.code, 1);
    // The lines follow the order of the statements, not of the labels: the missing NEXT stands
    // between the two uses of 77.
    EXPECT_EQ(r.out, "q.bas:2: error 212: Label not found: 77\n"
                     "q.bas:3: error 247: Missing NEXT\n"
                     "inc_y.bas:1: error 212: Label not found: 77\n");
}

TEST(FrontCli, SourcesThatCannotBeOpenedAndBadOptions) {
    fronttest::scratch dir;
    result r = wtw(dir, {"missing"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot open source file missing"), std::string::npos) << r.err;

    // Wrong usage gives 2 (an unknown option, no source, -o without its name), apart from the 1
    // for a source that cannot be opened.
    EXPECT_EQ(wtw(dir, {"--bogus", "x.bas"}).code, 2);
    EXPECT_EQ(wtw(dir, {}).code, 2);
    EXPECT_EQ(wtw(dir, {"-o"}).code, 2);
    result h = wtw(dir, {"--help"});
    EXPECT_EQ(h.code, 0);
    EXPECT_NE(h.out.find("usage: wtw"), std::string::npos);
    result v = wtw(dir, {"--version"});
    EXPECT_EQ(v.out, "wtw version 1.10\n");
}

TEST(FrontCli, AFatalConditionEndsWithItsNumber) {
    fronttest::scratch dir;
    // The line has 5 + 497 + 6 = 508 characters. The exit code is then the error's own number,
    // 240, and not 1.
    dir.write("long.bas", "A = 1" + std::string(497, ' ') + ":B = 2\n");
    result r = wtw(dir, {"long.bas"});
    EXPECT_EQ(r.code, 240);
    EXPECT_NE(r.out.find("COMPILE STOPPED WITHOUT COMPLETING\n"), std::string::npos);
    EXPECT_NE(r.out.find(" ** Compiler Error **  Input line too long\n"), std::string::npos);
}

TEST(FrontCli, TheDebugListingIsNamedLikeTheSource) {
    fronttest::scratch dir;
    dir.write("d.v1.bas", "CLS\nWRITE\n");
    // The listing's name comes from the source, not from -o, and loses just the last extension.
    // The rejected WRITE is still listed, at offset 1 after the one-byte CLS.
    wtw(dir, {"--debug", "-o", "x.EXE", "d.v1.bas"});
    EXPECT_EQ(dir.read("d.v1.tmp"), "0  CLS\n1  WRITE\n");
}
