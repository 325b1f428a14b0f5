// Compiler diagnostics and the memory budget. Every error or warning lists
// the source line being compiled and then its message, and counts against
// a limit of 40 listed lines (20 for an error), beyond which the compile
// stops. setmemory sizes every table before a compile starts.
#include <algorithm>
#include <cstring>

#include "common/codepage.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

constexpr const char* errorprefix = " ** Compiler Error **  ";

struct messagelayout {
    int number;
    const char* text;
};

constexpr messagelayout errortexts[] = {
    {errif, "IF statement not correct"},
    {errstringconstants, "Out of memory for string constants"},
    {errarraydefined, "Array already defined"},
    {errarraynotdim, "Array not dimensioned"},
    {errfor, "FOR statement not correct"},
    {errnofor, "No FOR"},
    {errillegalinput, "Illegal Input"},
    {errlocate, "LOCATE statement not correct"},
    {errnoexecutable, "Executable file not made"},
    {errusing, "PRINT USING statement not correct"},
    {erropen, "OPEN statement not correct"},
    {erropenas, "'AS' part of OPEN statement not correct"},
    {erropenmode, " Bad OPEN MODE"},
    {errforlimit, "For limit exceeded"},
    {errclose, "CLOSE statement not correct"},
    {errnoruntime, "Out of memory for runtime"},
    {errruntimefull, "Out of memory for runtime"},
    {errconstants, "Out of constant space"},
    {errliteralspace, "Out of string literal space"},
    {errstringspace, "Out of string space"},
    {errnamespace, "Out of sv space"},
    {errsvindex, "Out of sv space"},
    {errssvindex, "Out of temporary string space"},
    {errlabelspace, "Out of label space"},
    {errsvdata, "Out of svdata space"},
    {errnumberspace, "Out of numeric constant space"},
    {errintspace, "Out of integer space"},
    {errfloatspace, "Out of float precision space"},
    {errheap, "Heap big problem"},
    {errwindowsize, "Invalid Windowsize problem"},
    {errcolor, "Invalid COLOR statement"},
    {errinput, "Invalid INPUT statement"},
    {errunrecognizable, "Unrecognizable Statement"},
    {errlinetoolong, "Input line too long"},
    {errseterrlevel, "Invalid SETERRLEVEL statement"},
    {errmissingnext, "Missing NEXT"},
    {errget, "Invalid GET statement"},
    {errput, "Invalid PUT statement"},
    {errdim, "Invalid DIM statement"},
    {errnostub, "File tw11.stb not found"},
    {errsyntax, "Syntax error"},
    {errintconstants, "Not enough space for integer constants"},
    {errwrite, "Invalid WRITE statement"},
    {errfield, "Invalid FIELD statement"},
    {errsetcom, "Invalid SETCOM statement"},
    {errcbutton, "Invalid CBUTTON statement"},
    {errscrollarea, "Invalid SCROLLAREA statement"},
    {errlenspec, "Invalid LEN specifier"},
    {erraddsubmenu, "Invalid ADDSUBMENU command"},
    {errtypes, "Incompatible types"},
    {errwend, "WEND without WHILE"},
    {errwhile, "WHILE without WEND"},
    {errdeffn, "DEF FN function not correct"},
    {erron, "ON statement not correct"},
    {errafterend, "END must be the last line of the program"},
    {errnoend, "The program does not end with END"},
    {erroption, "OPTION BASE statement not correct"},
    {errnolet, "Assignment without LET"},
    {errnextvariable, "NEXT variable does not match its FOR"},
    {errlinenumber, "Line number missing, not 1 to 9999, or not above the line before"},
    {errstandardline, "Line longer than 72 characters, in lower case, or with a quote inside a string"},
    {errstandardname, "Name not allowed in a classic program"},
    {errstandard, "Not allowed in a classic program"},
    {errfreememory, "Out of free memory"},
};

constexpr messagelayout warningtexts[] = {
    {warnlabeltwice, "  **Warning: Label defined more than once"},
    {warnunrecognized, "  **Warning: Statement not recognized and ignored"},
    {warnincludeaccess, "  **Warning: Cannot access include file"},
    {warnincludedepth, "  **Warning: Too many includes"},
    {warnnotcompiled, "  **Warning: %s statement not supported yet and ignored"},
    {warnnotfunction, "  **Warning: %s is not a function of the dialect and taken as an array"},
    {warnconstantrange, "  **Warning: Numeric constant too large, the largest number is used"},
    {warnnocp437, "  **Warning: Character %s has no code page 437 form, kept as ?"},
    {warncontrolchar, "  **Warning: Control character %s"},
    {warnopenquote, "  **Warning: String without its closing quote in %s"},
    // Errors of the dialect that it raises as warnings, with what was wrong.
    {errwindowsize, "  **Warning: REM WINDOWS SIZE needs four values, and is ignored"},
    {errinput, "  **Warning: Invalid INPUT statement (%s), and it is ignored"},
};

constexpr int maxerrorlines = 20;   // an error listed beyond this stops the compile
constexpr int maxmessagelines = 40; // so does a warning beyond this

std::string trimmed(const char* s) {
    std::string t = s;
    size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = t.find_last_not_of(' ');
    return t.substr(a, b - a + 1);
}

// A listed line shows a control byte of the source as its picture, so the
// listing cannot work the terminal it is printed on.
void addline(compilestate& cs, const std::string& text) {
    std::string line = common::showncontrols(text);
    cs.diag.resultlist.push_back(line);
    if (cs.hooks.resultline) cs.hooks.resultline(cs.hooks.user, line);
}

void record(compilestate& cs, bool iserror, int n, const sourcepos& pos, const std::string& text) {
    diagnosticlayout d;
    d.iserror = iserror;
    d.number = n;
    d.pos = pos;
    d.sourceline = cs.source.einputline;
    d.text = text;
    cs.diag.diagnostics.push_back(std::move(d));
}

} // namespace

const char* errortext(int n) {
    for (const auto& m : errortexts)
        if (m.number == n) return m.text;
    return nullptr;
}

const char* warningtext(int n) {
    for (const auto& m : warningtexts)
        if (m.number == n) return m.text;
    return nullptr;
}

void wwprintf(compilestate& cs, const std::string& text) { addline(cs, errorprefix + text); }

void xxprintf(compilestate& cs, const std::string& text) { addline(cs, text); }

void error(compilestate& cs, int n, const std::string& detail) {
    ++cs.diag.errors;
    xxprintf(cs, cs.source.einputline);
    ++cs.diag.errorlinesprinted;
    const char* t = errortext(n);
    char numbered[32];
    snprintf(numbered, sizeof numbered, " #%d", n);
    std::string text = t ? t : numbered;
    // A program of the standard keeps the standard's words alone.
    if (!detail.empty() && !cs.standard) text += ": " + detail;
    wwprintf(cs, text);
    record(cs, true, n, cs.source.currentpos, trimmed(text.c_str()));
    ++cs.diag.errorlinesprinted;
    if (cs.diag.errorlinesprinted > maxerrorlines) {
        cs.diag.killflag = 1;
        if (cs.hooks.beep) cs.hooks.beep(cs.hooks.user);
    }
}

void warning(compilestate& cs, int n, const std::string& subject) {
    // A classic program drops no statement: one not understood is an error.
    if (cs.classic && n == warnunrecognized) {
        error(cs, errunrecognizable);
        return;
    }
    ++cs.diag.warnings;
    xxprintf(cs, cs.source.einputline);
    ++cs.diag.errorlinesprinted;
    std::string t = warningtext(n) ? warningtext(n) : "";
    // A text with "%s" names its subject there.
    if (size_t at = t.find("%s"); at != std::string::npos) t.replace(at, 2, subject);
    // A number with no warning text of its own says what its error says.
    if (t.empty() && errortext(n)) t = "  **Warning: " + trimmed(errortext(n));
    char numbered[40];
    snprintf(numbered, sizeof numbered, "  Warning error #%d", n);
    xxprintf(cs, !t.empty() ? t : numbered);
    std::string text = trimmed(!t.empty() ? t.c_str() : numbered);
    constexpr const char* w = "**Warning: ";
    if (text.compare(0, strlen(w), w) == 0) text.erase(0, strlen(w));
    record(cs, false, n, cs.source.currentpos, text);
    ++cs.diag.errorlinesprinted;
    if (cs.diag.errorlinesprinted > maxmessagelines) cs.diag.killflag = 1;
}

void note(compilestate& cs, const std::string& text) {
    xxprintf(cs, cs.source.einputline);
    xxprintf(cs, "  Note: " + text);
    record(cs, false, 0, cs.source.currentpos, text);
    cs.diag.diagnostics.back().isnote = true;
}

void serror(compilestate& cs, int n, const std::string& name) {
    ++cs.diag.errors;
    wwprintf(cs, cs.source.einputline);
    const char* ending = n == errlabelnotfound ? "  Label not found" : "  FATAL ERROR";
    wwprintf(cs, "***   " + name + ending);
    record(cs, true, n, cs.source.currentpos,
           n == errlabelnotfound ? "Label not found: " + name : name + "  FATAL ERROR");
}

void fatalerror(compilestate& cs, int n) {
    error(cs, n);
    cs.diag.fatal = n;
    cs.diag.killflag = 1;
}

// --- memory budget

namespace {

constexpr size_t maxtable = 65535; // every size is limited to this before use

// One try at a table of `bytes` bytes: the system gives blocks up to
// memoryavailable bytes.
bool tryalloc(compilestate& cs, std::vector<uint8_t>& v, size_t bytes) {
    if (bytes > maxtable) bytes = maxtable;
    if (bytes > cs.memoryavailable) return false;
    v.assign(bytes, 0);
    return true;
}

void release(compilestate&, std::vector<uint8_t>& v) {
    v.clear();
    v.shrink_to_fit();
}

// Tries `size`, then ever smaller sizes (size - step), giving up once the
// size falls below `minimum`. bytesper turns a size into bytes. Returns the
// size obtained, or 0.
template <typename Wrap>
unsigned fit(compilestate& cs, std::vector<uint8_t>& v, unsigned size, unsigned step, unsigned minimum,
             size_t bytesper, Wrap wrap) {
    for (;;) {
        if (tryalloc(cs, v, size_t(size) * bytesper)) return size;
        size = wrap(size - step);
        if (int(size) < int(minimum) || size < minimum) return 0;
    }
}

unsigned plain(unsigned v) { return v; }

} // namespace

int setmemory(compilestate& cs) {
    auto fail = [&](int n) {
        error(cs, n);
        cs.diag.killflag = n;
        return n;
    };
    constexpr unsigned base = 32000; // what the memory query of this system always answers

    // The bytecode buffer is kept between compiles; its contents start empty.
    if (cs.output.runtime.empty()) {
        // The step is counted as an unsigned 16-bit value, as the design has it.
        unsigned got =
            fit(cs, cs.output.runtime, base, 20000, 5000, 1, [](unsigned v) { return v & 0xFFFF; });
        if (got == 0) return fail(errnoruntime);
        cs.output.runpointmax = unsigned(cs.output.runtime.size());
    } else {
        std::fill(cs.output.runtime.begin(), cs.output.runtime.end(), 0);
    }

    // The run time's string heap, string index and work space are sized by
    // the run time itself; the compiler only checks that the memory for them
    // can be had, as the budget always has, and keeps nothing.
    {
        std::vector<uint8_t> probe;
        if (fit(cs, probe, base, 200, 500, 2, plain) == 0) return fail(errsvdata);
    }

    // The label table is allocated again for every compile.
    release(cs, cs.labels.labels);
    {
        unsigned got = fit(cs, cs.labels.labels, base, 200, 500, 2, plain);
        if (got == 0) return fail(errlabelspace);
        cs.labels.maxlabels = got;
    }

    if (cs.output.maxrunintcpoint == 0) {
        std::vector<uint8_t> probe; // sizes the pool; the pool itself holds 16-bit values
        unsigned got = fit(cs, probe, 8000, 50, 100, 2, plain);
        if (got == 0) return fail(errnumberspace);
        cs.output.maxrunintcpoint = int(got);
        cs.output.runtimeintc.assign(got, 0);
    }
    std::fill(cs.output.runtimeintc.begin(), cs.output.runtimeintc.end(), int16_t(0));
    if (cs.output.maxrunfloatcpoint == 0) {
        std::vector<uint8_t> probe;
        unsigned got = fit(cs, probe, 4000, 50, 100, 8, plain);
        if (got == 0) return fail(errnumberspace);
        cs.output.maxrunfloatcpoint = int(got);
        cs.output.runtimefloatc.assign(got, 0.0f);
    }
    std::fill(cs.output.runtimefloatc.begin(), cs.output.runtimefloatc.end(), 0.0f);

    // The literal buffers are freed and allocated again.
    release(cs, cs.output.sliteralbuf);
    release(cs, cs.output.sliteralpbuf);
    {
        unsigned got = fit(cs, cs.output.sliteralbuf, base * 40 / 100, 1000, 2000, 1, plain);
        if (got == 0) return fail(errliteralspace);
        cs.output.sliteralbufmax = got;
        got = fit(cs, cs.output.sliteralpbuf, base * 10 / 100, 1000, 2000, 1, plain);
        if (got == 0) return fail(errliteralspace);
        cs.output.sliteralpbufmax = got;
    }

    {
        std::vector<uint8_t> probe;
        if (fit(cs, probe, base / 100, 1000, 2000, 1, plain) == 0) return fail(errstringspace);
    }

    if (cs.names.variablenames.empty()) {
        unsigned got = fit(cs, cs.names.variablenames, base, 1000, 1000, 2, plain);
        if (got == 0) return fail(errnamespace);
        cs.names.maxname = got;
    } else {
        std::fill(cs.names.variablenames.begin(), cs.names.variablenames.end(), 0);
    }

    {
        std::vector<uint8_t> probe;
        if (fit(cs, probe, base * 15 / 100 / 8, 1, 10, 8, plain) == 0) return fail(errsvindex);
        probe.clear();
        if (fit(cs, probe, 600, 1, 10, 8, plain) == 0) return fail(errssvindex);
    }
    return 0;
}

} // namespace compiler
