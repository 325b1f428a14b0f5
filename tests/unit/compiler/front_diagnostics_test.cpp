// Diagnostics: the listed lines, the counts, the limits that stop a compile,
// and the sizes the memory budget gives every table.
#include "front_fixture.h"

using namespace compiler;

// Each call adds two entries, the source line and then the message, so messages sit at odd indexes
// and three errors make six lines. The prefix ends in two blanks; the texts of 217 and of the
// unnamed 200 begin with another.
TEST(FrontDiagnostics, ErrorListsTheLineAndThePrefixedText) {
    compilestate cs;
    cs.source.einputline = "LOCATE 5";
    error(cs, 211);
    error(cs, 217);
    error(cs, 200); // no text of its own
    ASSERT_EQ(cs.diag.resultlist.size(), 6u);
    EXPECT_EQ(cs.diag.resultlist[0], "LOCATE 5");
    EXPECT_EQ(cs.diag.resultlist[1], " ** Compiler Error **  LOCATE statement not correct");
    EXPECT_EQ(cs.diag.resultlist[3], " ** Compiler Error **   Bad OPEN MODE");
    EXPECT_EQ(cs.diag.resultlist[5], " ** Compiler Error **   #200");
    EXPECT_EQ(cs.diag.errors, 3);
    EXPECT_EQ(cs.diag.warnings, 0);
    EXPECT_EQ(cs.diag.errorlinesprinted, 6);
}

TEST(FrontDiagnostics, EveryWarningHasItsTextAndUnknownOnesAreNumbered) {
    compilestate cs;
    cs.source.einputline = "FOO";
    warning(cs, 3);
    // The extra text goes in brackets inside the message, ahead of its ending.
    warning(cs, 238, "no variable to read into");
    warning(cs, 234);
    // A number that belongs to an error can be given as a warning too. It borrows the error's
    // text, while 299, which has none, is shown as a number.
    warning(cs, errsyntax);
    warning(cs, 299);
    ASSERT_EQ(cs.diag.resultlist.size(), 10u);
    EXPECT_EQ(cs.diag.resultlist[1], "  **Warning: Statement not recognized and ignored");
    EXPECT_EQ(cs.diag.resultlist[3],
              "  **Warning: Invalid INPUT statement (no variable to read into), and it is ignored");
    EXPECT_EQ(cs.diag.resultlist[5], "  **Warning: REM WINDOWS SIZE needs four values, and is ignored");
    EXPECT_EQ(cs.diag.resultlist[7], "  **Warning: Syntax error"); // the error's text
    EXPECT_EQ(cs.diag.resultlist[9], "  Warning error #299");
    EXPECT_EQ(cs.diag.warnings, 5);
    // The editor form gives each the same words, without the prefix.
    EXPECT_EQ(cs.diag.diagnostics[0].text, "Statement not recognized and ignored");
    EXPECT_EQ(cs.diag.diagnostics[1].text,
              "Invalid INPUT statement (no variable to read into), and it is ignored");
    EXPECT_EQ(cs.diag.diagnostics[4].text, "Warning error #299");
    EXPECT_FALSE(cs.diag.diagnostics[0].iserror);
}

TEST(FrontDiagnostics, TheEleventhErrorStopsTheCompile) {
    compilestate cs;
    // Ten errors make 20 listed lines, the most an error may reach. The eleventh brings 22 and
    // sets the flag, but is still listed itself.
    for (int k = 0; k < 10; ++k)
        error(cs, 252);
    EXPECT_EQ(cs.diag.killflag, 0);
    error(cs, 252);
    EXPECT_EQ(cs.diag.killflag, 1);
    EXPECT_EQ(cs.diag.resultlist.size(), 22u);
}

TEST(FrontDiagnostics, WarningsStopAtFortyLinesAndShareTheCountWithErrors) {
    compilestate cs;
    // Twenty warnings make 40 lines, which is still allowed. The next makes 42 and stops the
    // compile.
    for (int k = 0; k < 20; ++k)
        warning(cs, 3);
    EXPECT_EQ(cs.diag.killflag, 0);
    warning(cs, 3);
    EXPECT_EQ(cs.diag.killflag, 1);

    compilestate mixed;
    // Nine warnings are 18 lines, so the second error stops the compile although ten errors alone
    // would pass: the limit is on lines, not on errors.
    for (int k = 0; k < 9; ++k)
        warning(mixed, 3);
    error(mixed, 252); // 20 lines: still going
    EXPECT_EQ(mixed.diag.killflag, 0);
    error(mixed, 252); // 22 lines: an error beyond 20 stops it
    EXPECT_EQ(mixed.diag.killflag, 1);
}

// Here the source line carries the error prefix as well, and the label's name stands before the
// message. The error count rises but the line count stays 0, so these errors do not use up the
// line limits.
TEST(FrontDiagnostics, LinkErrorsNameTheLabelAndDoNotCountLines) {
    compilestate cs;
    cs.source.einputline = "PRINT 1";
    serror(cs, 212, "XYZ");
    serror(cs, 999, "Q");
    ASSERT_EQ(cs.diag.resultlist.size(), 4u);
    EXPECT_EQ(cs.diag.resultlist[0], " ** Compiler Error **  PRINT 1");
    EXPECT_EQ(cs.diag.resultlist[1], " ** Compiler Error **  ***   XYZ  Label not found");
    EXPECT_EQ(cs.diag.resultlist[3], " ** Compiler Error **  ***   Q  FATAL ERROR");
    EXPECT_EQ(cs.diag.errors, 2);
    EXPECT_EQ(cs.diag.errorlinesprinted, 0);
}

TEST(FrontMemory, TablesGetTheirFirstSizes) {
    compilestate cs;
    ASSERT_EQ(setmemory(cs), 0);
    EXPECT_EQ(cs.output.runpointmax, 32000u);
    EXPECT_EQ(cs.output.runtime.size(), 32000u);
    EXPECT_EQ(cs.labels.maxlabels, 32000u);
    // Twice the maximum: the label buffer holds two elements for each unit of maxlabels, and the
    // name buffer below does the same with maxname.
    EXPECT_EQ(cs.labels.labels.size(), 64000u);
    EXPECT_EQ(cs.output.maxrunintcpoint, 8000);
    EXPECT_EQ(cs.output.maxrunfloatcpoint, 4000);
    EXPECT_EQ(cs.output.sliteralbufmax, 12800u);
    EXPECT_EQ(cs.output.sliteralpbufmax, 3200u);
    EXPECT_EQ(cs.names.maxname, 32000u);
    EXPECT_EQ(cs.names.variablenames.size(), 64000u);
    EXPECT_EQ(cs.diag.killflag, 0);
}

TEST(FrontMemory, ShortMemoryShrinksTablesOrStopsWithTheirError) {
    // Blocks of at most 30,000 bytes: each table steps down until it fits.
    compilestate cs;
    // The limit holds for each block, not for the sum: the label and name tables below both get a
    // full 30,000 bytes, as 15,000 units of two.
    cs.memoryavailable = 30000;
    ASSERT_EQ(setmemory(cs), 0);
    EXPECT_EQ(cs.output.runpointmax, 12000u); // 20,000 less
    EXPECT_EQ(cs.labels.maxlabels, 15000u);
    EXPECT_EQ(cs.output.maxrunintcpoint, 8000);
    // From 4000, five steps of 50 give 3750, and 3750 times 8 bytes is exactly 30,000.
    EXPECT_EQ(cs.output.maxrunfloatcpoint, 3750); // 50 fewer at a time, 8 bytes each
    EXPECT_EQ(cs.names.maxname, 15000u);          // 1,000 less at a time
    EXPECT_EQ(cs.diag.killflag, 0);

    compilestate small;
    small.memoryavailable = 3000; // no bytecode buffer of 5,000 bytes or more
    // The same number comes back as the return value and in killflag. The result list has two
    // entries because the source line, still empty here, is listed ahead of the message.
    EXPECT_EQ(setmemory(small), 220);
    EXPECT_EQ(small.diag.killflag, 220);
    EXPECT_EQ(small.diag.errors, 1);
    ASSERT_EQ(small.diag.resultlist.size(), 2u);
    EXPECT_EQ(small.diag.resultlist[1], " ** Compiler Error **  Out of memory for runtime");
}

TEST(FrontMemory, ASecondCompileKeepsTheBuffersAndEmptiesThem) {
    compilestate cs;
    ASSERT_EQ(setmemory(cs), 0);
    // Marks both buffers so that the second call has something to clear. Stale bytes would
    // otherwise reach the next program's tables.
    cs.output.runtime[0] = 7;
    cs.names.variablenames[0] = 9;
    ASSERT_EQ(setmemory(cs), 0);
    EXPECT_EQ(cs.output.runtime.size(), 32000u);
    EXPECT_EQ(cs.output.runtime[0], 0);
    EXPECT_EQ(cs.names.variablenames[0], 0);
}
