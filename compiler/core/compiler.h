// The compiler core: one compilestate holds every table of a compile, in
// parts (source, names, labels, nesting, output, diagnostics), and the
// routines below work on it; a routine that needs one part only takes that
// part. Sections are headed by the file that defines them, so this header
// reads as the compiler's table of contents.
//
// Text buffers are std::string. `statement` always ends with a newline;
// token bytes (200 and above) and operator codes (216..220) live in it as
// chars, so read bytes with chr(), which gives 0 outside the text.
// A condition that ends the compiler sets `diag.fatal` to its number and
// `diag.killflag`; the statement loop stops, and main returns the number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/image.h"
#include "common/operands.h"
#include "common/statementmap.h"

namespace compiler {

constexpr int maxline = 512;    // a physical line is read in pieces of at most 511 characters
constexpr int maxincludes = 10; // include stack: the source file and 9 nested include files
// The largest source or include file read: far above any program an image
// of 64 KB of code can hold, and small enough to read whole.
constexpr long long maxsourcebytes = 16LL << 20;
constexpr int maxlevels = 50;    // entries of iflabelbase, elselevel and forlabels
constexpr int maxiflevel = 49;   // block IFs nest to depth 49 (entry 0 is never used)
constexpr int maxfor = 50;       // FOR loops nest to depth 50
constexpr int maxoperators = 13; // last index of the operator table
constexpr size_t windownamemax = 30;
constexpr size_t maxnamelength = 127;

// The compiler's diagnostic numbers, one list for every file. An error and
// a warning may share a number (234, 238): warning() then lists the
// numbered warning text.
enum compileerror : int {
    warnlabeltwice = 1,       // label defined more than once
    warnunrecognized = 3,     // statement not recognized and ignored
    warnincludeaccess = 4,    // cannot access include file
    warnincludedepth = 5,     // too many includes
    warnnotcompiled = 6,      // a statement of the dialect this build does not compile yet
    warnnotfunction = 7,      // --strict: an extension's function name, taken as an array
    warnconstantrange = 8,    // a numeric constant beyond the range of a single: the largest is used
    warnnocp437 = 9,          // a character of a UTF-8 source that code page 437 lacks, kept as "?"
    warncontrolchar = 10,     // a control character in a line (inside a string literal too)
    warnopenquote = 11,       // a string literal without its closing quote
    errif = 201,              // IF statement not correct
    errstringconstants = 202, // out of memory for string constants
    errarraydefined = 204,    // array already defined
    errarraynotdim = 206,     // array not dimensioned
    errfor = 207,             // FOR statement not correct
    errnofor = 208,           // NEXT without FOR
    errillegalinput = 210,    // illegal input
    errlocate = 211,          // LOCATE statement not correct
    errlabelnotfound = 212,   // link pass: label not found
    errnoexecutable = 213,    // executable file not made
    errusing = 214,           // PRINT USING statement not correct
    erropen = 215,            // OPEN statement not correct
    erropenas = 216,          // AS part of OPEN not correct
    erropenmode = 217,        // bad OPEN mode
    errforlimit = 218,        // FOR nesting beyond maxfor
    errclose = 219,           // CLOSE statement not correct
    errnoruntime = 220,       // no memory for the bytecode buffer
    errruntimefull = 221,     // the bytecode buffer is full
    errconstants = 222,       // a constant pool is full
    errliteralspace = 223,    // no memory for the literal buffers
    errstringspace = 224,     // no memory for the string space budget
    errnamespace = 225,       // the name table is full, or cannot be had
    errsvindex = 226,         // no memory for the string index budget
    errssvindex = 227,        // no memory for the temporary string index budget
    errlabelspace = 228,      // the label table is full, or cannot be had
    errsvdata = 229,          // no memory for the string data budget
    errnumberspace = 230,     // no memory for a constant pool
    errintspace = 231,        // out of integer space
    errfloatspace = 232,      // out of float precision space
    errheap = 233,            // heap too big
    errwindowsize = 234,      // REM WINDOWS SIZE values missing
    errcolor = 237,           // invalid COLOR statement
    errinput = 238,           // INPUT statement not correct (raised as a warning)
    errunrecognizable = 239,  // malformed expression
    errlinetoolong = 240,     // a statement starts beyond offset 500 of its line
    errseterrlevel = 246,     // invalid SETERRLEVEL statement
    errmissingnext = 247,     // FOR without NEXT (found by the link pass)
    errget = 248,             // invalid GET statement
    errput = 249,             // invalid PUT statement
    errdim = 250,             // invalid DIM statement
    errnostub = 251,          // the stub file tw11.stb is missing
    errsyntax = 252,          // syntax error
    errintconstants = 253,    // no space for integer constants
    errwrite = 254,           // invalid WRITE statement
    errfield = 255,           // invalid FIELD statement
    errsetcom = 256,          // invalid SETCOM statement
    errcbutton = 257,         // invalid CBUTTON statement
    errscrollarea = 258,      // invalid SCROLLAREA statement
    errlenspec = 259,         // invalid LEN specifier of OPEN
    erraddsubmenu = 260,      // invalid ADDSUBMENU statement
    errtypes = 261,           // incompatible types in an assignment
    errwend = 270,            // WEND without WHILE
    errwhile = 271,           // WHILE without WEND (found at the end of the source)
    errdeffn = 272,           // DEF FN statement not correct, or a call that does not fit it
    erron = 273,              // ON ... GOTO / GOSUB statement not correct
    errafterend = 274,        // standard: a line after END
    errnoend = 275,           // standard: the program does not end with END
    erroption = 276,          // standard: OPTION BASE not correct, repeated, or after an array
    errnolet = 277,           // standard: an assignment without LET
    errnextvariable = 278,    // standard: NEXT names another variable than its FOR
    errlinenumber = 279,      // standard: a line without a line number of 1 to 4 digits, or out of order
    errstandardline = 280, // standard: a line longer than 72 characters, lower case, or a quote in a string
    errstandardname = 281, // standard: a name that is not a letter and a digit (or FN and a letter)
    errstandard = 282,     // standard: an expression, DIM, DATA or DEF the standard does not allow
    errfreememory = 524,   // out of free memory
    errbadopcode = 999,    // link pass: an opcode the walker does not know
};

// Where a line came from: file name as opened and physical line number in it.
struct sourcepos {
    std::string file;
    int line = 0;
};

// A single-line function of DEF FNname[(params)] = body: each call is
// compiled as the body, with every parameter replaced by its argument.
struct userfunction {
    std::string name; // FNA, FNNAME$, ...
    std::vector<std::string> params;
    std::string body;
};
constexpr int maxwhile = 50; // WHILE loops nest to depth 50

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
    bool utf8 = false; // the whole file is valid UTF-8 beyond ASCII: its characters become code page 437
};

// One listed diagnostic, kept for the editor-friendly output form.
struct diagnosticlayout {
    bool iserror = true;
    bool isnote = false; // a note: neither error nor warning, and not counted
    int number = 0;
    sourcepos pos;          // file and line of the statement being compiled
    std::string sourceline; // einputline at the time
    std::string text;       // the message text alone (no prefix, no blanks around)
};

// Plain callbacks through which the core reaches its shell. All optional.
struct compilehooks {
    void* user = nullptr;
    void (*resultline)(void* user, const std::string& line) = nullptr; // a line added to the result list
    void (*progress)(void* user, int filelinenumber) = nullptr;        // "Line # %i": the line just read
    int (*messagecheck)(void* user) = nullptr;                         // nonzero: the user closed the window
    void (*beep)(void* user) = nullptr;
};

// The source side of a compile: the include stack, the line being read and
// the statement cut from it, with the offsets the statement compilers read.
struct sourcestate {
    std::string inputline;     // the current physical line; empty: read the next one
    int inputposition = 0;     // where the next statement of inputline starts
    int realinputposition = 0; // inputposition before the current statement was cut
    std::string statement;     // the statement being compiled, ends with "\n"
    int filestatus = 1;        // 1 while lines are delivered, 0 at the end of the source
    int filelinenumber = 1;    // next physical line over all files, from 1
    int fnumberlevel = 0;      // include depth, 0..9
    std::array<includelayout, maxincludes> fnumber;
    std::string einputline;    // current line exactly as read, without its newline
    sourcepos currentpos;      // where einputline came from (diagnostics)
    int lsetflag = 0;          // 1: the statement is LSET, compiled as an assignment with 252
    int cprinterflag = 0;      // 1: LPRINT turned the printer echo on; 249 follows the statement
    int mainthing = 0;         // statement type: token byte or '='; inline compilers: the opcode
    int mainthingp = 0;        // its offset in statement
    int firstp = 0, lastp = 0; // keyword span in statement (lastp: the character ending it)
    // Standard programs: the line number of the line before, and whether END came.
    int lastlinenumber = 0;
    bool sawend = false;
    // Classic programs: the suffix DEFINT ('%') or DEFSTR ('$') gave the
    // names of each initial letter, 0 for none.
    std::array<char, 26> lettertypes{};
};

// The program's names: variables, COMMON counts, arrays and DEF FN functions.
struct namestate {
    std::vector<uint8_t> variablenames; // records: length, type, name, 0; a zero length ends
    unsigned maxname = 0;               // capacity of variablenames in 2-byte units
    // COMMON names of each kind.
    int endcomint = 0, endcomfloat = 0, endcomarray = 0, endcomstring = 0;
    std::array<int, common::maxarrays> adimensions{}; // dimension count per array number
    std::vector<userfunction> userfunctions;          // DEF FN, in the order defined
    int statementvar = 0;                             // next temporary of the expression block
    // Standard programs: the first use of each array used without DIM (type
    // byte and subscript count, 0: not used so), OPTION BASE (-1: none yet)
    // and whether an array was seen.
    std::array<std::pair<int, int>, common::maxarrays> arrayuse{};
    int optionbase = -1;
    bool arrayseen = false;
};

// The label table.
struct labelstate {
    std::vector<uint8_t> labels; // records: length, 0/FFFF, offset, name, 0; a zero length ends
    unsigned maxlabels = 0;
};

// The open blocks: block IF, FOR and WHILE stacks and their label counters.
struct nestingstate {
    // Block IF depth, IF number counter, FOR depth and FOR number counter;
    // per depth the IF number, its branch counter and the FOR number, from
    // which the generated labels are named (labels.cpp).
    int endiflevel = 0, masteriflabel = 0, forlevel = 0, forcounter = 0;
    std::array<int, maxlevels> iflabelbase{}, elselevel{}, forlabels{};
    std::array<std::string, maxlevels> ifline; // source line of the IF open at each depth
    // Nesting checks: per IF depth the FOR depth when it opened and whether
    // its ELSE came; per FOR depth the IF depth when it opened. A FOR and a
    // block IF must close in the reverse order they opened.
    std::array<int, maxlevels> ifforlevel{}, foriflevel{};
    std::array<bool, maxlevels> elseseen{};
    std::array<sourcepos, maxlevels> ifpos;
    // WHILE depth and counter; per depth the loop's number, source line and place.
    int whilelevel = 0, whilecounter = 0;
    std::array<int, maxwhile> whilelabels{};
    std::array<std::string, maxwhile> whileline;
    std::array<sourcepos, maxwhile> whilepos;
    std::array<std::string, maxlevels> forvariables; // standard programs: the variable of each FOR
};

// What goes into the image: the bytecode, the constant pools, the literals,
// the DATA chain, the window fields and the statement map.
struct outputstate {
    std::vector<uint8_t> runtime;     // the bytecode being built
    unsigned runpoint = 0;            // next free offset in runtime
    unsigned runpointmax = 0;         // capacity of runtime (set by setmemory)
    bool runtimefull = false;         // error 221 was raised: leave the compile at once
    std::vector<int16_t> runtimeintc; // integer constant pool: next free entry, capacity
    int runintcpoint = 0, maxrunintcpoint = 0;
    std::vector<float> runtimefloatc;              // float constant pool: next free entry, capacity
    int runfloatcpoint = 1, maxrunfloatcpoint = 0; // entry 0 is reserved
    std::vector<uint8_t> sliteralbuf;              // literal characters back to back
    uint32_t sliteralbufp = 0, sliteralbufmax = 0;
    std::vector<uint8_t> sliteralpbuf; // 6-byte literal directory entries
    uint32_t sliteralpbufp = 0, sliteralpbufmax = 0;
    // The DATA chain, and the fields of REM WINDOWS SIZE and NAME.
    unsigned firstdatapointer = 0, datapointer = 0, lastdatapointer = 0;
    int leftcol = 1, toprow = 1, rightcol = 80, bottomrow = 25;
    std::string windowname;            // caption, at most 30 characters
    common::statementmap statementmap; // where each line's statements start in the bytecode
    // Standard programs: the jump over which the arrays used without DIM are
    // made was written, and the DIM statements made before the first statement.
    bool standardstarted = false;
    std::vector<uint8_t> standarddims;
    bool executablemade = false; // the executable was written without errors
};

// What the compile reports: the counts, the result list and the listed
// diagnostics, and the flags that end the compile.
struct diagstate {
    int killflag = 0;                    // nonzero ends the compile at the next statement
    int fatal = 0;                       // error number that ends the compiler process, 0 if none
    int errors = 0;                      // errors listed in this compile
    int warnings = 0;                    // warnings listed in this compile
    int errorlinesprinted = 0;           // result lines of diagnostics so far (limits 20 and 40)
    std::vector<std::string> resultlist; // lines listed during the compile, in order
    std::vector<diagnosticlayout> diagnostics;
};

// One compile: its parts, the options it was asked for and the shell's hooks.
struct compilestate {
    compilehooks hooks;
    sourcestate source;
    namestate names;
    labelstate labels;
    nestingstate nesting;
    outputstate output;
    diagstate diag;

    int debuglevel = 0;                // 2: write the debug listing
    bool strictoption = false;         // --strict: the dialect alone, no extensions
    bool standardoption = false;       // --standard: a program of the Minimal BASIC standard
    bool classicoption = false;        // --classic: a program as the old books' listings are written
    bool strict = false;               // this compile: --strict or REM $STRICT
    bool standard = false;             // this compile: --standard or REM $STANDARD as the first line
    bool classic = false;              // this compile: --classic or REM $CLASSIC as the first line
    fileptr debugnumber;               // the debug listing (source stem + .tmp)
    std::string sourcefile;            // path of the source as opened
    std::string ofile;                 // path of the executable; empty: derived from sourcefile
    bool writemap = true;              // write the statement map beside the executable
    size_t memoryavailable = SIZE_MAX; // largest block the system gives; tests lower it
};

// The byte at offset i of a text, 0 outside it.
inline uint8_t chr(const std::string& s, int i) {
    return (i >= 0 && size_t(i) < s.size()) ? uint8_t(s[size_t(i)]) : 0;
}

// --- text helpers shared by the preprocessor and the statement compilers

// Offset of the first non-blank character from i on.
inline int skipblanks(const std::string& s, int i) {
    while (chr(s, i) == ' ')
        ++i;
    return i;
}
// Offset of the statement's newline, or its length when it has none.
inline int endofstatement(const std::string& s) {
    size_t n = s.find('\n');
    return n == std::string::npos ? int(s.size()) : int(n);
}
// True when the text holds nothing but blanks and newlines.
inline bool isblanktext(const std::string& s) { return s.find_first_not_of(" \n") == std::string::npos; }

// Follows a text character by character: inside or outside a string
// literal, and how deep in parentheses (a ")" never takes it below 0).
struct textscan {
    bool instring = false;
    int depth = 0;
    // Takes c into account; true when c stands outside quotes and parentheses.
    bool step(uint8_t c) {
        if (c == '"') instring = !instring;
        if (!instring && c == '(') ++depth;
        if (!instring && c == ')' && depth > 0) --depth;
        return !instring && depth == 0;
    }
};
// The offset of the first character from `from` on (and before `to`) that
// is one of `stops` and stands outside quotes and parentheses; where the
// scan ended (the newline, the end of the text or `to`) when there is none.
inline int findoutside(const std::string& s, int from, const char* stops, int to = 1 << 30) {
    textscan t;
    int i = from;
    for (; i < to; ++i) {
        uint8_t c = chr(s, i);
        if (c == 0 || c == '\n') break;
        if (t.step(c) && std::char_traits<char>::find(stops, std::char_traits<char>::length(stops), char(c)))
            break;
    }
    return i;
}

// A statement compiler. Driver-dispatched ones read cs.source.statement,
// cs.source.mainthing and cs.source.mainthingp; those called by the preprocessor read
// cs.source.firstp, cs.source.lastp and cs.source.realinputposition, and shared ones find their
// opcode in cs.source.mainthing.
using statementcompiler = void (*)(compilestate& cs);

// ---------------------------------------------------------------- diagnostics.cpp
// Lists the current source line and error n, and counts it; past 20
// listed lines the compile stops (killflag). A detail says in the user's
// words what is wrong, after the number's text and a colon (not in a
// classic program).
void error(compilestate& cs, int n, const std::string& detail = "");
// Lists a warning; a warning text with "%s" shows `subject` there (the
// keyword of a statement this build does not compile).
void warning(compilestate& cs, int n, const std::string& subject = "");
// Lists the current source line and a note about it. A note is not counted,
// never stops the compile and changes nothing that is compiled.
void note(compilestate& cs, const std::string& text);
// The link pass's error about label `name`: 212 "Label not found", or
// any other n listed as a fatal error.
void serror(compilestate& cs, int n, const std::string& name);
void wwprintf(compilestate& cs, const std::string& text); // adds a result line: the error prefix and text
void xxprintf(compilestate& cs, const std::string& text); // adds a result line: the text unchanged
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
// Empties the constant pools, the DATA chain and the IF and FOR state.
void setupcommon(compilestate& cs);
// Opens cs.sourcefile as include level 0 (and the debug listing); 1 when it cannot be opened.
[[nodiscard]] int opensfile(compilestate& cs, std::string& refused);
// After the link pass: writes the executable when there were no errors.
void compiledone(compilestate& cs);
// Appends the bytes; past runpointmax nothing is written and error 221 ends the compile.
void emitbyte(compilestate& cs, int b);
void emitword(compilestate& cs, int w);               // high byte first
void emitref(compilestate& cs, int type, int number); // operand reference: type, then number
void numberinrun(compilestate& cs, int number);       // label reference 0, 0, number
// The path with the extension of its last component removed.
std::string pathstem(const std::string& path);
// Summary lines of the result list (after "Compile begins..."), in order.
std::vector<std::string> summarylines(const compilestate& cs);
// CLS, BEEP, RETURN, STOP: the token is the opcode.
void dotoken(compilestate& cs);

// ---------------------------------------------------------------- statements.cpp
// How the preprocessor treats a recognised keyword.
enum statementform : uint8_t {
    tokenform,  // the keyword is replaced by the opcode as its token; the driver calls the compiler
    inlineform, // the compiler is called at once with the opcode in mainthing; the statement is emptied
};
struct statementlayout;
// The preprocessor's own handling of a keyword, for the statements whose
// token depends on what follows the keyword or whose text is rewritten
// first. Reads cs.source.firstp and cs.source.lastp; false when the word is not this
// statement after all (LINE without INPUT, END followed by neither IF nor
// the statement's end), which the preprocessor then treats as no keyword.
using keywordrule = bool (*)(compilestate& cs, const statementlayout& row);
// One statement of the dialect.
struct statementlayout {
    const char* keyword; // upper case; nullptr: a further form, reached through another row's rule
    uint8_t opcode;      // its token or the opcode handed to the compiler; 0: none
    statementform form;
    statementcompiler compile; // nullptr: in the dialect, but not compiled by this build (a warning names it)
    keywordrule rule = nullptr; // nullptr: the form alone says what happens
    // The keyword makes a statement by itself: written alone before a colon
    // it is this statement, not the definition of a label of that name.
    bool alone = false;
};
// The row of the keyword that is the word at firstp of that length; nullptr when none.
const statementlayout* findstatement(const std::string& s, int firstp, int length);
// Every row, in the order the keywords are compared.
std::span<const statementlayout> statementtable();
// True for the bytes the statement-type scan stops at: tokens and "=".
bool isstatementtype(uint8_t c);
// Compiles the statement whose type getstatementtype found.
void dispatchstatement(compilestate& cs);

// --------------------------------------------------------------- classic.cpp
// Rewrites one upper-case line of a classic program into the dialect's
// spelling: keywords set off by blanks, ? as PRINT, adjacent PRINT items
// joined by semicolons, a condition without a comparison tested against 0.
// DEFINT, DEFSTR, DEFSNG and DEFDBL are taken here, into lettertypes.
void crunchclassicline(std::string& line, std::array<char, 26>& lettertypes);

// ---------------------------------------------------------------- source.cpp
int legalvariable(int c); // character class 0..3
// Reads the next physical line into inputline; sets filestatus 0 at the end.
void getstatementa(compilestate& cs);
// Opens a source or include file for reading; null when it cannot be
// opened, and then `refused` says why when it exists but is not one the
// compiler reads (a folder, a device, a FIFO, a file over maxsourcebytes).
FILE* opensource(const std::string& path, std::string& refused);
// Makes f the source file at include level `level`, named `name`.
void openlevel(compilestate& cs, int level, FILE* f, const std::string& name);
// REM $INCLUDE: 'name' in a comment of `line`; i is just after the "$".
void metacheck(compilestate& cs, const std::string& line, int i);
// REM WINDOWS SIZE l, t, r, b and REM WINDOWS NAME "caption"; lastp is
// just after the word WINDOWS.
void setwindows(compilestate& cs, const std::string& line, int lastp);
// Cuts the next colon-separated statement of inputline into cs.source.statement
// (only when that is empty); error 240 ends the compiler beyond offset 500.
void inputtoraw(compilestate& cs);
// A statement compiler that turns its statement into other statements
// hands their text back to the driver, which compiles it as the next
// statements of the line (positions, diagnostics and labels as for any
// statement). The text after the statement being compiled, to the end of
// the physical line; empty when the statement was the line's last.
std::string restofline(const sourcestate& src);
// Puts text in front of the rest of the line, so it is compiled next.
void insertstatements(sourcestate& src, const std::string& text);
// Makes text all that is left of the line, from its offset 0.
void replaceline(sourcestate& src, const std::string& text);
// Upper case outside quotes, tabs to blanks, AND, OR, <=, >= and <> to their operator codes.
void makeupper(std::string& statement);
// Removes the character at offset ii (never the newline).
void crunch(std::string& statement, int ii);
// 0 when the `length` characters at namep are the whole keyword (either case), else 1.
int compare(const std::string& s, int namep, const char* keyword, int length);
// Blanks offsets mfirstp..mlastp and puts the token byte at mfirstp.
void substitute(std::string& statement, int mfirstp, int mlastp, int token);
// Prepares the next statement for the driver: what is left in cs.source.statement
// holds its token (or "="); statements compiled on the spot leave it empty.
void preprocess(compilestate& cs);
// Sets mainthing to the first token byte or "=" of cs.source.statement (0 when it
// has none) and mainthingp to its offset.
void getstatementtype(sourcestate& src);
// Keyword rules of the statement table (see keywordrule).
bool keywordrem(compilestate& cs, const statementlayout& row);       // drops the rest of the line
bool keywordlset(compilestate& cs, const statementlayout& row);      // LSET target = value
bool keywordlprint(compilestate& cs, const statementlayout& row);    // printer echo, then as PRINT
bool keywordprint(compilestate& cs, const statementlayout& row);     // PRINT [#n,] [USING]
bool keywordwrite(compilestate& cs, const statementlayout& row);     // WRITE [#n,] items
bool keywordinput(compilestate& cs, const statementlayout& row);     // INPUT [;] / INPUT #n,
bool keywordlineinput(compilestate& cs, const statementlayout& row); // LINE INPUT [#n,]
bool keywordread(compilestate& cs, const statementlayout& row);      // READ list: one variable each
bool keywordnext(compilestate& cs, const statementlayout& row);      // NEXT closes the open FOR
bool keywordif(compilestate& cs, const statementlayout& row);        // single-line IF rewrite
bool keywordend(compilestate& cs, const statementlayout& row);       // END IF, or END alone
// The extensions: compiled at once unless --strict, or unless the word is
// a variable being assigned to.
bool keywordextension(compilestate& cs, const statementlayout& row);

// ---------------------------------------------------------------- names.cpp
// The operand type of an operand text (a common::operandtype, 253 for a
// built-in function); a leading "(" names an array.
int gettype(compilestate& cs, const std::string& name);
// Looks a name of that type up; true and its number when found.
bool lookupname2(const namestate& nm, const std::string& name, int type, int& number);
// Adds a name record; error 225 ends the compile when the table is full.
void putname2(compilestate& cs, const std::string& name, int type);
// Looks up and declares on first use; -1 when the name table is full.
int findname(compilestate& cs, const std::string& name, int type);
int findnumtype1(const namestate& nm, int type); // how many names of that type
// Constant insertion; each returns the pool index (literal number), -1 on failure.
int putfloatconst(compilestate& cs, const std::string& text);
int putintconst(compilestate& cs, const std::string& text);
int putsliteral(compilestate& cs, const std::string& text); // text starts at the opening quote
// Built-in function recognition: code, or 0 when the text names no function.
int lookforfunc(const std::string& name);
// CINT, HEX$ and OCT$, functions of classic programs alone; 0 for another name.
int lookforclassicfunc(const std::string& name);
// The same for an operand text of this program: an extension is no
// function under --strict, where the program dimensioned an array of its
// name, or where its name stands without an argument list.
int lookforfunc(compilestate& cs, const std::string& name);
// Whether a call of the function may be written with n arguments (its own
// count or that of its alternative form; never for a function whose
// arguments are dropped).
bool acceptsarguments(int code, int n);

// ---------------------------------------------------------------- labels.cpp
// Reference: the label's number and current offset (0 when new, -1 when
// known but undefined); 0 when the table is full (fatal 228).
int getlabel1(compilestate& cs, const std::string& name, int& address);
void putlabel1(compilestate& cs, const std::string& name, int code); // define at runpoint
int getlabela(const labelstate& lab, int number);                    // 0xFFFF: undefined
std::string getlabelname1(const labelstate& lab, int number);
int findlabel(const labelstate& lab, const std::string& name);      // number, 0 when unknown
std::string generateiflabel(int ifnumber);                          // |....
std::string generateelselabel(int ifnumber, int branch);            // *........
std::string generatelabel(char prefix, int number, char subnumber); // ^....3
// Block IF state. openif reports 201 beyond depth 49 and inif reports 201
// when no block IF is open, or when a FOR opened inside the branch is still
// open (the loop and the IF would cross); each returns false after
// reporting. Call them before writing anything for the statement.
[[nodiscard]] bool openif(compilestate& cs);
[[nodiscard]] bool inif(compilestate& cs);
// ELSE and ELSEIF: as inif, and 201 when the IF already had its ELSE.
[[nodiscard]] bool inifbeforeelse(compilestate& cs);
// NEXT, after forlevel was decreased: false after error 207 when a block IF
// opened inside the loop is still open.
[[nodiscard]] bool forclosesinorder(compilestate& cs);
int referencebranchlabel(compilestate& cs); // next branch of the level; advances the counter
int referenceendlabel(compilestate& cs);    // end label of the level
void definebranchlabel(compilestate& cs);   // branch elselevel - 1 of the level, here
void defineendlabel(compilestate& cs);      // end label of the level, here
void nextbranch(nestingstate& nest);        // advances the branch counter (ELSE)
void closeif(nestingstate& nest);           // endiflevel - 1
// FOR state: forlabels[forlevel] = forcounter, the exit label referenced,
// forlevel and forcounter increased. Returns the exit label's number, or 0
// after error 218 (nesting beyond 50); call it before writing the 239.
int openfor(compilestate& cs);
std::string forexitlabel(const nestingstate& nest); // exit label of forlabels[forlevel]

// ---------------------------------------------------------------- expr.cpp
// The next comma-ended (tflag 1: also blank-ended) item after offset p of
// statement, empty when there is none; p is left on its terminator.
std::string pullexpression(int& p, const std::string& statement, int tflag);
// Compiles a text as an expression block; returns the result type,
// blankexpression when the text is blank (nothing is written then).
int compileexpression(compilestate& cs, const std::string& text);
constexpr int blankexpression = 999;

// ---------------------------------------------------------------- control.cpp
void doassign(compilestate& cs);  // [LET] target = value, LSET target = value
void dogoto(compilestate& cs);    // also GOSUB and RESTORE by mainthing
void doifblock(compilestate& cs); // IF c THEN (block form)
void doelseif(compilestate& cs);  // ELSEIF c THEN
void doelse(compilestate& cs);    // ELSE
void doendif(compilestate& cs);   // END IF
void dofor(compilestate& cs);     // FOR v = a TO b [STEP s] (preprocessor)
// NEXT (preprocessor, after forlevel was decreased): 240, and the loop's
// exit label defined after it.
void makenextstuff(compilestate& cs);
std::string nextvariable(compilestate& cs);
void emitclassicnext(compilestate& cs, const std::string& name);
// Extensions of the dialect (not under --strict).
void doon(compilestate& cs);        // ON e GOTO l1, l2, ... / ON e GOSUB ... (preprocessor)
void dowhile(compilestate& cs);     // WHILE condition (preprocessor)
void dowend(compilestate& cs);      // WEND (preprocessor)
void dodef(compilestate& cs);       // DEF FNname[(p1, ...)] = expression (preprocessor)
void dorandomize(compilestate& cs); // RANDOMIZE [seed] (preprocessor)
void doerase(compilestate& cs);     // ERASE arrays (classic programs)
void dooption(compilestate& cs);    // OPTION BASE 0 | 1 (standard programs, preprocessor)
void doinputlist(compilestate& cs); // INPUT v1, v2, ... of a standard program (preprocessor)
// Standard programs: the jump over which the arrays used without DIM are
// made, written before the first statement; and at the end of the source
// the DIM of each such array (bounds 10) and the jump back.
void startstandard(compilestate& cs);
// Checks a physical line of a standard program as read (einputline).
void standardline(compilestate& cs);
// Checks an expression text of a standard program before it is compiled.
void standardexpression(compilestate& cs, const std::string& text);
// A variable or array name of a standard program: a letter and an optional
// digit, for an array one letter, each with an optional $ or %.
bool standardname(const std::string& name, bool array);
void endstandard(compilestate& cs);
constexpr const char* standarddimlabel = "$DIMS";
constexpr const char* standardstartlabel = "$START";
// Replaces every call of a DEF FN function in an expression text by its
// body; false after an error was reported.
bool expanduserfunctions(compilestate& cs, std::string& text);
// Single-line IF: rewrites the rest of the line into block IF statements.
void doif(compilestate& cs);
// END on its own: a jump to the label endlabelname, which the driver
// defines at the final end opcode, so the run ends there with exit code 0.
void doend(compilestate& cs);
constexpr const char* endlabelname = "$END";
// RESTORE alone: the label of the first DATA statement.
constexpr const char* firstdatalabel = "$DATA";
// A line number of a standard program without its leading zeros (0480 is
// line 480); any other label as it is.
std::string standardlabel(const compilestate& cs, const std::string& name);

// ---------------------------------------------------------------- output.cpp
// Console and data statements; each reads cs.source.statement from cs.source.mainthingp
// (the preprocessor's ones from cs.source.firstp and cs.source.lastp).
void doprint(compilestate& cs);       // PRINT, PRINT #, WRITE: 200, 232, 250
void doprintf(compilestate& cs);      // PRINT USING, PRINT # USING: 226, 233
void doinput(compilestate& cs);       // INPUT, INPUT;, INPUT #, LINE INPUT [#]: 210, 237, 238, 211, 243
void readmultiple(compilestate& cs);  // READ list: one variable per statement (preprocessor)
void doread(compilestate& cs);        // READ v
void dodata(compilestate& cs);        // DATA, with the chain of DATA statements
void handledim(compilestate& cs);     // DIM
void docommon(compilestate& cs);      // COMMON (preprocessor): declares and counts, writes nothing
void dochain(compilestate& cs);       // CHAIN (preprocessor)
void setupcolor(compilestate& cs);    // COLOR f, b
void dolocate(compilestate& cs);      // LOCATE r, c [, s]
void doseterrlevel(compilestate& cs); // SETERRLEVEL n

// ---------------------------------------------------------------- files.cpp
// File statements; the driver's ones read cs.source.statement from cs.source.mainthingp,
// the preprocessor's ones from cs.source.lastp.
void doopen(compilestate& cs);    // OPEN name [FOR mode] AS [#]n [LEN = length]
void doclose(compilestate& cs);   // CLOSE [#n [, #n ...]]
void doget(compilestate& cs);     // GET [#]n [, record [, v]]
void doput(compilestate& cs);     // PUT [#]n [, record [, s]]
void dofield(compilestate& cs);   // FIELD [#]n, w AS v, ... (preprocessor)
void filestuff(compilestate& cs); // MKDIR, RMDIR, KILL: opcode in mainthing (preprocessor)
void dosetcom(compilestate& cs);  // SETCOM n, settings (preprocessor)

// ---------------------------------------------------------------- controls.cpp
// The window's controls (preprocessor, from cs.source.lastp; the opcode in
// cs.source.mainthing where one routine serves several statements).
void docbutton(compilestate& cs);    // CBUTTON label, code, x, "kind", x, col, row, width, height, fore, back
void dobutton(compilestate& cs);     // DBUTTON k, RADIOON k, RADIOOFF k: 12, 13, 14
void domenuitem(compilestate& cs);   // MENUITEMGRAY k, MENUITEMON k: 18, 19
void doscrollarea(compilestate& cs); // SCROLLAREA c1, r1, c2, r2
void domainmenu(compilestate& cs);   // MAINMENU t1, ..., t6
void doaddsubmenu(compilestate& cs); // ADDSUBMENU m, text, k

// ---------------------------------------------------------------- link.cpp
// The link pass: patches label numbers into offsets. 0, or 999 for an
// opcode the walker does not know (the compiler ends).
[[nodiscard]] int execute(compilestate& cs);

// ---------------------------------------------------------------- writer.cpp
// Writes the executable, the stub and then the image, to a temporary
// beside cs.ofile, named in temp (see writetemporary). 0 when written, -1
// when it cannot be (errno says why), 251 when the stub file is missing
// (fatal).
[[nodiscard]] int makerun(compilestate& cs, std::string& temp);
// A file written whole beside path under a temporary name, which is
// returned ("" with errno set when it cannot be written: a full disk, a
// folder that cannot be written). committemporary renames it over path, so
// path is either the old file or the whole new one; droptemporary removes
// it. A path that names a device or a FIFO is written directly and is its
// own temporary.
std::string writetemporary(const std::string& path, const std::vector<uint8_t>& data, bool executable);
[[nodiscard]] bool committemporary(const std::string& temp, const std::string& path);
void droptemporary(const std::string& temp, const std::string& path);
// The stub file: ./tw11.stb, beside wtw, in wtw's ../share/wtw, in the
// installed data folder; empty when none exists.
std::string findstubfile();
// The program image made from the compile's tables.
common::programimage makeimage(const compilestate& cs);
// 19,995 + 106 + 10 N + 13 M + L + P + B.
size_t executablesize(const common::programimage& img);

} // namespace compiler
