// The label table: numbers, offsets, the duplicate rule, generated names
// and the block IF and FOR state.
#include "front_fixture.h"

using namespace compiler;
using fronttest::ready;

TEST(FrontLabels, AForwardReferenceKeepsItsNumberWhenDefined) {
    compilestate cs;
    ready(cs);
    int address = 99;
    EXPECT_EQ(getlabel1(cs, "100", address), 1);
    EXPECT_EQ(address, 0);
    EXPECT_EQ(getlabela(cs.labels, 1), 0xFFFF);
    EXPECT_EQ(getlabel1(cs, "100", address), 1);
    EXPECT_EQ(address, -1); // known, not yet defined
    EXPECT_EQ(getlabel1(cs, "LOOP\n", address), 2);
    cs.output.runpoint = 37;
    putlabel1(cs, "100", 0);
    EXPECT_EQ(getlabela(cs.labels, 1), 37);
    EXPECT_EQ(getlabelname1(cs.labels, 2), "LOOP");
    EXPECT_EQ(findlabel(cs.labels, "LOOP"), 2);
    EXPECT_EQ(findlabel(cs.labels, "LOO"), 0);
    // Record layout: length, FFFF for a reference, offset, name, 0.
    const uint8_t* r = cs.labels.labels.data();
    EXPECT_EQ(common::getword(r), 6 + 3 + 1);
    EXPECT_EQ(common::getword(r + 2), 0xFFFF);
    EXPECT_EQ(common::getword(r + 4), 37);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 6)), "100");
    EXPECT_EQ(cs.diag.warnings, 0);
}

TEST(FrontLabels, AProgrammerLabelDefinedTwiceWarnsAndKeepsTheFirst) {
    compilestate cs;
    ready(cs);
    // Through the preprocessor, as a program writes it: the first one is at
    // offset 0, which still counts as defined.
    fronttest::prep(cs, "10 CLS");
    dotoken(cs);
    fronttest::prep(cs, "10 CLS");
    EXPECT_EQ(cs.diag.warnings, 1);
    EXPECT_EQ(cs.diag.resultlist.back(), "  **Warning: Label defined more than once");
    EXPECT_EQ(getlabela(cs.labels, findlabel(cs.labels, "10")), 0);

    // Generated labels move to their latest definition without a word.
    cs.output.runpoint = 5;
    putlabel1(cs, "|AAAA", 1);
    cs.output.runpoint = 9;
    putlabel1(cs, "|AAAA", 1);
    EXPECT_EQ(getlabela(cs.labels, findlabel(cs.labels, "|AAAA")), 9);
    EXPECT_EQ(cs.diag.warnings, 1);
}

TEST(FrontLabels, GeneratedNamesSpellSixteenBits) {
    EXPECT_EQ(generateiflabel(2), "|AAAC");
    EXPECT_EQ(generateelselabel(2, 0), "*AAACAAAA");
    EXPECT_EQ(generatelabel('^', 26, '3'), "^AABK3");
    // Past 255 the names stay distinct.
    EXPECT_NE(generateiflabel(256), generateiflabel(0));
    EXPECT_EQ(generateiflabel(256), "|ABAA");
    EXPECT_EQ(generatelabel('^', 300, '3'), "^ABCM3");
    EXPECT_NE(generateelselabel(1, 256), generateelselabel(1, 0));
}

TEST(FrontLabels, BlockIfStateHandsOutBranchAndEndLabels) {
    compilestate cs;
    ready(cs);
    ASSERT_TRUE(openif(cs));
    EXPECT_EQ(cs.nesting.endiflevel, 1);
    int branch0 = referencebranchlabel(cs);
    EXPECT_EQ(getlabelname1(cs.labels, branch0), "*AAAAAAAA");
    // ELSE: the jump to the end, then branch 0 defined here.
    int end = referenceendlabel(cs);
    EXPECT_EQ(getlabelname1(cs.labels, end), "|AAAA");
    cs.output.runpoint = 12;
    definebranchlabel(cs);
    nextbranch(cs.nesting);
    EXPECT_EQ(getlabela(cs.labels, branch0), 12);
    // END IF
    cs.output.runpoint = 20;
    definebranchlabel(cs);
    defineendlabel(cs);
    closeif(cs.nesting);
    EXPECT_EQ(getlabela(cs.labels, end), 20);
    EXPECT_EQ(getlabela(cs.labels, findlabel(cs.labels, "*AAAAAAAB")), 20);
    EXPECT_EQ(cs.nesting.endiflevel, 0);
    EXPECT_EQ(cs.nesting.masteriflabel, 1);
}

TEST(FrontLabels, IfAndForNestingLimitsAreErrors) {
    compilestate cs;
    ready(cs);
    EXPECT_FALSE(inif(cs)); // END IF, ELSE or ELSEIF with no block IF
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  IF statement not correct");
    for (int k = 0; k < 49; ++k)
        ASSERT_TRUE(openif(cs));
    EXPECT_FALSE(openif(cs));
    EXPECT_EQ(cs.nesting.endiflevel, 49);
    EXPECT_EQ(cs.diag.errors, 2);

    compilestate f;
    ready(f);
    for (int k = 0; k < 50; ++k)
        ASSERT_GT(openfor(f), 0);
    EXPECT_EQ(getlabelname1(f.labels, 3), "^AAAC3");
    EXPECT_EQ(openfor(f), 0);
    EXPECT_EQ(f.diag.resultlist.back(), " ** Compiler Error **  For limit exceeded");
    f.nesting.forlevel = 2;
    EXPECT_EQ(forexitlabel(f.nesting), "^AAAC3");
}

TEST(FrontLabels, AFullTableEndsTheCompiler) {
    compilestate cs;
    cs.memoryavailable = 1000; // label table: 500 bytes counted
    cs.labels.labels.assign(1000, 0);
    cs.labels.maxlabels = 500;
    int address = 0;
    int made = 0;
    for (int k = 0; k < 100 && !cs.diag.fatal; ++k)
        if (getlabel1(cs, "LABEL" + std::to_string(k), address) > 0) ++made;
    EXPECT_EQ(cs.diag.fatal, 228);
    EXPECT_EQ(cs.diag.killflag, 1);
    EXPECT_GT(made, 30);
}
