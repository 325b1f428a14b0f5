// The console and data statements: the opcodes and blocks each source
// statement compiles to, shown through the bytecode listing, and the
// diagnostics of malformed statements.
#include <gtest/gtest.h>

#include <string>

#include "common/bytes.h"
#include "common/walk.h"
#include "compiler/core/compiler.h"

namespace compiler {
namespace {

// Compiles small BASIC sources in memory and compares what comes out, either as a bytecode listing
// or as the number of the first diagnostic. listing() and diagnosticof() both call reset() and
// then compilelines(), so variable, literal and constant numbers start afresh for each source. The
// compile state cs outlives those calls, which lets a test look at names, counters or the write
// position afterwards, but these then belong to the latest source compiled. Tests that call
// compilelines() directly rely on the reset() done by SetUp().
struct outputtest : ::testing::Test {
    compilestate cs;
    void SetUp() override { reset(); }
    void reset() {
        cs = compilestate{};
        // ASSERT_EQ returns from the function it stands in, so reset() has to stay void.
        ASSERT_EQ(setmemory(cs), 0);
        setupcommon(cs);
        // ERR takes float number 0, which is why the first float variable of a source is listed as
        // fv1 while the first string is sv0.
        putname2(cs, "ERR", 3);
    }
    // Compiles the physical lines as the driver's statement loop does.
    void compilelines(const std::string& text) {
        size_t start = 0;
        while (start < text.size()) {
            size_t nl = text.find('\n', start);
            if (nl == std::string::npos) nl = text.size();
            cs.source.inputline = text.substr(start, nl - start) + "\n";
            cs.source.inputposition = 0;
            start = nl + 1;
            // One physical line may hold several statements. The loop goes on until the input line
            // is used up or a set killflag stops the compile.
            while (!cs.source.inputline.empty() && !cs.diag.killflag) {
                // An LPRINT is closed when the next statement begins: 249, listed as LPRINTEND,
                // has to go out before that statement's own bytes. For LPRINT A: PRINT B it falls
                // between the two PRINT entries.
                if (cs.source.cprinterflag) {
                    emitbyte(cs, 249);
                    cs.source.cprinterflag = 0;
                }
                cs.source.lsetflag = 0;
                preprocess(cs);
                // Nothing to compile in this piece, so typing and dispatch are skipped and the
                // loop condition looks at the rest of the line.
                if (cs.source.statement.empty()) continue;
                getstatementtype(cs.source);
                dispatchstatement(cs);
            }
        }
    }
    // The listing of the compiled source, statements separated by " | ",
    // without the offset column.
    std::string listing(const std::string& text) {
        reset();
        compilelines(text);
        // Closes the bytecode before the image is built. The END entry is dropped again below, so
        // expected listings hold just the statements of the source.
        emitbyte(cs, 0);
        common::programimage img = makeimage(cs);
        std::string l = common::listbytecode(img.bytecode.data(), img.bytecode.size(), &img);
        std::string out;
        size_t p = 0;
        while (p < l.size()) {
            size_t nl = l.find('\n', p);
            if (nl == std::string::npos) nl = l.size();
            std::string line = l.substr(p, nl - p);
            p = nl + 1;
            // The offset column is seven characters wide. Removing it keeps the expected texts
            // independent of where a statement lands in the bytecode.
            if (line.size() > 7) line = line.substr(7);
            if (line == "END") continue;
            if (!out.empty()) out += " | ";
            out += line;
        }
        return out;
    }
    // The number of the first diagnostic of the compile, 0 when there is none.
    int diagnosticof(const std::string& text) {
        // No closing byte is written here, unlike in listing(), so a caller can check that
        // runpoint is still 0 after a refused statement.
        reset();
        compilelines(text);
        // Later diagnostics of the same source are ignored; a test states the first one.
        return cs.diag.diagnostics.empty() ? 0 : cs.diag.diagnostics.front().number;
    }
};

// The separator after an item picks its opcode: a semicolon gives PRINT;, a comma PRINT, and
// nothing the plain PRINT. A second semicolon in a row adds no item, and separators inside quotes
// or parentheses do not split. A bare PRINT, or one with just a file number, prints an empty
// literal. The file number becomes a # entry ahead of the PRINT# items.
TEST_F(outputtest, PrintSeparatorsChooseTheItemOpcodes) {
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"PRINT A; B, C", "PRINT; { } fv1 | PRINT, { } fv2 | PRINT { } fv3"},
        {"PRINT A;", "PRINT; { } fv1"},
        {"PRINT A,", "PRINT, { } fv1"},
        {"PRINT", "PRINT { } lit0=\"\""},
        {"PRINT A;; B", "PRINT; { } fv1 | PRINT { } fv2"},
        {"PRINT \"a;b\"; \"(,)\"", "PRINT; { } lit0=\"a;b\" | PRINT { } lit1=\"(,)\""},
        {"PRINT LEFT$(A$, 1); B", "PRINT; { } LEFT$( sv0 ic0=1 ) | PRINT { } fv1"},
        {"WRITE A, B", "WRITE, { } fv1 | WRITE { } fv2"},
        {"PRINT #1, A; B", "# { } ic0=1 | PRINT#; { } fv1 | PRINT# { } fv2"},
        {"PRINT #1,", "# { } ic0=1 | PRINT# { } lit0=\"\""},
        {"LPRINT A: PRINT B", "LPRINT | PRINT { } fv1 | LPRINTEND | PRINT { } fv2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
}

// The format is its own entry, then an item with a separator behind it becomes USING, whether that
// is a semicolon or a comma. USINGEND marks a last item without one, so a trailing comma, as in X,
// leaves the list without USINGEND.
TEST_F(outputtest, PrintUsingFormatThenOneStatementPerItem) {
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"PRINT USING \"##.#\"; X; Y", "USING { } lit0=\"##.#\" | USING, { } fv1 | USINGEND { } fv2"},
        {"PRINT USING \"#,##\"; X,", "USING { } lit0=\"#,##\" | USING, { } fv1"},
        {"PRINT USING F$", "USING { } sv0"},
        {"PRINT #2, USING \"##\"; X", "# { } ic0=2 | USING# { } lit0=\"##\" | USINGEND { } fv1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
    // The semicolon comes where the format expression should be.
    EXPECT_EQ(diagnosticof("PRINT USING ; X"), 214);
}

// The prompt is compiled as a PRINT; of a literal. A semicolon after the prompt adds "? ", so
// "Name" becomes "Name? "; a comma leaves it as written, and no prompt at all gives "? " alone.
// INPUT, stands for an item with another behind it, and also for the last item when a semicolon
// follows INPUT itself. Input from a file has no prompt and uses INPUT# for both items.
TEST_F(outputtest, InputPromptsAndItems) {
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"INPUT \"Name\"; N$", "PRINT; { } lit0=\"Name? \" | INPUT { } sv0"},
        {"INPUT \"Name\", N$", "PRINT; { } lit0=\"Name\" | INPUT { } sv0"},
        {"INPUT A, B", "PRINT; { } lit0=\"? \" | INPUT, { } fv1 | INPUT { } fv2"},
        {"INPUT; A", "PRINT; { } lit0=\"? \" | INPUT, { } fv1"},
        {"INPUT; \"P\"; A, B", "PRINT; { } lit0=\"P? \" | INPUT, { } fv1 | INPUT, { } fv2"},
        {"LINE INPUT \"L: \", L$", "PRINT; { } lit0=\"L: \" | LINEINPUT { } sv0"},
        {"INPUT #2, A, B$", "# { } ic0=2 | INPUT# { } fv1 | INPUT# { } sv0"},
        {"LINE INPUT #2, L$", "# { } ic0=2 | LINEINPUT# { } sv0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
    EXPECT_EQ(diagnosticof("INPUT \"x\" A"), 238);
    // Still the state of the source just above: the bad separator is found before the prompt's
    // PRINT; is written.
    EXPECT_EQ(cs.output.runpoint, 0u);
    EXPECT_EQ(diagnosticof("INPUT \"x\";"), 238);
}

// Numbers run separately for floats, strings and arrays, so A, B$ and C(1) become fv1, sv0 and
// fa0. The PRINT on the same line refers to A by the number READ gave it.
TEST_F(outputtest, ReadListBecomesOneReadPerVariable) {
    EXPECT_EQ(listing("READ A, B$, C(1): PRINT A"),
              "READ { } fv1 | READ { } sv0 | READ { } fa0( ic0=1 ) | PRINT { } fv1");
    EXPECT_EQ(diagnosticof("READ"), 252);
}

TEST_F(outputtest, DataStatementsAreChained) {
    compilelines("DATA 1, \"a b\"  \nDATA x\n");
    const uint8_t* b = cs.output.runtime.data();
    // 223, the text without the blanks after DATA or at its end, 0, the link.
    const std::string first = "1, \"a b\"";
    ASSERT_EQ(b[0], 223);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 1), first.size()), first);
    // One opcode byte, eight characters of text and the 0 put the link at offset 10. The link
    // takes four bytes, so the second DATA starts at 14.
    size_t link = 1 + first.size() + 1;
    EXPECT_EQ(b[link - 1], 0);
    size_t second = link + 4;
    // A link holds the offset of the next DATA's opcode, and 0 in the last one ends the chain.
    EXPECT_EQ(common::getlabelref(b + link), second);
    EXPECT_EQ(b[second], 223);
    EXPECT_EQ(b[second + 1], 'X'); // upper-cased outside quotes
    EXPECT_EQ(b[second + 2], 0);
    EXPECT_EQ(common::getlabelref(b + second + 3), 0);
    // Unlike the links, this points past the opcode, at the first byte of the text.
    EXPECT_EQ(cs.output.firstdatapointer, 1u);
    // The second statement is seven bytes: opcode, X, 0 and the four-byte link, which ends the
    // code at 21.
    EXPECT_EQ(cs.output.runpoint, second + 7);
}

// The numbers after DIM are the kind of array, its number and its count of dimensions: 4 0 2 is
// float array 0 with two. Arrays of different types share one numbering, so B$ is 1. The bounds
// follow as expression blocks.
TEST_F(outputtest, DimWritesEachArrayWithItsBounds) {
    EXPECT_EQ(listing("DIM A(10, 20), B$(5)"), "DIM 4 0 2 { } ic0=10 { } ic1=20 | DIM 5 1 1 { } ic2=5");
    // Read from the state the listing above left behind; the next listing() call clears it.
    EXPECT_EQ(cs.names.adimensions[0], 2);
    EXPECT_EQ(cs.names.adimensions[1], 1);
    EXPECT_EQ(listing("DIM C%(N + 1)"), "DIM 7 0 1 { (+ f0 fv1 ic0=1) } ft0");
    // An unclosed list, no list, an empty list, an empty bound and a missing name share one
    // number.
    for (const char* bad : {"DIM A(10", "DIM A", "DIM A()", "DIM A(1,)", "DIM (3)"})
        EXPECT_EQ(diagnosticof(bad), 250) << bad;
}

TEST_F(outputtest, CommonDeclaresAndCounts) {
    compilelines("COMMON A, B(), C$, D%, E(1, 2)\nPRINT X\n");
    // ERR is not counted: A is the one shared float although its own number is 1. Arrays are
    // counted together in endcomarray, here B and E.
    EXPECT_EQ(cs.names.endcomfloat, 1);
    EXPECT_EQ(cs.names.endcomarray, 2);
    EXPECT_EQ(cs.names.endcomstring, 1);
    EXPECT_EQ(cs.names.endcomint, 1);
    int number = -1;
    ASSERT_TRUE(lookupname2(cs.names, "A", 3, number));
    EXPECT_EQ(number, 1); // after ERR
    // Array names are stored with a leading parenthesis, which keeps E( apart from a plain
    // variable E. B took number 0, so E has 1.
    ASSERT_TRUE(lookupname2(cs.names, "(E", 4, number));
    EXPECT_EQ(number, 1);
    ASSERT_TRUE(lookupname2(cs.names, "X", 3, number));
    EXPECT_EQ(number, 2);              // after the shared ones
    EXPECT_EQ(cs.output.runpoint, 6u); // only the PRINT wrote bytes
    // A name already declared is not counted again.
    reset();
    compilelines("COMMON A, A\n");
    EXPECT_EQ(cs.names.endcomfloat, 1);
}

// LOCATE with two operands gets a third block holding the constant 1, while a third operand in the
// source, such as 0, is kept.
TEST_F(outputtest, ChainColorLocateSeterrlevel) {
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"CHAIN \"NEXT.EXE\"", "CHAIN { } lit0=\"NEXT.EXE\""},
        {"CHAIN F$+\".EXE\"", "CHAIN { (+ f0 sv0 lit0=\".EXE\") } st0"},
        {"CHAIN F$ + \".EXE\"", "CHAIN { } sv0"}, // the name ends at a blank
        {"COLOR 14, 1", "COLOR { } ic0=14 { } ic1=1"},
        {"LOCATE 5, 10", "LOCATE { } ic0=5 { } ic1=10 { } ic2=1"},
        {"LOCATE R, C, 0", "LOCATE { } fv1 { } fv2 { } ic0=0"},
        {"SETERRLEVEL 5", "SETERRLEVEL { } ic0=5"},
        {"CLS: BEEP", "CLS | BEEP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
}

// The window's controls: each operand an expression block; CBUTTON's kind
// literal becomes the constant 1, 2 or 3 by its first non-blank letter.
TEST_F(outputtest, ButtonMenuAndScrollStatements) {
    // Equal constants are not merged: the 1s and 0s of the push button each get a new ic number.
    // MAINMENU is filled up to six titles with empty literals, so two titles are followed by four
    // of them.
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"CBUTTON \"OK\", 13, 0,\"  r\", 0, 10, 2, 6, 1, 7, 7",
         "CBUTTON { } lit0=\"OK\" { } ic0=13 { } ic1=0 { } ic2=2 { } ic3=0 { } ic4=10 { } ic5=2 { } ic6=6 "
         "{ } ic7=1 { } ic8=7 { } ic9=7"},
        {"CBUTTON L$,K,0,\"Inv\",0,C,R,W,H,F,B", "CBUTTON { } sv0 { } fv1 { } ic0=0 { } ic1=3 { } ic2=0 { } "
                                                 "fv2 { } fv3 { } fv4 { } fv5 { } fv6 { } fv7"},
        {"CBUTTON \"X\",1,0,\"push\",0,1,1,1,1,0,0, 99, 98",
         "CBUTTON { } lit0=\"X\" { } ic0=1 { } ic1=0 { } ic2=1 { } ic3=0 { } ic4=1 { } ic5=1 { } ic6=1 { } "
         "ic7=1 { } ic8=0 { } ic9=0"}, // text after the eleventh operand is ignored
        {"DBUTTON 13", "DBUTTON { } ic0=13"},
        {"RADIOON K + 1", "RADIOON { (+ f0 fv1 ic0=1) } ft0"},
        {"RADIOOFF(K)", "RADIOOFF { } fv1"},
        {"MENUITEMGRAY 67", "MENUITEMGRAY { } ic0=67"},
        {"MENUITEMON 67", "MENUITEMON { } ic0=67"},
        {"SCROLLAREA 1, 2, 80, 24", "SCROLLAREA { } ic0=1 { } ic1=2 { } ic2=80 { } ic3=24"},
        {"MAINMENU \"&File\", \"&Edit\"", "MAINMENU { } lit0=\"&File\" { } lit1=\"&Edit\" { } lit2=\"\" { } "
                                          "lit3=\"\" { } lit4=\"\" { } lit5=\"\""},
        {"ADDSUBMENU 1, \"\", 0", "ADDSUBMENU { } ic0=1 { } lit0=\"\" { } ic1=0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
}

// CBUTTON wants eleven operands with the kind's quote directly behind the comma; blanks are
// accepted inside that quote but not before it. SCROLLAREA wants four operands, ADDSUBMENU three.
TEST_F(outputtest, ButtonMenuAndScrollErrors) {
    struct {
        const char* source;
        int number;
    } cases[] = {
        {"CBUTTON \"OK\",13,0,\"push\",0,10,2,6,1,7", 257},    // ten operands
        {"CBUTTON \"OK\",13,0, \"push\",0,10,2,6,1,7,7", 257}, // a blank before the kind's quote
        {"CBUTTON \"OK\",13,0,push,0,10,2,6,1,7,7", 257},      // no literal
        {"CBUTTON \"OK\",13,,\"push\",0,10,2,6,1,7,7", 257},   // an empty operand
        {"CBUTTON", 257},
        {"DBUTTON", 252},
        {"RADIOON", 252},
        {"RADIOOFF ,1", 252},
        {"MENUITEMGRAY", 252},
        {"MENUITEMON", 252},
        {"SCROLLAREA 1, 1, 80", 258},
        {"SCROLLAREA 1, , 80, 25", 258},
        {"ADDSUBMENU 1, \"Open\"", 260},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diagnosticof(c.source), c.number) << c.source;
        // diagnosticof() starts from an empty state, so a runpoint of 0 means no opcode or operand
        // went out before the error was found.
        EXPECT_EQ(cs.output.runpoint, 0u) << c.source; // nothing half-written
    }
}

// COLOR and LOCATE need both of their first two operands, so a gap on either side of the comma is
// refused with the statement's own number.
TEST_F(outputtest, MissingOperandsAreErrors) {
    struct {
        const char* source;
        int number;
    } cases[] = {
        {"CHAIN", 252},    {"COLOR 4", 237},    {"COLOR , 4", 237}, {"COLOR 4,", 237},    {"LOCATE 5", 211},
        {"LOCATE ,", 211}, {"LOCATE , 5", 211}, {"LOCATE 5,", 211}, {"SETERRLEVEL", 246},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diagnosticof(c.source), c.number) << c.source;
        EXPECT_EQ(cs.output.runpoint, 0u) << c.source; // nothing half-written
    }
}

// The file statements.
TEST_F(outputtest, OpenWritesNameNumberLengthAndMode) {
    // The blocks are name, file number and record length, followed by the mode: 1 random, 2 input,
    // 3 output, 4 binary, 5 append. Without FOR the mode is random. A random file takes its length
    // from LEN, or 128 without it; the other modes are given 1, so APPEND with LEN = 64 still
    // lists ic1=1.
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"OPEN \"F\" FOR INPUT AS #1", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=1 2 0 0"},
        {"OPEN \"F\" AS #2 LEN = 64", "OPEN { } lit0=\"F\" { } ic0=2 { } ic1=64 1 0 0"},
        {"OPEN \"F\" FOR RANDOM AS 2", "OPEN { } lit0=\"F\" { } ic0=2 { } ic1=128 1 0 0"},
        {"OPEN \"F\" FOR APPEND AS #3 LEN = 64", "OPEN { } lit0=\"F\" { } ic0=3 { } ic1=1 5 0 0"},
        {"OPEN \"F\" FOR OUTPUT AS #1", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=1 3 0 0"},
        {"OPEN \"F\" FOR BINARY AS #1", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=1 4 0 0"},
        // The length however the blanks fall, also behind a comma.
        {"OPEN \"F\" AS #1 LEN=64", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=64 1 0 0"},
        {"OPEN \"F\" AS #1 LEN =64", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=64 1 0 0"},
        {"OPEN \"F\" AS #1 LEN= 64", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=64 1 0 0"},
        {"OPEN \"F\" AS #1, LEN = 64", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=64 1 0 0"},
        {"OPEN \"F\" FOR INPUT AS#1", "OPEN { } lit0=\"F\" { } ic0=1 { } ic1=1 2 0 0"},
        // Operands with blanks compile whole.
        {"OPEN N$ + \".DAT\" AS #K + 1 LEN = R * 2",
         "OPEN { (+ f0 sv0 lit0=\".DAT\") } st0 { (+ f0 fv1 ic0=1) } ft0 { (* f0 fv2 ic1=2) } ft0 1 0 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
    // 215 is a name with nothing after it, 216 a missing AS or file number, 217 an unknown mode,
    // and 259 a LEN without its equals sign or value.
    struct {
        const char* source;
        int error;
    } errors[] = {
        {"OPEN \"F\"", 215},
        {"OPEN \"F\", INPUT, #1", 216},
        {"OPEN \"F\" FOR INPUT #1", 216},
        {"OPEN \"F\" FOR INPUT AS", 216},
        {"OPEN \"F\" FOR READING AS #1", 217},
        {"OPEN \"F\" AS #1 LEN =", 259},
        {"OPEN \"F\" AS #1 LEN 64", 259},
    };
    for (const auto& e : errors)
        EXPECT_EQ(diagnosticof(e.source), e.error) << e.source;
}

// CLOSE without a number compiles the constant 0, and a list becomes one CLOSE per file. GET #1
// has a single block, but GET #1, has a second one with record 0. In FIELD the file number comes
// first as #, the first field is FIELD and the next FIELD+.
TEST_F(outputtest, CloseGetPutFieldAndTheFileSystemStatements) {
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"CLOSE", "CLOSE { } ic0=0"},
        {"CLOSE #1", "CLOSE { } ic0=1"},
        {"CLOSE #1, #2", "CLOSE { } ic0=1 | CLOSE { } ic1=2"},
        {"GET #1", "GET { } ic0=1"},
        {"GET #1, 5", "GET { } ic0=1 { } ic1=5"},
        {"GET #1,", "GET { } ic0=1 { } ic1=0"},
        {"GET 1, 5, A$", "GET { } ic0=1 { } ic1=5 { } sv0"},
        {"PUT #1, R + 1", "PUT { } ic0=1 { (+ f0 fv1 ic1=1) } ft0"},
        {"PUT #1, 2, A$ + B$", "PUT { } ic0=1 { } ic1=2 { (+ f0 sv0 sv1) } st0"},
        {"FIELD #1, 20 AS N$, 10 AS A$",
         "# { } ic0=1 | FIELD { } ic1=20 { } sv0 | FIELD+ { } ic2=10 { } sv1"},
        {"MKDIR \"D\"", "MKDIR { } lit0=\"D\""},
        {"RMDIR D$", "RMDIR { } sv0"},
        {"KILL \"OLD\" + \".TXT\"", "KILL { (+ f0 lit0=\"OLD\" lit1=\".TXT\") } st0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
    // CLOSE insists on the # that GET can do without, and takes no expression with blanks. In GET
    // and PUT a comma after the record number must be followed by an operand, though one directly
    // after GET's file number may end the statement. A FIELD width written as 2 * 10 is refused
    // too.
    struct {
        const char* source;
        int error;
    } errors[] = {
        {"CLOSE 1", 219},
        {"CLOSE #", 219},
        {"CLOSE #1 2", 219},
        {"CLOSE #N + 1", 219},
        {"GET #1, 5,", 248},
        {"GET #1, X(1, 2)", 248},
        {"PUT #1, 5,", 249},
        {"PUT", 249},
        {"FIELD", 252},
        {"FIELD #1, 20 N$", 255},
        {"FIELD #1, 2 * 10 AS A$", 255},
        {"FIELD #1, 20 AS", 255},
        {"KILL", 252},
        {"MKDIR", 252},
    };
    for (const auto& e : errors)
        EXPECT_EQ(diagnosticof(e.source), e.error) << e.source;
}

// The # before the port is optional. Commas inside the quoted settings do not split the operands,
// so ",,,2" stays one literal, and the settings may also be a string expression.
TEST_F(outputtest, Setcom) {
    struct {
        const char* source;
        const char* listing;
    } cases[] = {
        {"SETCOM 1, \"9600,N,8,1\"", "SETCOM { } ic0=1 { } lit0=\"9600,N,8,1\""},
        {"SETCOM #2,\",,,2\"", "SETCOM { } ic0=2 { } lit0=\",,,2\""},
        {"SETCOM N, S$ + \",N\"", "SETCOM { } fv1 { (+ f0 sv0 lit0=\",N\") } st0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(c.source), c.listing) << c.source;
    // Both operands are required; leaving out either one, or both, gives the same number.
    for (const char* source : {"SETCOM", "SETCOM 1", "SETCOM 1,", "SETCOM ,\"9600\""})
        EXPECT_EQ(diagnosticof(source), 256) << source;
}

} // namespace
} // namespace compiler
