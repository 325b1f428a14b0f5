// The compile driver over whole sources: the bytecode it leaves, the
// printer end marker, the bytecode budget, the debug listing, the caption
// and the result list.
#include "front_fixture.h"

using namespace compiler;

namespace {

// Compiles `text` as prog.bas in the scratch folder.
int compile(compilestate& cs, const fronttest::scratch& dir, const std::string& text) {
    // Both paths lie in the scratch folder, so the executable does not land in the folder the
    // tests run from. The return value is for the caller to check; most tests read the state
    // instead.
    cs.sourcefile = dir.write("prog.bas", text);
    cs.ofile = dir.dir + "/prog.EXE";
    return compiler::main(cs);
}

} // namespace

TEST(FrontDriver, AnEmptySourceGivesTheEndOpcodeAndErrOnly) {
    fronttest::scratch dir;
    compilestate cs;
    compile(cs, dir, "");
    // An empty source still gets the end opcode, and ERR is the one float name in the table.
    EXPECT_EQ(fronttest::code(cs), std::vector<uint8_t>{0});
    EXPECT_EQ(findnumtype1(cs.names, 3), 1);
    EXPECT_EQ(cs.diag.errors, 0);
    EXPECT_EQ(cs.diag.killflag, 0);
}

TEST(FrontDriver, ASecondCompileStartsFromEmptyTables) {
    fronttest::scratch dir;
    compilestate cs;
    // B is met first and takes index 1, after ERR at 0. The second source names A first, so A must
    // get 1. Had the old names survived, B would have kept it.
    compile(cs, dir, "B = 1\nA = 2\nGOTO 10\n10 CLS\n");
    int first = 0;
    ASSERT_TRUE(lookupname2(cs.names, "B", 3, first));
    EXPECT_EQ(first, 1);
    compile(cs, dir, "A = 2\nB = 1\n");
    int a = 0, b = 0;
    ASSERT_TRUE(lookupname2(cs.names, "A", 3, a));
    ASSERT_TRUE(lookupname2(cs.names, "B", 3, b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(lookupname2(cs.names, "ERR", 3, a));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(findlabel(cs.labels, "10"), 0);
    // What is left is the reserved float zero, and the two integer constants of the second source.
    EXPECT_EQ(cs.output.runfloatcpoint, 1);
    EXPECT_EQ(cs.output.runintcpoint, 2);
}

// The compiler window's "Line # N" follows the lines read: a file of five
// lines ends at line 5, with or without a line end after the last.
TEST(FrontDriver, ProgressNamesEachLineReadAndEndsAtTheLast) {
    fronttest::scratch dir;
    for (const char* text : {"CLS\nCLS\nCLS\nCLS\nCLS\n", "CLS\nCLS\nCLS\nCLS\nCLS"}) {
        compilestate cs;
        std::vector<int> lines;
        // The callback captures nothing and gets the vector back through the user pointer.
        cs.hooks.user = &lines;
        cs.hooks.progress = [](void* user, int line) {
            static_cast<std::vector<int>*>(user)->push_back(line);
        };
        compile(cs, dir, text);
        EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5})) << text;
    }
}

TEST(FrontDriver, ThePrinterEndMarkerPrecedesTheNextStatement) {
    fronttest::scratch dir;
    compilestate cs;
    compile(cs, dir, "LPRINT\nCLS\n");
    std::vector<uint8_t> c = fronttest::code(cs);
    ASSERT_GE(c.size(), 4u);
    EXPECT_EQ(c[0], 241);
    // The end of the code reads 249 (printer end marker), 221 (CLS), 0 (end). The marker is
    // written when another statement follows, so the second source, which ends in LPRINT, has
    // none.
    EXPECT_EQ(c[c.size() - 3], 249);
    EXPECT_EQ(c[c.size() - 2], 221);
    EXPECT_EQ(c.back(), 0);

    compilestate last;
    compile(last, dir, "CLS\nLPRINT\n");
    std::vector<uint8_t> d = fronttest::code(last);
    EXPECT_EQ(std::count(d.begin(), d.end(), 249), 0);
}

TEST(FrontDriver, TheBytecodeBudgetStopsWithError221) {
    fronttest::scratch dir;
    compilestate cs;
    // The tables are set up first so that the lowered limit below can be put in place. A later
    // setup keeps existing buffers, and the limit holds during the compile.
    ASSERT_EQ(setmemory(cs), 0);
    // CLS is one byte. With 50 bytes written, 100 are left and one more statement is accepted;
    // with 51 written, 99 are left and the compile stops.
    cs.output.runpointmax = 150; // 51 statements fit before fewer than 100 bytes are left
    std::string text;
    for (int k = 0; k < 60; ++k)
        text += "CLS\n";
    compile(cs, dir, text);
    EXPECT_EQ(cs.diag.errors, 1);
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  Out of memory for runtime");
    EXPECT_EQ(cs.output.runpoint, 51u); // the statement at which it stops is not compiled
    EXPECT_FALSE(cs.output.executablemade);
    EXPECT_EQ(dir.read("prog.EXE"), "");
}

TEST(FrontDriver, TenErrorsAreListedAndTheEleventhStopsTheCompile) {
    fronttest::scratch dir;
    std::string ten;
    for (int k = 0; k < 10; ++k)
        ten += "WRITE\n";
    compilestate cs;
    // Ten errors reach the limit of 20 lines without passing it, so the CLS after them is still
    // compiled. The rejected WRITE statements leave no bytes, hence just 221 and the end opcode.
    compile(cs, dir, ten + "CLS\n");
    EXPECT_EQ(cs.diag.errors, 10);
    EXPECT_EQ(cs.diag.killflag, 0);
    EXPECT_EQ(fronttest::code(cs), (std::vector<uint8_t>{221, 0})); // ran to its end
    EXPECT_EQ(summarylines(cs)[2], "COMPILE COMPLETED");

    compilestate stopped;
    compile(stopped, dir, ten + "WRITE\nCLS\n");
    EXPECT_EQ(stopped.diag.errors, 11);
    EXPECT_EQ(stopped.diag.killflag, 1);
    // The eleventh error ends the compile before CLS is reached, and not even the end opcode is
    // written.
    EXPECT_TRUE(fronttest::code(stopped).empty());
    std::vector<std::string> s = summarylines(stopped);
    EXPECT_EQ(s[0], "0 Warnings,  11 Errors");
    EXPECT_EQ(s[2], "COMPILE STOPPED WITHOUT COMPLETING");
}

TEST(FrontDriver, BlockStructureErrors) {
    fronttest::scratch dir;
    struct {
        const char* text;
        int error;
    } cases[] = {
        {"IF A = 1 THEN\nCLS\n", 201}, // still open at the end
        {"END IF\n", 201},
        {"ELSE\n", 201},
        {"ELSEIF A THEN\n", 201},
        {"NEXT\n", 208},
    };
    for (const auto& c : cases) {
        compilestate cs;
        compile(cs, dir, c.text);
        ASSERT_GE(cs.diag.diagnostics.size(), 1u) << c.text;
        // Checks the first diagnostic, since one broken block may lead to more. No executable may
        // be made in these cases.
        EXPECT_EQ(cs.diag.diagnostics[0].number, c.error) << c.text;
        EXPECT_FALSE(cs.output.executablemade);
    }
    compilestate open;
    compile(open, dir, "CLS\nIF A = 1 THEN\nCLS\n");
    ASSERT_EQ(open.diag.diagnostics.size(), 1u);
    // The fault shows up at the end of the source but is placed at the IF, so both the position
    // and the listed line must have been kept from when the block was opened.
    EXPECT_EQ(open.diag.diagnostics[0].pos.line, 2); // the IF that is left open
    EXPECT_EQ(open.diag.resultlist[0], "IF A = 1 THEN");
}

TEST(FrontDriver, TheDebugListingShowsTheOffsetOfEachLine) {
    fronttest::scratch dir;
    compilestate cs;
    cs.debuglevel = 2;
    compile(cs, dir, "CLS\nBEEP\nCLS\n");
    // The number is the offset at which a line's code begins. CLS and BEEP take one byte each, so
    // the offsets rise by one.
    EXPECT_EQ(dir.read("prog.tmp"), "0  CLS\n1  BEEP\n2  CLS\n");
}

TEST(FrontDriver, TheCaptionIsThePathWithoutItsExtension) {
    EXPECT_EQ(pathstem("C:\\WORK\\DEMO.BAS"), "C:\\WORK\\DEMO");
    EXPECT_EQ(pathstem("./prog.bas"), "./prog");
    // A dot in a folder name is no extension, and neither is a dot that begins the file name. Just
    // the last extension goes, so prog.tar.bas keeps .tar.
    EXPECT_EQ(pathstem("../x.v2/prog.bas"), "../x.v2/prog");
    EXPECT_EQ(pathstem("../x.v2/prog"), "../x.v2/prog");
    EXPECT_EQ(pathstem("prog.tar.bas"), "prog.tar");
    EXPECT_EQ(pathstem("dir/.hidden"), "dir/.hidden");

    fronttest::scratch dir;
    compilestate cs;
    compile(cs, dir, "");
    std::string stem = dir.dir + "/prog";
    // The caption is cut to 30 characters, the width of its field in the image. A REM WINDOWS NAME
    // line replaces the path.
    EXPECT_EQ(cs.output.windowname, stem.substr(0, 30));
    compilestate named;
    compile(named, dir, "REM WINDOWS NAME \"Demo\"\n");
    EXPECT_EQ(named.output.windowname, "Demo");
}

TEST(FrontDriver, ErrorsCarryTheirFileAndLine) {
    fronttest::scratch dir;
    dir.write("inc_defs.bas", "CLS\nFOO\n");
    compilestate cs;
    compile(cs, dir, "CLS\nREM $INCLUDE: 'inc_defs.bas'\nWRITE\nGOTO 999\n");
    ASSERT_EQ(cs.diag.diagnostics.size(), 2u);
    EXPECT_EQ(cs.diag.diagnostics[0].pos.file, dir.dir + "/inc_defs.bas");
    EXPECT_EQ(cs.diag.diagnostics[0].pos.line, 2);
    EXPECT_FALSE(cs.diag.diagnostics[0].iserror);
    EXPECT_EQ(cs.diag.diagnostics[1].pos.file, dir.dir + "/prog.bas");
    EXPECT_EQ(cs.diag.diagnostics[1].pos.line, 3);
    EXPECT_EQ(cs.diag.diagnostics[1].number, 254);
}
