// Compiler diagnostics and the memory budget. Every error or warning lists
// the source line being compiled and then its message, and counts against
// a limit of 40 listed lines (20 for an error), beyond which the compile
// stops. setmemory sizes every table before a compile starts.
#include <algorithm>
#include <cstring>

#include "compiler/core/compiler.h"

namespace compiler {

namespace {

constexpr const char* errorprefix = " ** Compiler Error **  ";

struct messagelayout {
    int number;
    const char* text;
};

constexpr messagelayout errortexts[] = {
    {201, "IF statement not correct"},
    {202, "Out of memory for string constants"},
    {204, "Array already defined"},
    {206, "Array not dimensioned"},
    {207, "FOR statement not correct"},
    {208, "No FOR"},
    {210, "Illegal Input"},
    {211, "LOCATE statement not correct"},
    {213, "Executable file not made"},
    {214, "PRINT USING statement not correct"},
    {215, "OPEN statement not correct"},
    {216, "'AS' part of OPEN statement not correct"},
    {217, " Bad OPEN MODE"},
    {218, "For limit exceeded"},
    {219, "CLOSE statement not correct"},
    {220, "Out of memory for runtime"},
    {221, "Out of memory for runtime"},
    {222, "Out of constant space"},
    {223, "Out of string literal space"},
    {224, "Out of string space"},
    {225, "Out of sv space"},
    {226, "Out of sv space"},
    {228, "Out of label space"},
    {229, "Out of svdata space"},
    {230, "Out of numeric constant space"},
    {231, "Out of integer space"},
    {232, "Out of float precision space"},
    {233, "Heap big problem"},
    {234, "Invalid Windowsize problem"},
    {237, "Invalid COLOR statement"},
    {238, "Invalid INPUT statement"},
    {239, "Unrecognizable Statement"},
    {240, "Input line too long"},
    {246, "Invalid SETERRLEVEL statement"},
    {247, "Missing NEXT"},
    {248, "Invalid GET statement"},
    {249, "Invalid PUT statement"},
    {250, "Invalid DIM statement"},
    {251, "File TW10.EXE not found"},
    {252, "Syntax error"},
    {253, "Not enough space for integer constants"},
    {254, "Invalid WRITE statement"},
    {255, "Invalid FIELD statement"},
    {256, "Invalid SETCOM statement"},
    {257, "Invalid CBUTTON statement"},
    {258, "Invalid SCROLLAREA statement"},
    {259, "Invalid LEN specifier"},
    {260, "Invalid ADDSUBMENU command"},
    {261, "Incompatible types"},
    {524, "Out of free memory"},
};

constexpr messagelayout warningtexts[] = {
    {1, "  **Warning: Label defined more than once"},
    {3, "  **Warning: Statement not recognized and ignored"},
    {4, "  **Warning: Cannot access include file"},
    {5, "  **Warning: Too many includes"},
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

void addline(compilestate& cs, const std::string& line) {
    cs.resultlist.push_back(line);
    if (cs.hooks.resultline) cs.hooks.resultline(cs.hooks.user, line);
}

void record(compilestate& cs, bool iserror, int n, const sourcepos& pos, const std::string& text) {
    diagnosticlayout d;
    d.iserror = iserror;
    d.number = n;
    d.pos = pos;
    d.sourceline = cs.einputline;
    d.text = text;
    cs.diagnostics.push_back(std::move(d));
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

void error(compilestate& cs, int n) {
    ++cs.errors;
    xxprintf(cs, cs.einputline);
    ++cs.errorlinesprinted;
    const char* t = errortext(n);
    char numbered[32];
    snprintf(numbered, sizeof numbered, " #%d", n);
    wwprintf(cs, t ? t : numbered);
    record(cs, true, n, cs.currentpos, t ? trimmed(t) : trimmed(numbered));
    ++cs.errorlinesprinted;
    if (cs.errorlinesprinted > maxerrorlines) {
        cs.killflag = 1;
        if (cs.hooks.beep) cs.hooks.beep(cs.hooks.user);
    }
}

void twerror(compilestate& cs, int n) { error(cs, n); }

void warning(compilestate& cs, int n) {
    ++cs.warnings;
    xxprintf(cs, cs.einputline);
    ++cs.errorlinesprinted;
    const char* t = warningtext(n);
    char numbered[40];
    snprintf(numbered, sizeof numbered, "  Warning error #%d", n);
    xxprintf(cs, t ? t : numbered);
    std::string text;
    if (t) {
        text = trimmed(t);
        constexpr const char* w = "**Warning: ";
        if (text.compare(0, strlen(w), w) == 0) text.erase(0, strlen(w));
    } else {
        // The numbered form says nothing; the error table often does.
        text = errortext(n) ? trimmed(errortext(n)) : trimmed(numbered);
    }
    record(cs, false, n, cs.currentpos, text);
    ++cs.errorlinesprinted;
    if (cs.errorlinesprinted > maxmessagelines) cs.killflag = 1;
}

void serror(compilestate& cs, int n, const std::string& name) {
    ++cs.errors;
    wwprintf(cs, cs.einputline);
    const char* ending = n == 212 ? "  Label not found" : "  FATAL ERROR";
    wwprintf(cs, "***   " + name + ending);
    // Point editors at the statement that refers to the label.
    sourcepos pos = cs.currentpos;
    if (int k = findlabel(cs, name); k > 0 && labelreference(cs, k).line > 0) pos = labelreference(cs, k);
    record(cs, true, n, pos, n == 212 ? "Label not found: " + name : name + "  FATAL ERROR");
}

void fatalerror(compilestate& cs, int n) {
    error(cs, n);
    cs.fatal = n;
    cs.killflag = 1;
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
        cs.killflag = n;
        return n;
    };
    constexpr unsigned base = 32000; // what the memory query of this system always answers

    // The bytecode buffer is kept between compiles; its contents start empty.
    if (cs.runtime.empty()) {
        // The step is counted as an unsigned 16-bit value, as the design has it.
        unsigned got = fit(cs, cs.runtime, base, 20000, 5000, 1, [](unsigned v) { return v & 0xFFFF; });
        if (got == 0) return fail(220);
        cs.runpointmax = unsigned(cs.runtime.size());
    } else {
        std::fill(cs.runtime.begin(), cs.runtime.end(), 0);
    }

    if (cs.svdata.empty()) {
        std::vector<uint8_t>& v = cs.svdata;
        unsigned got = fit(cs, v, base, 200, 500, 2, plain);
        if (got == 0) return fail(229);
        cs.svdatamax = got;
    }

    // The label table is allocated again for every compile.
    release(cs, cs.labels);
    {
        unsigned got = fit(cs, cs.labels, base, 200, 500, 2, plain);
        if (got == 0) return fail(228);
        cs.maxlabels = got;
    }
    cs.labelrefpos.clear();

    if (cs.maxrunintcpoint == 0) {
        std::vector<uint8_t> probe; // sizes the pool; the pool itself holds 16-bit values
        unsigned got = fit(cs, probe, 8000, 50, 100, 2, plain);
        if (got == 0) return fail(230);
        cs.maxrunintcpoint = int(got);
        cs.runtimeintc.assign(got, 0);
    }
    std::fill(cs.runtimeintc.begin(), cs.runtimeintc.end(), int16_t(0));
    if (cs.maxrunfloatcpoint == 0) {
        std::vector<uint8_t> probe;
        unsigned got = fit(cs, probe, 4000, 50, 100, 8, plain);
        if (got == 0) return fail(230);
        cs.maxrunfloatcpoint = int(got);
        cs.runtimefloatc.assign(got, 0.0f);
    }
    std::fill(cs.runtimefloatc.begin(), cs.runtimefloatc.end(), 0.0f);

    // The literal buffers are freed and allocated again.
    release(cs, cs.sliteralbuf);
    release(cs, cs.sliteralpbuf);
    {
        unsigned got = fit(cs, cs.sliteralbuf, base * 40 / 100, 1000, 2000, 1, plain);
        if (got == 0) return fail(223);
        cs.sliteralbufmax = got;
        got = fit(cs, cs.sliteralpbuf, base * 10 / 100, 1000, 2000, 1, plain);
        if (got == 0) return fail(223);
        cs.sliteralpbufmax = got;
    }

    if (cs.freespace.empty()) {
        unsigned got = fit(cs, cs.freespace, base / 100, 1000, 2000, 1, plain);
        if (got == 0) return fail(224);
    }

    if (cs.variablenames.empty()) {
        unsigned got = fit(cs, cs.variablenames, base, 1000, 1000, 2, plain);
        if (got == 0) return fail(225);
        cs.maxname = got;
    } else {
        std::fill(cs.variablenames.begin(), cs.variablenames.end(), 0);
    }

    release(cs, cs.svindex);
    release(cs, cs.ssvindex);
    {
        unsigned got = fit(cs, cs.svindex, base * 15 / 100 / 8, 1, 10, 8, plain);
        if (got == 0) return fail(226);
        cs.svindexmax = got;
        got = fit(cs, cs.ssvindex, 600, 1, 10, 8, plain);
        if (got == 0) return fail(227);
        cs.ssvindexmax = got;
    }
    return 0;
}

} // namespace compiler
