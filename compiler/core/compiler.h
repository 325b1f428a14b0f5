// The compiler core: one compilestate holds every table of a compile, and
// the routines below work on it. Sections are headed by the file that
// defines them, so this header reads as the compiler's table of contents.
//
// Text buffers are std::string. `statement` always ends with a newline;
// token bytes (200 and above) and operator codes (216..220) live in it as
// chars, so read bytes with chr(), which gives 0 outside the text.
// A condition that ends the compiler sets `fatal` to its number and
// `killflag`; the statement loop stops, and main returns the number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/image.h"
#include "common/operands.h"

namespace compiler {

constexpr int maxline = 512;      // a physical line is read in pieces of at most 511 characters
constexpr int maxincludes = 10;   // include stack: the source file and 9 nested include files
constexpr int maxlevels = 50;     // entries of iflabelbase, elselevel and forlabels
constexpr int maxiflevel = 49;    // block IFs nest to depth 49 (entry 0 is never used)
constexpr int maxfor = 50;        // FOR loops nest to depth 50
constexpr int maxoperators = 13;  // last index of the operator table
constexpr size_t windownamemax = 30;
constexpr size_t maxnamelength = 127;

// Where a line came from: file name as opened and physical line number in it.
struct sourcepos {
    std::string file;
    int line = 0;
};

struct filecloser {
    void operator()(FILE* f) const {
        if (f) fclose(f);
    }
};
using fileptr = std::unique_ptr<FILE, filecloser>;

// One entry of the include stack.
struct includelayout {
    fileptr fp;
    std::string name;
    int line = 0;            // physical lines read from this file so far
    bool atlinestart = true; // the next piece read begins a physical line
};

// One listed diagnostic, kept for the editor-friendly output form.
struct diagnosticlayout {
    bool iserror = true;
    int number = 0;
    sourcepos pos;          // file and line of the statement being compiled
    std::string sourceline; // einputline at the time
    std::string text;       // the message text alone (no prefix, no blanks around)
};

// Plain callbacks through which the core reaches its shell. All optional.
struct compilehooks {
    void* user = nullptr;
    void (*resultline)(void* user, const std::string& line) = nullptr; // a line added to the result list
    void (*progress)(void* user, int filelinenumber) = nullptr;        // "Line # %i"
    int (*messagecheck)(void* user) = nullptr;                         // nonzero: the user closed the window
    void (*beep)(void* user) = nullptr;
};

struct compilestate {
    compilehooks hooks;

    // --- compile driver
    std::vector<uint8_t> runtime; // the bytecode being built
    unsigned runpoint = 0;        // next free offset in runtime
    unsigned runpointmax = 0;     // capacity of runtime (set by setmemory)
    std::string inputline;        // the current physical line; empty: read the next one
    int inputposition = 0;        // where the next statement of inputline starts
    int realinputposition = 0;    // inputposition before the current statement was cut
    std::string statement;        // the statement being compiled, ends with "\n"
    int filestatus = 1;           // 1 while lines are delivered, 0 at the end of the source
    int lsetflag = 0;
    int cprinterflag = 0;
    int killflag = 0;             // nonzero ends the compile at the next statement
    int fatal = 0;                // error number that ends the compiler process, 0 if none
    bool runtimefull = false;     // error 221 was raised: leave the compile at once
    bool executablemade = false;  // the executable was written without errors
    int errors = 0;
    int warnings = 0;
    int errorlinesprinted = 0;
    int filelinenumber = 1;       // next physical line over all files, from 1
    int fnumberlevel = 0;         // include depth, 0..9
    std::array<includelayout, maxincludes> fnumber;
    int leftcol = 1, toprow = 1, rightcol = 80, bottomrow = 25;
    std::string windowname;       // caption, at most 30 characters
    int endcomint = 0, endcomfloat = 0, endcomarray = 0, endcomstring = 0;
    int endiflevel = 0, masteriflabel = 0, forlevel = 0, forcounter = 0;
    std::array<int, maxlevels> iflabelbase{}, elselevel{}, forlabels{};
    std::array<std::string, maxlevels> ifline; // source line of the IF open at each depth
    std::array<sourcepos, maxlevels> ifpos;
    int debuglevel = 0;           // 2: write the debug listing
    fileptr debugnumber;
    std::string sourcefile;       // path of the source as opened
    std::string ofile;            // path of the executable; empty: derived from sourcefile
    int mainthing = 0;            // statement type: token byte or '='; inline compilers: the opcode
    int mainthingp = 0;           // its offset in statement
    int firstp = 0, lastp = 0;    // keyword span in statement (lastp: the character ending it)

    // --- source reader
    std::string einputline;       // current line exactly as read, without its newline
    sourcepos currentpos;         // where einputline came from (diagnostics)

    // --- names and constants
    std::vector<uint8_t> variablenames; // records: length, type, name, 0; a zero length ends
    unsigned maxname = 0;
    std::vector<int16_t> runtimeintc;
    int runintcpoint = 0, maxrunintcpoint = 0;
    std::vector<float> runtimefloatc;
    int runfloatcpoint = 1, maxrunfloatcpoint = 0; // entry 0 is reserved
    std::vector<uint8_t> sliteralbuf;  // literal characters back to back
    uint32_t sliteralbufp = 0, sliteralbufmax = 0;
    std::vector<uint8_t> sliteralpbuf; // 6-byte literal directory entries
    uint32_t sliteralpbufp = 0, sliteralpbufmax = 0;

    // --- labels
    std::vector<uint8_t> labels;  // records: length, 0/FFFF, offset, name, 0; a zero length ends
    unsigned maxlabels = 0;
    std::vector<sourcepos> labelrefpos; // by label number - 1: where it was first mentioned

    // --- expression compiler
    std::string expression;       // blank at 0, text, newline
    int statementvar = 0;         // next temporary of the expression block

    // --- data statements and arrays
    unsigned firstdatapointer = 0, datapointer = 0, lastdatapointer = 0;
    std::array<int, common::maxarrays> adimensions{}; // dimension count per array number

    // --- memory budget (tables of the run-time side, kept for their sizes)
    unsigned svdatamax = 0;
    std::vector<uint8_t> svdata, freespace;
    unsigned svindexmax = 0, ssvindexmax = 0; // entries of 8 bytes
    std::vector<uint8_t> svindex, ssvindex;
    size_t memoryavailable = SIZE_MAX; // largest block the system gives; tests lower it

    // --- result list and diagnostics
    std::vector<std::string> resultlist; // lines listed during the compile, in order
    std::vector<diagnosticlayout> diagnostics;
};

// The byte at offset i of a text, 0 outside it.
inline uint8_t chr(const std::string& s, int i) {
    return (i >= 0 && size_t(i) < s.size()) ? uint8_t(s[size_t(i)]) : 0;
}

// A statement compiler. Driver-dispatched ones read cs.statement,
// cs.mainthing and cs.mainthingp; those called by the preprocessor read
// cs.firstp, cs.lastp and cs.realinputposition, and shared ones find their
// opcode in cs.mainthing.
using statementcompiler = void (*)(compilestate& cs);

// ---------------------------------------------------------------- diagnostics.cpp
void error(compilestate& cs, int n);
void warning(compilestate& cs, int n);
void serror(compilestate& cs, int n, const std::string& name); // link-pass label error
void twerror(compilestate& cs, int n);                        // the same as error
void wwprintf(compilestate& cs, const std::string& text);     // adds the error prefix and text
void xxprintf(compilestate& cs, const std::string& text);     // adds text unchanged
// Ends the compiler process with n after listing it as an error.
void fatalerror(compilestate& cs, int n);
// The message texts: nullptr when n has no text of its own.
const char* errortext(int n);
const char* warningtext(int n);
// Every table of the compile; 0, or the error number when a table cannot be had.
[[nodiscard]] int setmemory(compilestate& cs);

// ---------------------------------------------------------------- driver.cpp
// One complete compile of cs.sourcefile. Returns 0, or the number of a
// condition that ends the compiler process.
[[nodiscard]] int main(compilestate& cs);
void setupcommon(compilestate& cs);
[[nodiscard]] int opensfile(compilestate& cs);
void compiledone(compilestate& cs);
// Appends the bytes; past runpointmax nothing is written and error 221 ends the compile.
void emitbyte(compilestate& cs, int b);
void emitword(compilestate& cs, int w);       // high byte first
void emitref(compilestate& cs, int type, int number);
void numberinrun(compilestate& cs, int number); // label reference 0, 0, number
// The path with the extension of its last component removed.
std::string pathstem(const std::string& path);
// Summary lines of the result list (after "Compile begins..."), in order.
std::vector<std::string> summarylines(const compilestate& cs);
// CLS, BEEP, RETURN, STOP: the token is the opcode.
void dotoken(compilestate& cs);

// ---------------------------------------------------------------- dispatch.cpp
void nostatement(compilestate& cs); // compiles nothing, reports nothing
void dispatchstatement(compilestate& cs);
// Compilers called from the preprocessor when their keyword is recognised.
struct inlinecompilers {
    statementcompiler dofor;
    statementcompiler makenextstuff;  // after forlevel was decreased
    statementcompiler doif;           // single-line IF rewrite; token 202 is already in place
    statementcompiler readmultiple;   // token 225 is already in place
    statementcompiler doscrollarea;
    statementcompiler domainmenu;
    statementcompiler doaddsubmenu;
    statementcompiler domenuitem;     // opcode 18 or 19 in mainthing
    statementcompiler docbutton;
    statementcompiler dobutton;       // opcode 12, 13 or 14 in mainthing
    statementcompiler dosetcom;
    statementcompiler filestuff;      // opcode 246, 247 or 248 in mainthing
    statementcompiler dochain;
    statementcompiler dofield;
    statementcompiler docommon;
};
const inlinecompilers& inlinetable();

// ---------------------------------------------------------------- source.cpp
int legalvariable(int c); // character class 0..3
// Reads the next physical line into inputline; sets filestatus 0 at the end.
void getstatementa(compilestate& cs);
void metacheck(compilestate& cs, const std::string& line, int i);
void setwindows(compilestate& cs, const std::string& line, int lastp);
void inputtoraw(compilestate& cs);
void makeupper(std::string& statement);
void crunch(std::string& statement, int ii);
int compare(const std::string& s, int namep, const char* keyword, int length);
void substitute(std::string& statement, int mfirstp, int mlastp, int token);
void preprocess(compilestate& cs);
void getstatementtype(compilestate& cs);

// ---------------------------------------------------------------- names.cpp
int gettype(compilestate& cs, const std::string& name);
// Looks a name of that type up; true and its number when found.
bool lookupname2(compilestate& cs, const std::string& name, int type, int& number);
void putname2(compilestate& cs, const std::string& name, int type);
// Looks up and declares on first use; -1 when the name table is full.
int findname(compilestate& cs, const std::string& name, int type);
int findnumtype1(const compilestate& cs, int type);
// Constant insertion; each returns the pool index (literal number), -1 on failure.
int putfloatconst(compilestate& cs, const std::string& text);
int putintconst(compilestate& cs, const std::string& text);
int putsliteral(compilestate& cs, const std::string& text); // text starts at the opening quote
// Built-in function recognition: code, or 0 when the text names no function.
int lookforfunc(const std::string& name);
int getnumfuncelements(int code); // argument rule: count, 101 skip, 102/103 variable

// ---------------------------------------------------------------- labels.cpp
// Reference: the label's number and current offset (0 when new, -1 when
// known but undefined); 0 when the table is full (fatal 228).
int getlabel1(compilestate& cs, const std::string& name, int& address);
void putlabel1(compilestate& cs, const std::string& name, int code); // define at runpoint
int getlabela(const compilestate& cs, int number);                   // 0xFFFF: undefined
std::string getlabelname1(const compilestate& cs, int number);
int findlabel(const compilestate& cs, const std::string& name);      // number, 0 when unknown
sourcepos labelreference(const compilestate& cs, int number);        // where first mentioned
std::string generateiflabel(int ifnumber);                           // |....
std::string generateelselabel(int ifnumber, int branch);             // *........
std::string generatelabel(char prefix, int number, char subnumber);  // ^....3
// Block IF state. openif reports 201 beyond depth 49 and inif reports 201
// when no block IF is open; each returns false after reporting. Call them
// before writing anything for the statement.
[[nodiscard]] bool openif(compilestate& cs);
[[nodiscard]] bool inif(compilestate& cs);
int referencebranchlabel(compilestate& cs); // next branch of the level; advances the counter
int referenceendlabel(compilestate& cs);    // end label of the level
void definebranchlabel(compilestate& cs);   // branch elselevel - 1 of the level, here
void defineendlabel(compilestate& cs);      // end label of the level, here
void nextbranch(compilestate& cs);          // advances the branch counter (ELSE)
void closeif(compilestate& cs);             // endiflevel - 1
// FOR state: forlabels[forlevel] = forcounter, the exit label referenced,
// forlevel and forcounter increased. Returns the exit label's number, or 0
// after error 218 (nesting beyond 50); call it before writing the 239.
int openfor(compilestate& cs);
std::string forexitlabel(const compilestate& cs); // exit label of forlabels[forlevel]

// ---------------------------------------------------------------- expr.cpp
// Copies the next comma-ended (tflag 1: also blank-ended) item after
// offset p of statement into expression; p is left on its terminator.
void pullexpression(compilestate& cs, int& p, const std::string& statement, int tflag);
// Compiles cs.expression; returns the result type, 999 when it is blank.
int evaluatestatement(compilestate& cs);

// ---------------------------------------------------------------- control.cpp
void doassign(compilestate& cs);
void dogoto(compilestate& cs); // also GOSUB and RESTORE by mainthing
void doifblock(compilestate& cs);
void doelseif(compilestate& cs);
void doelse(compilestate& cs);
void doendif(compilestate& cs);
void dofor(compilestate& cs);
void makenextstuff(compilestate& cs);
void doif(compilestate& cs);
// END on its own: a jump to the label endlabelname, which the driver
// defines at the final end opcode, so the run ends there with exit code 0.
void doend(compilestate& cs);
constexpr const char* endlabelname = "$END";

// ---------------------------------------------------------------- output.cpp
// Console and data statements; each reads cs.statement from cs.mainthingp
// (the preprocessor's ones from cs.firstp and cs.lastp).
void doprint(compilestate& cs);      // PRINT, PRINT #, WRITE: 200, 232, 250
void doprintf(compilestate& cs);     // PRINT USING, PRINT # USING: 226, 233
void doinput(compilestate& cs);      // INPUT, INPUT;, INPUT #, LINE INPUT #: 210, 237, 238, 243
void readmultiple(compilestate& cs); // READ list: one variable per statement (preprocessor)
void doread(compilestate& cs);       // READ v
void dodata(compilestate& cs);       // DATA, with the chain of DATA statements
void handledim(compilestate& cs);    // DIM
void docommon(compilestate& cs);     // COMMON (preprocessor): declares and counts, writes nothing
void dochain(compilestate& cs);      // CHAIN (preprocessor)
void setupcolor(compilestate& cs);   // COLOR f, b
void dolocate(compilestate& cs);     // LOCATE r, c [, s]
void doseterrlevel(compilestate& cs); // SETERRLEVEL n

// ---------------------------------------------------------------- files.cpp
// File statements; the driver's ones read cs.statement from cs.mainthingp,
// the preprocessor's ones from cs.lastp.
void doopen(compilestate& cs);    // OPEN name [FOR mode] AS [#]n [LEN = length]
void doclose(compilestate& cs);   // CLOSE [#n [, #n ...]]
void doget(compilestate& cs);     // GET [#]n [, record [, v]]
void doput(compilestate& cs);     // PUT [#]n [, record [, s]]
void dofield(compilestate& cs);   // FIELD [#]n, w AS v, ... (preprocessor)
void filestuff(compilestate& cs); // MKDIR, RMDIR, KILL: opcode in mainthing (preprocessor)

// ---------------------------------------------------------------- link.cpp
// The link pass: patches label numbers into offsets. 0, or 999 for an
// opcode the walker does not know (the compiler ends).
[[nodiscard]] int execute(compilestate& cs, int pass);

// ---------------------------------------------------------------- writer.cpp
// Writes cs.ofile: the stub, then the image. 0 when written, -1 when the
// output cannot be created, 251 when the stub file is missing (fatal).
[[nodiscard]] int makerun(compilestate& cs);
// The stub file: ./tw11.stb, beside wtw, in wtw's ../share/wtw, in the
// installed data folder; empty when none exists.
std::string findstubfile();
// The program image made from the compile's tables.
common::programimage makeimage(const compilestate& cs);
// 19,995 + 106 + 10 N + 13 M + L + P + B.
size_t executablesize(const common::programimage& img);

} // namespace compiler
