// Assignment and the control-flow statements, compiled from source and
// shown as the bytecode listing of the finished (linked) program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "common/walk.h"
#include "compiler/core/compiler.h"

namespace compiler {
namespace {

struct controltest : ::testing::Test {
    std::string dir;
    compilestate cs;
    void SetUp() override {
        char t[] = "/tmp/wtwcontrolXXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    // The listing of the compiled source, one statement a line.
    std::string listing(const std::string& source) {
        std::ofstream(dir + "/P.BAS") << source;
        cs = compilestate{};
        cs.sourcefile = dir + "/P.BAS";
        EXPECT_EQ(main(cs), 0);
        common::programimage img = makeimage(cs);
        return common::listbytecode(img.bytecode.data(), img.bytecode.size(), &img);
    }
};

TEST_F(controltest, Assignments) {
    EXPECT_EQ(listing("A = 1\n"), "    0  LET { } ic0=1 { } fv1\n   11  END\n");
    EXPECT_EQ(cs.output.runtime[0], 61);
    EXPECT_EQ(listing("LSET A$ = B$\n"), "    0  LSET { } sv0 { } sv1\n   11  END\n");
    EXPECT_EQ(listing("A(I + 1) = 2\n"),
              "    0  LET { } ic0=2 { (+ f0 fv1 ic1=1) } fa0( ft0 )\n   24  END\n");
    EXPECT_EQ(listing("MID$(A$, 2, 1) = \"X\"\n"),
              "    0  LET { } lit0=\"X\" { } MID$( sv0 ic0=2 ic1=1 )\n   20  END\n");
    EXPECT_EQ(cs.diag.errors, 0);
}

TEST_F(controltest, AssignmentTypesMustAgree) {
    struct {
        const char* source;
        int errors;
    } cases[] = {
        {"A$ = 5\n", 1},   {"A = B$\n", 1},       {"A = \"text\"\n", 0}, {"A$ = LEFT$(B$, 1)\n", 0},
        {"A% = 2.5\n", 0}, {"A$ = B$ + C$\n", 0}, {"A =\n", 1},
    };
    for (const auto& c : cases) {
        listing(c.source);
        EXPECT_EQ(cs.diag.errors, c.errors) << c.source;
    }
}

TEST_F(controltest, JumpsGoToLabelOffsets) {
    EXPECT_EQ(listing("GOTO 100\nCLS\n100 GOSUB SUB1\nSTOP\nSUB1: RETURN\n"), "    0  GOTO ->6\n"
                                                                              "    5  CLS\n"
                                                                              "    6  GOSUB ->12\n"
                                                                              "   11  STOP\n"
                                                                              "   12  RETURN\n"
                                                                              "   13  END\n");
    EXPECT_EQ(listing("PRINT 1\nEND\nPRINT 2\n"),
              "    0  PRINT { } ic0=1\n    6  GOTO ->17\n   11  PRINT { } ic1=2\n   17  END\n");
}

TEST_F(controltest, BlockIfChains) {
    EXPECT_EQ(listing("IF A = 1 THEN\nCLS\nELSEIF A = 2 THEN\nBEEP\nELSE\nSTOP\nEND IF\n"),
              "    0  IF { (= f0 fv1 ic0=1) } it0 ->25\n"
              "   19  CLS\n"
              "   20  GOTO ->51\n" // end of the THEN branch: after END IF
              "   25  IF { (= f0 fv1 ic1=2) } it0 ->50\n"
              "   44  BEEP\n"
              "   45  GOTO ->51\n"
              "   50  STOP\n"
              "   51  END\n");
}

TEST_F(controltest, SingleLineIfIsABlockIf) {
    std::string one = listing("IF A = 1 THEN CLS ELSE 100\n100 STOP\n");
    EXPECT_EQ(one,
              "    0  IF { (= f0 fv1 ic0=1) } it0 ->25\n"
              "   19  CLS\n"
              "   20  GOTO ->30\n" // THEN branch done: to END IF
              "   25  GOTO ->30\n" // the ELSE branch: GOTO 100
              "   30  STOP\n"
              "   31  END\n");
    // A string condition is read as a float temporary.
    std::string s = listing("IF A$ + B$ THEN CLS\n");
    EXPECT_EQ(s, "    0  IF { (+ f0 sv0 sv1) } ft0 ->20\n   19  CLS\n   20  END\n");
}

TEST_F(controltest, ForLoops) {
    EXPECT_EQ(listing("FOR I = 1 TO 10 STEP 2\nNEXT I\n"),
              "    0  FOR { } ic0=1 { } ic1=10 { } ic2=2 fv1 ->24\n   23  NEXT\n   24  END\n");
    EXPECT_EQ(listing("FOR  I = A + 1 TO 10\nNEXT\n"),
              "    0  FOR { (+ f0 fv2 ic0=1) } ft0 { } ic1=10 { } ic2=1 fv1 ->33\n   32  NEXT\n   33  END\n");
    EXPECT_EQ(
        listing("FOR I = 1 TO 10 STEP -1\nNEXT\n"),
        "    0  FOR { } ic0=1 { } ic1=10 { (- f0 fc0=0 ic2=1) } ft0 fv1 ->33\n   32  NEXT\n   33  END\n");
    listing("FOR I = 1 TO 3\nPRINT I\n");
    EXPECT_EQ(cs.diag.errors, 1);
    EXPECT_EQ(cs.diag.diagnostics.back().number, 247);
}

// The extensions: ON with its table of targets, RANDOMIZE, and WHILE and
// WEND as the dialect's own IF and GOTO; a program with none of them is
// written as before (the standard opcode comes only with --standard).
TEST_F(controltest, ExtensionsCompileToTheirOpcodes) {
    EXPECT_EQ(
        listing("ON X GOTO 10, 20\n10 RANDOMIZE 3\n20 RANDOMIZE\n"),
        "    0  ONGOTO { } fv1 0 2 ->16 ->22\n   16  RANDOMIZE { } ic0=3\n   22  RANDOMIZE\n   23  END\n");
    EXPECT_EQ(cs.output.runtime[0], 160);
    EXPECT_EQ(cs.output.runtime[22], 163);
    EXPECT_EQ(listing("WHILE I < 3\nI = I + 1\nWEND\n"),
              "    0  IF { (< f0 fv1 ic0=3) } it0 ->44\n   19  LET { (+ f0 fv1 ic1=1) } ft0 { } fv1\n"
              "   39  GOTO ->0\n   44  END\n");
    EXPECT_EQ(cs.diag.errors, 0);
}

} // namespace
} // namespace compiler
