// The link pass, the image writer and the compiled executable as a whole:
// DEMO.BAS byte for byte, label patching, the size of the file, and the
// wtw --list and --run services.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/image.h"
#include "common/opcodes.h"
#include "compiler/core/compiler.h"

namespace compiler {
namespace {

// Finds the folder of the running test, where the tests expect the stub file and wtw. readlink
// writes no terminating zero, so the string is built from the returned length, and a failure gives
// an empty path.
std::string bindir() {
    char p[4096];
    ssize_t n = readlink("/proc/self/exe", p, sizeof p - 1);
    std::string s(p, size_t(n > 0 ? n : 0));
    return s.substr(0, s.rfind('/'));
}

// A file that cannot be opened gives an empty vector, so callers notice it through a size or
// content check.
std::vector<uint8_t> readfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// A scratch folder that is the current folder while the test runs.
struct imagetest : ::testing::Test {
    std::string dir, old;
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char t[] = "/tmp/wtwimageXXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        char cwd[4096];
        old = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // The test must leave the scratch folder before removing it. If it cannot go back, the
        // folder is left in place.
        if (chdir(old.c_str()) != 0) return;
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Compiles NAME.BAS holding the source; returns the compile's state.
    void compile(compilestate& cs, const std::string& name, const std::string& source) {
        // The stream is a temporary, closed at the end of this statement, so the source is fully
        // on disk before the compiler opens it.
        std::ofstream(name + ".BAS") << source;
        cs.sourcefile = name + ".BAS";
        EXPECT_EQ(main(cs), 0);
    }
    // Returns the command's exit code, or -1 if it did not exit normally, a value no exit code can
    // have.
    int run(const std::string& cmd) {
        int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

TEST_F(imagetest, DemoGivesTheDocumentedBytes) {
    compilestate cs;
    compile(cs, "DEMO", "PRINT \"HELLO\"\n");
    ASSERT_EQ(cs.diag.errors, 0);
    std::vector<uint8_t> file = readfile("DEMO.EXE");
    std::vector<uint8_t> stub = readfile(bindir() + "/tw11.stb");
    // After the stub of 19995 bytes come 106 fixed bytes, 13 for the reserved float, 5 for HELLO,
    // 6 for its directory entry and 7 of bytecode. The 106 are 50 up to the end of the caption, 40
    // of counts and four length words of 4 bytes each.
    ASSERT_EQ(file.size(), 19995u + 106 + 13 + 5 + 6 + 7);
    EXPECT_TRUE(std::equal(stub.begin(), stub.end(), file.begin()));

    // Numbers in the image take four bytes, high byte first.
    std::vector<uint8_t> want{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 80, 0, 0, 0, 25};
    // The caption field is 30 bytes wide whatever the name's length. The array's initialiser fills
    // the rest with zeros.
    const char caption[30] = "DEMO";
    want.insert(want.end(), caption, caption + 30);
    std::vector<uint8_t> counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // COMMON
                                0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, // variables: ERR only
                                0, 0, 0, 0,                                     // no integer constants
                                0, 0, 0, 1};                                    // the reserved float
    want.insert(want.end(), counts.begin(), counts.end());
    const char zero[] = " 0.000000e+00";
    // Float constants are stored as text of exactly 13 characters. The array holds a 14th, its
    // terminating zero, which must not be copied.
    want.insert(want.end(), zero, zero + 13);
    std::vector<uint8_t> rest{0, 0, 0, 5, 'H', 'E', 'L', 'L', 'O',        // literal text
                              0, 0, 0, 6, 0,   0,   0,   0,   0,   5,     // its directory entry
                              0, 0, 0, 0,                                 // no DATA
                              0, 0, 0, 7, 200, 255, 254, 31,  0,   0, 0}; // PRINT literal 0, end
    want.insert(want.end(), rest.begin(), rest.end());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 19995, file.end()), want);

    struct stat st;
    ASSERT_EQ(stat("DEMO.EXE", &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
}

// ERR and the reserved zero are in every count: B makes two float variables, and 1.5 makes two
// float constants. The DATA numbers stay out of the constant tables, so 5 is the one integer
// constant.
TEST_F(imagetest, TheFileSizeFollowsTheTables) {
    compilestate cs;
    compile(cs, "SIZES", "A% = 5: B = 1.5: C$ = \"abc\" + \"de\"\nDATA 1, 2\nPRINT A%; B; C$\n");
    ASSERT_EQ(cs.diag.errors, 0);
    common::programimage img = makeimage(cs);
    EXPECT_EQ(img.intconsts.size(), 1u);
    EXPECT_EQ(img.floatconsts.size(), 2u);
    EXPECT_EQ(img.sliteralbuf.size(), 5u);
    EXPECT_NE(img.firstdatapointer, 0);
    // An integer constant takes 10 bytes and a float 13. "abc" and "de" share a text buffer of 5
    // bytes and have a directory entry of 6 bytes each.
    size_t size = 19995 + 106 + 10 * 1 + 13 * 2 + 5 + 12 + img.bytecode.size();
    EXPECT_EQ(executablesize(img), size);
    std::vector<uint8_t> file = readfile("SIZES.EXE");
    ASSERT_EQ(file.size(), size);
    common::programimage back;
    // The image reader is given the bytes after the stub, not the whole file.
    ASSERT_EQ(common::readimage(file.data() + 19995, file.size() - 19995, back), 0);
    EXPECT_EQ(back.bytecode, img.bytecode);
    EXPECT_EQ(back.intvarcount, 1);
    EXPECT_EQ(back.floatvarcount, 2);
    EXPECT_EQ(back.stringvarcount, 1);
}

TEST_F(imagetest, TheLinkPassPutsOffsetsForLabelNumbers) {
    compilestate cs;
    ASSERT_EQ(setmemory(cs), 0);
    setupcommon(cs);
    int address = 0;
    // Asking for a label not yet defined gives it a number, which stands in the bytecode until the
    // link pass knows the offset.
    int number = getlabel1(cs, "100", address); // referenced before it is defined
    emitbyte(cs, common::opgoto);
    numberinrun(cs, number);
    // GOTO and its four-byte operand take offsets 0 to 4. CLS is a single byte, so 32 of them put
    // the label at offset 37.
    while (cs.output.runpoint < 37)
        emitbyte(cs, common::opcls);
    putlabel1(cs, "100", 0);
    emitbyte(cs, common::opreturn);
    emitbyte(cs, common::opend);
    EXPECT_EQ(std::vector<uint8_t>(cs.output.runtime.begin(), cs.output.runtime.begin() + 5),
              (std::vector<uint8_t>{201, 0, 0, 0, uint8_t(number)}));
    EXPECT_EQ(execute(cs), 0);
    EXPECT_EQ(std::vector<uint8_t>(cs.output.runtime.begin(), cs.output.runtime.begin() + 5),
              (std::vector<uint8_t>{201, 0, 0, 0, 37}));
    // Linking overwrites operands in place and moves nothing: RETURN at 37 and END at 38 still
    // make 39 bytes.
    EXPECT_EQ(cs.output.runpoint, 39u);
    EXPECT_EQ(cs.diag.errors, 0);
}

TEST_F(imagetest, UndefinedLabelsAreReportedAndAnUnknownOpcodeEndsTheCompiler) {
    compilestate cs;
    ASSERT_EQ(setmemory(cs), 0);
    setupcommon(cs);
    int address = 0;
    emitbyte(cs, common::opgosub);
    numberinrun(cs, getlabel1(cs, "XYZ", address));
    emitbyte(cs, common::opgoto);
    // A label name of this form is reported as a missing NEXT, not as a label that was not found.
    numberinrun(cs, getlabel1(cs, "^AAAA3", address));
    emitbyte(cs, common::opend);
    // Undefined labels add to the error count, yet the pass runs on to the end and returns 0. Here
    // that lets both be reported in one go.
    EXPECT_EQ(execute(cs), 0);
    EXPECT_EQ(cs.diag.errors, 2);
    ASSERT_GE(cs.diag.resultlist.size(), 2u);
    EXPECT_NE(std::find(cs.diag.resultlist.begin(), cs.diag.resultlist.end(),
                        " ** Compiler Error **  ***   XYZ  Label not found"),
              cs.diag.resultlist.end());
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  Missing NEXT");
    // The operand fills offsets 1 to 4, so this reads its low two bytes, which an unresolved label
    // leaves as 0xFFFF.
    EXPECT_EQ(common::getword(&cs.output.runtime[3]), 0xFFFF);

    compilestate bad;
    ASSERT_EQ(setmemory(bad), 0);
    setupcommon(bad);
    emitbyte(bad, common::opcls);
    emitbyte(bad, 9); // no opcode
    emitbyte(bad, common::opend);
    // A byte that is no opcode ends the pass with 999, unlike an undefined label.
    EXPECT_EQ(execute(bad), 999);
}

TEST_F(imagetest, ListAndRunACompiledProgram) {
    compilestate cs;
    compile(cs, "HELLO", "PRINT \"HELLO\"\nSTOP\n");
    ASSERT_EQ(cs.diag.errors, 0);
    std::string wtw = bindir() + "/wtw";
    ASSERT_EQ(run("'" + wtw + "' --list HELLO.EXE > list.txt"), 0);
    std::vector<uint8_t> list = readfile("list.txt");
    std::string text(list.begin(), list.end());
    EXPECT_NE(text.find("caption \"HELLO\""), std::string::npos) << text;
    // PRINT with one literal takes six bytes (opcode, empty block of two, type byte, two-byte
    // index), which puts STOP at 6 and END at 7.
    EXPECT_NE(text.find("    0  PRINT { } lit0=\"HELLO\"\n    6  STOP\n    7  END\n"), std::string::npos)
        << text;
    EXPECT_NE(run("'" + wtw + "' --list HELLO.BAS 2> /dev/null"), 0);

    // Moved to another folder and run from elsewhere, with the run time
    // found on PATH: the program's exit code (200 after STOP) comes back.
    mkdir("moved", 0755);
    ASSERT_EQ(rename("HELLO.EXE", "moved/RENAMED.EXE"), 0);
    // WTWLIB11 is set to empty for this command, so a value in the tester's environment cannot
    // decide which run time is used.
    std::string env = "WTW_DISPLAY=headless WTWLIB11= PATH='" + bindir() + ":/usr/bin:/bin' ";
    EXPECT_EQ(run("cd / && " + env + "'" + dir + "/moved/RENAMED.EXE' > '" + dir + "/run.txt'"), 200);
    std::vector<uint8_t> out = readfile(dir + "/run.txt");
    EXPECT_EQ(std::string(out.begin(), out.end()), "HELLO\n");

    // wtw --run adds its own folder to PATH.
    std::ofstream("TWO.BAS") << "PRINT 1 + 1\n";
    // PATH leaves out the build folder here, so this relies on wtw adding it.
    EXPECT_EQ(run("WTW_DISPLAY=headless WTWLIB11= PATH=/usr/bin:/bin '" + wtw + "' --run TWO.BAS > two.txt"),
              0);
    out = readfile("two.txt");
    std::string two(out.begin(), out.end());
    EXPECT_NE(two.find(" 2 \n"), std::string::npos) << two;
}

TEST_F(imagetest, AMissingStubFileEndsTheCompilerWith251) {
    // A copy of wtw in a folder with no stub file beside it or below it.
    ASSERT_EQ(run("cp '" + bindir() + "/wtw' ./wtw"), 0);
    std::ofstream("A.BAS") << "PRINT 1\n";
    int rc = run("./wtw A.BAS > out.txt");
    // A stub installed elsewhere on the machine lets the compile succeed, and then the case cannot
    // be tested.
    if (rc == 0) GTEST_SKIP() << "an installed stub file was found";
    EXPECT_EQ(rc, 251);
    std::vector<uint8_t> out = readfile("out.txt");
    EXPECT_NE(std::string(out.begin(), out.end()).find("File tw11.stb not found"), std::string::npos);
    // The failed compile must not leave an executable behind.
    EXPECT_NE(access("A.EXE", F_OK), 0);
}

} // namespace
} // namespace compiler
