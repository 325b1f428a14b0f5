// The program seen from the debugger: the names of its variables, taken
// from a compile of its source, and expressions of the dialect compiled
// against those names and run over the program's variables.
#include <unistd.h>

#include <cstdlib>

#include "debugger/dap.h"
#include "runtime/console/console.h"

namespace debugger {

void compilenames(programnames& pn, const std::string& source) {
    pn.cs = std::make_unique<compiler::compilestate>();
    compiler::compilestate& cs = *pn.cs;
    // The executable this compile makes is not wanted; it goes to a scratch
    // file that is removed at once.
    char scratch[] = "/tmp/wtwdbgXXXXXX";
    int fd = mkstemp(scratch);
    if (fd < 0) {
        pn.why = "no scratch file for the compile of " + source;
        pn.cs.reset();
        return;
    }
    close(fd);
    // The compile runs in the source's folder, where it was compiled as a
    // rule (the editors' tasks do so), so that its includes are found.
    char* here = getcwd(nullptr, 0);
    size_t slash = source.rfind('/');
    bool moved = slash != std::string::npos && chdir(source.substr(0, slash + 1).c_str()) == 0;
    cs.sourcefile = moved ? source.substr(slash + 1) : source;
    cs.ofile = scratch;
    cs.writemap = false;
    int r = compiler::main(cs);
    if (moved && here && chdir(here) != 0) pn.why = "cannot go back to the folder the debugger runs in";
    std::free(here);
    unlink(scratch);
    if (r != 0 || cs.diag.errors != 0 || cs.output.runpoint == 0) {
        pn.why = "the source " + source + " does not compile";
        pn.cs.reset();
        return;
    }
    // Records: length word, type word, the name, a zero byte; a zero length
    // ends them. The arrays share one count, the other kinds one each.
    const std::vector<uint8_t>& v = cs.names.variablenames;
    int counts[256] = {};
    for (size_t at = 0; at + 4 <= v.size();) {
        size_t len = common::getword(&v[at]);
        if (len == 0 || at + len > v.size()) break;
        int type = common::getword(&v[at + 2]);
        int kind = common::isarraykind(uint8_t(type)) ? common::otfloatarray : type & 255;
        std::string name(reinterpret_cast<const char*>(&v[at + 4]));
        pn.variables.push_back({name, type, counts[kind]++});
        at += len;
    }
    pn.known = true;
}

std::string variablename(const programnames& pn, int type, int number) {
    bool array = common::isarraykind(uint8_t(type));
    for (const namedvariable& n : pn.variables)
        if (n.number == number && (n.type == type || (array && common::isarraykind(uint8_t(n.type)))))
            return n.name;
    const char* suffix = type == common::otstringvar || type == common::otstringarray ? "$"
                         : type == common::otintvar || type == common::otintarray  ? "%"
                                                                                    : "";
    return (array ? "array" : "var") + std::to_string(number) + suffix;
}

std::string quotedtext(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        q += c;
        if (c == '"') q += c;
    }
    return q + "\"";
}

bool evaluateexpression(runtime::runstate& rt, programnames& pn, const std::string& text, std::string& result,
                        bool& isstring, float& number) {
    using namespace runtime;
    if (!pn.cs) {
        result = "cannot evaluate: " + pn.why;
        return false;
    }
    compiler::compilestate& cs = *pn.cs;
    compiler::outputstate& o = cs.output;
    corestate& c = rt.core;
    // The run time's constant tables must be the ones this compile made, so
    // that the expression's new constants go behind them.
    if (size_t(o.runintcpoint) != c.runtimeintc.size() || size_t(o.runfloatcpoint) != c.runtimefloatc.size() ||
        o.sliteralpbufp != c.sliteralpbuf.size() || o.sliteralbufp != c.sliteralbuf.size()) {
        result = "cannot evaluate: the source has changed since the program was compiled";
        return false;
    }
    // What the compile of the expression adds is taken back afterwards.
    std::vector<uint8_t> names = cs.names.variablenames;
    unsigned runpoint = o.runpoint;
    int intc = o.runintcpoint, floatc = o.runfloatcpoint;
    uint32_t litchars = o.sliteralbufp, litdir = o.sliteralpbufp;
    int errors = cs.diag.errors;
    size_t lines = cs.diag.resultlist.size();
    int type = compiler::compileexpression(cs, text);
    bool newname = cs.names.variablenames != names;
    bool failed = cs.diag.errors != errors || type == compiler::blankexpression || o.runtimefull;
    std::vector<uint8_t> block(o.runtime.begin() + runpoint, o.runtime.begin() + o.runpoint);
    std::string why = cs.diag.resultlist.size() > lines ? cs.diag.resultlist.back() : "not an expression";
    // The program's constant tables with the expression's behind them. They
    // are swapped in for the run and back, never grown in place: the quick
    // forms keep the addresses of the program's constants.
    std::vector<int16_t> intconsts = c.runtimeintc;
    std::vector<float> floatconsts = c.runtimefloatc;
    std::vector<uint8_t> litbuf = c.sliteralbuf, litpbuf = c.sliteralpbuf;
    intconsts.insert(intconsts.end(), o.runtimeintc.begin() + intc, o.runtimeintc.begin() + o.runintcpoint);
    floatconsts.insert(floatconsts.end(), o.runtimefloatc.begin() + floatc, o.runtimefloatc.begin() + o.runfloatcpoint);
    litbuf.insert(litbuf.end(), o.sliteralbuf.begin() + litchars, o.sliteralbuf.begin() + o.sliteralbufp);
    litpbuf.insert(litpbuf.end(), o.sliteralpbuf.begin() + litdir, o.sliteralpbuf.begin() + o.sliteralpbufp);
    cs.names.variablenames = names;
    o.runpoint = runpoint;
    o.runintcpoint = intc;
    o.runfloatcpoint = floatc;
    o.sliteralbufp = litchars;
    o.sliteralpbufp = litdir;
    o.runtimefull = false;
    cs.diag.errors = errors;
    cs.diag.killflag = 0;
    cs.diag.resultlist.resize(lines);
    bool ok = false;
    if (newname) {
        result = "the program has no variable of a name in: " + text;
    } else if (failed) {
        size_t lead = why.find_first_not_of(" ");
        result = lead == std::string::npos ? why : why.substr(lead);
    } else {
        // The block runs as the only bytecode, the program's put aside, and
        // the temporaries of the statement the program stopped in are kept.
        auto temps = c.statementarea;
        auto itemps = c.istatementarea;
        uint32_t at = c.runpoint, start = c.statementstart;
        block.push_back(0);
        block.push_back(0);
        auto swaptables = [&] {
            std::swap(c.runtime, block);
            std::swap(c.runtimeintc, intconsts);
            std::swap(c.runtimefloatc, floatconsts);
            std::swap(c.sliteralbuf, litbuf);
            std::swap(c.sliteralpbuf, litpbuf);
        };
        swaptables();
        c.runpoint = 0;
        try {
            evaluate(rt, 0);
            common::operandref r = peekref(rt);
            isstring = common::isstringkind(r.type, r.number);
            if (isstring) {
                std::string s;
                getstringresult(rt, s);
                result = quotedtext(s);
            } else {
                number = getdresult(rt);
                result = numbertext(number);
            }
            ok = true;
        } catch (const runend& e) {
            result = "run-time error " + std::to_string(e.code);
        }
        swaptables();
        c.runpoint = at;
        c.statementstart = start;
        c.statementarea = temps;
        c.istatementarea = itemps;
    }
    return ok;
}

} // namespace debugger
