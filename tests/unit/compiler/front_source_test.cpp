// The source reader and the preprocessor: comments, case, operators,
// labels, keywords and their tokens, include files and metacommands.
#include "common/opcodes.h"
#include "front_fixture.h"

using namespace compiler;
using fronttest::prep;
using fronttest::ready;

namespace {

// Opens a source file written to the scratch folder.
void opensource(compilestate& cs, const fronttest::scratch& dir, const std::string& text) {
    // The file has to exist before opensfile is called. ASSERT_EQ leaves this helper but not the
    // calling test, so a failed open is reported and the test still runs on.
    cs.sourcefile = dir.write("prog.bas", text);
    std::string refused;
    ASSERT_EQ(opensfile(cs, refused), 0);
}

// Reads the next physical line and returns it as the preprocessor gets it.
std::string readline(compilestate& cs) {
    // Include lines and window metacommands are acted on during this call, so tests also call
    // readline just for its effect on the state.
    getstatementa(cs);
    return cs.source.inputline;
}

// The tokens lie above 127, so they are passed as int and cast one by one; a braced list of char
// could reject them as narrowing.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b)
        s += char(c);
    return s;
}

} // namespace

TEST(FrontReader, CommentsAreCutOutsideStringsAndCaseIsFolded) {
    fronttest::scratch dir;
    compilestate cs;
    ready(cs);
    opensource(cs, dir,
               "print \"a REM b\" REM comment\n"
               "Print \"it's\" ' it is\n"
               "REM whole line\n"
               "x = 1 :REM stays for the preprocessor\n"
               "a$ = \"Mixed Case\"\r\n"
               "last line without newline");
    EXPECT_EQ(readline(cs), "PRINT \"a REM b\" \n");
    // The reader keeps the line as written, with its case and comment but no line end, next to the
    // cut and folded copy in inputline.
    EXPECT_EQ(cs.source.einputline, "print \"a REM b\" REM comment");
    EXPECT_EQ(readline(cs), "PRINT \"it's\" \n");
    EXPECT_EQ(readline(cs), "\n");
    EXPECT_EQ(readline(cs), "X = 1 :REM STAYS FOR THE PREPROCESSOR\n");
    // The carriage return of a CR LF ending is dropped, and the text inside the quotes keeps its
    // case.
    EXPECT_EQ(readline(cs), "A$ = \"Mixed Case\"\n");
    EXPECT_EQ(cs.source.einputline, "a$ = \"Mixed Case\"");
    EXPECT_EQ(readline(cs), "LAST LINE WITHOUT NEWLINE\n");
    // Reading the last line does not yet end the file. It takes one more read, which returns a
    // bare newline, to bring filestatus to 0.
    EXPECT_EQ(cs.source.filestatus, 1);
    EXPECT_EQ(cs.source.currentpos.line, 6);
    EXPECT_EQ(readline(cs), "\n");
    EXPECT_EQ(cs.source.filestatus, 0);
    EXPECT_EQ(cs.source.filelinenumber, 7);
}

TEST(FrontReader, ALongLineIsReadIn511CharacterPieces) {
    fronttest::scratch dir;
    compilestate cs;
    ready(cs);
    opensource(cs, dir, std::string(600, 'A') + "\nB\n");
    // The 600 characters arrive as 511 and 89, each piece closed with a newline of its own, so the
    // second piece looks like a new line to the preprocessor.
    EXPECT_EQ(readline(cs), std::string(511, 'A') + "\n");
    EXPECT_EQ(readline(cs), std::string(89, 'A') + "\n");
    EXPECT_EQ(cs.source.currentpos.line, 1); // still the first physical line
    EXPECT_EQ(readline(cs), "B\n");
    EXPECT_EQ(cs.source.currentpos.line, 2);
    EXPECT_EQ(cs.source.filelinenumber, 4);
}

TEST(FrontReader, IncludeFilesNestToDepthNine) {
    fronttest::scratch dir;
    compilestate cs;
    ready(cs);
    std::string self = dir.dir + "/self.bas";
    // The file includes itself, so the depth limit is what stops the nesting. The path is used as
    // written; folded to capitals, it would not match the scratch folder.
    dir.write("self.bas", "REM $INCLUDE: '" + self + "'\nX = 1\n");
    opensource(cs, dir, "' $include: '" + self + "'\nY = 2\n");
    int lines = 0;
    // The cap of 100 keeps the loop finite should the limit fail to hold.
    while (cs.source.filestatus == 1 && lines < 100) {
        getstatementa(cs);
        ++lines;
    }
    EXPECT_EQ(cs.diag.warnings, 1);
    EXPECT_EQ(cs.diag.resultlist.back(), "  **Warning: Too many includes");
    // The main line, 9 include lines, then 9 times X = 1, Y = 2 and the end.
    EXPECT_EQ(lines, 1 + 9 + 9 + 1 + 1);
}

TEST(FrontReader, IncludeFailuresAreWarnings) {
    fronttest::scratch dir;
    compilestate cs;
    ready(cs);
    dir.write("defs.bas", "D = 4\n");
    opensource(cs, dir,
               "REM $INCLUDE: 'nosuchfile.bas'\n"
               "REM $INCLUDE: '" +
                   std::string(96, 'N') +
                   "'\n"
                   "REM $INCLUDE: 'defs.bas'\n" // found beside the including file
                   "REM $INCLUDES are not includes\n");
    readline(cs);
    readline(cs);
    EXPECT_EQ(cs.diag.warnings, 2);
    EXPECT_EQ(cs.diag.resultlist.back(), "  **Warning: Cannot access include file");
    // This read takes the include line itself; the first line of defs.bas comes with the next one.
    readline(cs);
    EXPECT_EQ(readline(cs), "D = 4\n");
    EXPECT_EQ(cs.source.currentpos.file, dir.dir + "/defs.bas");
    EXPECT_EQ(cs.source.currentpos.line, 1);
    // With defs.bas at its end, reading goes on in prog.bas at the $INCLUDES line, which is a
    // plain comment and adds no warning.
    readline(cs);
    EXPECT_EQ(cs.diag.warnings, 2);
}

TEST(FrontReader, WindowMetacommands) {
    fronttest::scratch dir;
    compilestate cs;
    ready(cs);
    opensource(cs, dir,
               "REM WINDOWS SIZE 10,5,70,20\n"
               "REM windows name \"Demo Window\"\n"
               "X = 1 REM WINDOWS SIZE 10,5,70\n"
               "REM WINDOWS SIZE 10\n"
               "REM WINDOWS NAME Demo\n"
               "REM WINDOWS COLOUR 3\n");
    readline(cs);
    EXPECT_EQ(
        (std::vector<int>{cs.output.leftcol, cs.output.toprow, cs.output.rightcol, cs.output.bottomrow}),
        (std::vector<int>{10, 5, 70, 20}));
    // The metacommand leaves an empty line behind, and the name keeps its mixed case because it is
    // quoted.
    EXPECT_EQ(readline(cs), "\n");
    EXPECT_EQ(cs.output.windowname, "Demo Window");
    // A metacommand may follow a statement: the statement survives even though the three values
    // are refused.
    EXPECT_EQ(readline(cs), "X = 1 \n");
    EXPECT_EQ(cs.diag.resultlist.back(), "  **Warning: REM WINDOWS SIZE needs four values, and is ignored");
    readline(cs);
    // One value is an error, where three values were a warning.
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  Invalid Windowsize problem");
    readline(cs);
    readline(cs);
    // The warnings come from the SIZE line with three values, the NAME without quotes and the
    // unknown COLOUR.
    EXPECT_EQ(cs.diag.warnings, 3);
    EXPECT_EQ(cs.diag.errors, 1);
    // The refused SIZE lines also began with 10, so rightcol is the better witness that the first
    // window is still in place.
    EXPECT_EQ(cs.output.leftcol, 10);
    EXPECT_EQ(cs.output.rightcol, 70);
}

TEST(FrontPreprocess, StatementsAreCutAtColonsOutsideStrings) {
    compilestate cs;
    ready(cs);
    cs.source.inputline = "A = 1:B$ = \"X:Y\":\n";
    preprocess(cs);
    EXPECT_EQ(cs.source.statement, "A = 1\n");
    // Position 6 is just past the first colon (offset 5), where the next call picks up the line.
    EXPECT_EQ(cs.source.inputposition, 6);
    preprocess(cs);
    EXPECT_EQ(cs.source.statement, "B$ = \"X:Y\"\n");
    preprocess(cs);
    EXPECT_EQ(cs.source.statement, ""); // blank
    // Once nothing is left after the last colon, the line is emptied and the position goes back to
    // 0, ready for a new line.
    EXPECT_TRUE(cs.source.inputline.empty());
    EXPECT_EQ(cs.source.inputposition, 0);
}

// Symbol pairs shrink to one byte, but a word operator keeps its width: OR becomes a blank and the
// token, AND two blanks and the token. Words count as operators where no letter touches them, so
// (A)OR(B) is changed and AOR B is not.
TEST(FrontPreprocess, OperatorsAreNormalised) {
    struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"X = A<=B", "X = A" + bytes({219}) + "B \n"},
        {"X = A=<B", "X = A" + bytes({219}) + "B \n"},
        {"X = A>=B", "X = A" + bytes({217}) + "B \n"},
        {"X = A=>B", "X = A" + bytes({217}) + "B \n"},
        {"X = A<>B", "X = A" + bytes({220}) + "B \n"},
        {"X = A><B", "X = A><B \n"},
        {"X = A OR B", "X = A  " + bytes({216}) + " B \n"},
        {"X = A AND B", "X = A   " + bytes({218}) + " B \n"},
        {"X = (A)OR(B)", "X = (A) " + bytes({216}) + "(B) \n"},
        {"X = AOR B", "X = AOR B \n"},
        {"X = A ORB", "X = A ORB \n"},
        {"X$ = \"A OR B<>C\"", "X$ = \"A OR B<>C\" \n"},
        {"x\t= a", "X = A \n"},
    };
    // The text goes straight to the preprocessor without the reader, so the last case also shows
    // that it folds case and turns a tab into a blank by itself.
    for (const auto& c : cases) {
        compilestate cs;
        ready(cs);
        EXPECT_EQ(prep(cs, c.in), c.out) << c.in;
    }
}

TEST(FrontPreprocess, EveryStatementMayStartWithALabel) {
    compilestate cs;
    ready(cs);
    cs.source.inputline = "10 CLS: 20 CLS\n";
    preprocess(cs);
    getstatementtype(cs.source);
    // The first CLS must be compiled before the second statement is prepared. It writes one byte,
    // and that is why label 20 lands at offset 1 while label 10 is at 0.
    dispatchstatement(cs);
    preprocess(cs);
    EXPECT_EQ(findlabel(cs.labels, "10"), 1);
    EXPECT_EQ(findlabel(cs.labels, "20"), 2);
    EXPECT_EQ(getlabela(cs.labels, 1), 0);
    EXPECT_EQ(getlabela(cs.labels, 2), 1);

    EXPECT_EQ(prep(cs, "LOOP: CLS"), "");
    EXPECT_GT(findlabel(cs.labels, "LOOP"), 0);
    EXPECT_EQ(prep(cs, "X_1[2]:"), "");
    EXPECT_GT(findlabel(cs.labels, "X_1[2]"), 0);
    // Not labels: a name ended by a blank, or one that is not a word.
    EXPECT_EQ(prep(cs, "LOOP2 CLS"), "");
    EXPECT_EQ(findlabel(cs.labels, "LOOP2"), 0);
    // The warning belongs to LOOP2 CLS, which is neither a label nor a known statement.
    EXPECT_EQ(cs.diag.warnings, 1);
}

// CLS: has the same shape as a label such as LOOP:, so the keyword must be tried first. Otherwise
// the statement would vanish and a label named CLS would appear.
TEST(FrontPreprocess, StandAloneKeywordsBeforeAColonCompileAsStatements) {
    struct {
        const char* in;
        int token;
    } cases[] = {
        {"CLS:", 221}, {"BEEP:", 222}, {"RETURN:", 213}, {"STOP:", 214}, {"PRINT:", 200}, {"ELSE:", 205},
    };
    for (const auto& c : cases) {
        compilestate cs;
        ready(cs);
        cs.source.inputline = std::string(c.in) + "PRINT \"X\"\n";
        preprocess(cs);
        EXPECT_EQ(chr(cs.source.statement, 0), c.token) << c.in;
        // The colon is stripped to get the name the label would have had.
        EXPECT_EQ(findlabel(cs.labels, std::string(c.in).substr(0, std::string(c.in).size() - 1)), 0) << c.in;
    }
    compilestate cs;
    ready(cs);
    // The keyword has to match from the start of the word: XBEEP merely ends in BEEP and is an
    // ordinary label.
    prep(cs, "XBEEP:");
    EXPECT_GT(findlabel(cs.labels, "XBEEP"), 0);
    prep(cs, "XCLS:");
    EXPECT_GT(findlabel(cs.labels, "XCLS"), 0);
    EXPECT_EQ(cs.diag.warnings, 0);
    prep(cs, "1BEEP:"); // not a label, not a statement
    EXPECT_EQ(findlabel(cs.labels, "1BEEP"), 0);
    EXPECT_EQ(cs.diag.warnings, 1);
}

TEST(FrontPreprocess, CommentsLetAndUnknownStatements) {
    compilestate cs;
    ready(cs);
    // Each LET is overwritten with blanks rather than removed, so X stays at offset 8, where it
    // was in the source.
    EXPECT_EQ(prep(cs, "LET LET X = 1"), "        X = 1 \n");
    EXPECT_EQ(prep(cs, "  REM"), "");
    EXPECT_EQ(prep(cs, "' note"), "");
    cs.source.inputline = "100 REM rest: PRINT\n"; // a label before REM: the rest of the line goes
    preprocess(cs);
    EXPECT_EQ(cs.source.statement, "");
    EXPECT_TRUE(cs.source.inputline.empty());
    EXPECT_GT(findlabel(cs.labels, "100"), 0);
    EXPECT_EQ(cs.diag.warnings, 0);
    // A word that merely begins with PRINT is a variable here, thanks to the equals sign. GOTO100
    // below has none, so it is dropped and causes the one warning counted at the end.
    EXPECT_EQ(prep(cs, "PRINTX = 1"), "PRINTX = 1 \n");
    EXPECT_EQ(prep(cs, "GOTO100"), "");
    EXPECT_EQ(prep(cs, "END"), ""); // compiled as a jump to the end, no warning
    EXPECT_EQ(cs.diag.warnings, 1);
    EXPECT_EQ(cs.diag.resultlist.back(), "  **Warning: Statement not recognized and ignored");
}

// The token replaces the first letter of the keyword and blanks replace the rest, so the operands
// keep their offsets: in PRINT A the A stays at 6. INPUT;A has its semicolon blanked as well, with
// token 237 recording the difference. LSET leaves no token and is noted in a flag instead.
TEST(FrontPreprocess, KeywordsBecomeTokens) {
    struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"PRINT A", bytes({200}) + "     A \n"},
        {"print a", bytes({200}) + "     A \n"},
        {"PRINT-5", bytes({200}) + "    -5 \n"},
        {"PRINT(A)", bytes({200}) + "    (A) \n"},
        {"PRINT USING \"##\"; X", bytes({226}) + "           \"##\"; X \n"},
        {"INPUT A", bytes({210}) + "     A \n"},
        {"INPUT;A", bytes({237}) + "     A \n"},
        {"LINE INPUT A$", bytes({211}) + "          A$ \n"},
        {"GOTO 100", bytes({201}) + "    100 \n"},
        {"END IF", bytes({203}) + "      \n"},
        {"END IF:", bytes({203}) + "      \n"},
        {"ELSEIF A THEN", bytes({204}) + "      A THEN \n"},
        {"LSET A$ = B$", "     A$ = B$ \n"},
        {"DIM A(5)", bytes({207}) + "   A(5) \n"},
    };
    for (const auto& c : cases) {
        compilestate cs;
        ready(cs);
        EXPECT_EQ(prep(cs, c.in), c.out) << c.in;
    }
    compilestate cs;
    ready(cs);
    prep(cs, "LSET A$ = B$");
    EXPECT_EQ(cs.source.lsetflag, 1);
    cs.source.lsetflag = 0;
    prep(cs, "LPRINT A");
    EXPECT_EQ(cs.source.cprinterflag, 1);
    // LPRINT writes byte 241 while it is still being preprocessed, ahead of the code for its
    // operands.
    EXPECT_EQ(fronttest::code(cs), std::vector<uint8_t>{241});
}

TEST(FrontPreprocess, FileNumbersWithOrWithoutABlankBeforeTheNumberSign) {
    struct {
        const char* in;
        int token;
    } cases[] = {
        {"PRINT #1, X", 232},
        {"PRINT#1, X", 232},
        {"INPUT#1, A$", 238},
        {"WRITE#1, X", 250},
        {"LINE INPUT#1, A$", 243},
        {"LINE INPUT #1, A$", 243},
        {"PRINT #1, USING \"#\"; X", 233},
    };
    for (const auto& c : cases) {
        compilestate cs;
        ready(cs);
        std::string s = prep(cs, c.in);
        EXPECT_EQ(chr(s, 0), c.token) << c.in;
        // The file number and its # are taken out of the statement. Token 233 is exempt because
        // its format string holds a # of its own.
        EXPECT_EQ(s.find('#') == std::string::npos || c.token == 233, true) << c.in;
        std::vector<uint8_t> code = fronttest::code(cs);
        ASSERT_FALSE(code.empty()) << c.in;
        EXPECT_EQ(code[0], 236) << c.in; // the file number is selected first
    }
    // With an "=" it is an assignment to a variable of that name.
    compilestate cs;
    ready(cs);
    EXPECT_EQ(prep(cs, "PRINT#1 = 5"), "PRINT#1 = 5 \n");
    // No file is selected for the assignment, so nothing may have been written.
    EXPECT_TRUE(fronttest::code(cs).empty());
}

TEST(FrontPreprocess, StatementErrors) {
    compilestate cs;
    ready(cs);
    EXPECT_EQ(prep(cs, "WRITE"), "");
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  Invalid WRITE statement");
    EXPECT_EQ(prep(cs, "NEXT I"), "");
    EXPECT_EQ(cs.diag.resultlist.back(), " ** Compiler Error **  No FOR");
    EXPECT_EQ(cs.diag.errors, 2);
    // These errors are counted but leave killflag at 0, unlike a full constant pool.
    EXPECT_EQ(cs.diag.killflag, 0);

    // A statement that starts after offset 500 of its line ends the compiler.
    compilestate l;
    ready(l);
    // The colon stands at offset 5 + 497 = 502, so B = 2 starts at 503. The first statement starts
    // at 0 and passes; the second call meets the limit.
    l.source.inputline = "A = 1" + std::string(497, ' ') + ":B = 2\n";
    preprocess(l);
    EXPECT_EQ(l.diag.fatal, 0);
    preprocess(l);
    EXPECT_EQ(l.diag.fatal, 240);
    EXPECT_EQ(l.diag.resultlist.back(), " ** Compiler Error **  Input line too long");
}

// An assignment is recognised by its equals sign: the type is 61, the character code of =, and the
// position is that of the first one. A leading keyword wins over a later =, so PRINT A = B gives
// 200 at 0. In 10 CLS the token is at 3 because the label does not shift the text.
TEST(FrontPreprocess, StatementType) {
    compilestate cs;
    ready(cs);
    struct {
        const char* in;
        int type;
        int at;
    } cases[] = {
        {"A = 1", 61, 2},
        {"PRINT A = B", 200, 0},
        {"10 CLS", 221, 3},
        {"A$ = \"=\"", 61, 3},
    };
    for (const auto& c : cases) {
        prep(cs, c.in);
        getstatementtype(cs.source);
        EXPECT_EQ(cs.source.mainthing, c.type) << c.in;
        EXPECT_EQ(cs.source.mainthingp, c.at) << c.in;
    }
    cs.source.statement = "   \n";
    getstatementtype(cs.source);
    EXPECT_EQ(cs.source.mainthing, 0);
}

// The statement table: every keyword finds its own row, every token the
// driver can meet is an opcode the link pass knows how to step over, and a
// statement this build does not compile is named in a warning and writes
// nothing.
TEST(FrontStatementTable, KeywordsTokensAndStatementsNotCompiledYet) {
    int notcompiled = 0;
    // The rows are taken by reference because the lookup below is compared by address. A copy
    // would have another address and fail for each keyword.
    for (const statementlayout& row : statementtable()) {
        // PRINT # USING is refused by its compiler (error 214): its token
        // never reaches the bytecode.
        if (row.opcode != 0 && row.compile && row.opcode != common::opfprintusing) {
            EXPECT_TRUE(common::isknownopcode(row.opcode)) << int(row.opcode);
        }
        // Some rows may have no keyword; they take part in the opcode check above and have nothing
        // to look up.
        if (!row.keyword) continue;
        std::string word = row.keyword;
        // Comparing addresses also catches a keyword entered twice, since one lookup cannot return
        // both rows.
        EXPECT_EQ(findstatement(word, 0, int(word.size())), &row) << word;
        if (row.compile || row.rule) continue;
        // A row with a keyword but neither compile nor rule gets this far. The final count expects
        // none, so the checks below come into play when such a row is added to the table.
        ++notcompiled;
        compilestate cs;
        ready(cs);
        // Since prep bypasses the reader, the original line is filled in by hand.
        cs.source.einputline = word + " 1, 2";
        EXPECT_EQ(prep(cs, word + " 1, 2"), "") << word;
        EXPECT_EQ(cs.output.runpoint, 0u) << word;
        EXPECT_EQ(cs.diag.warnings, 1) << word;
        ASSERT_EQ(cs.diag.resultlist.size(), 2u) << word;
        EXPECT_EQ(cs.diag.resultlist[1], "  **Warning: " + word + " statement not supported yet and ignored");
        ASSERT_EQ(cs.diag.diagnostics.size(), 1u);
        EXPECT_EQ(cs.diag.diagnostics[0].number, warnnotcompiled);
        // The diagnostic record holds the bare message, without the prefix shown in resultlist.
        EXPECT_EQ(cs.diag.diagnostics[0].text, word + " statement not supported yet and ignored");
    }
    EXPECT_EQ(notcompiled, 0); // every statement of the dialect is compiled
    // A keyword is a whole word: PRINTX and GOTO100 name no statement.
    EXPECT_EQ(findstatement("PRINTX", 0, 6), nullptr);
    EXPECT_EQ(findstatement("GOTO100", 0, 7), nullptr);
}
