// The link pass: walks the finished bytecode once, statement by statement,
// and replaces the label number in every label reference by the label's
// bytecode offset. The walker of common/walk.h does the decoding, so the
// pass steps over operands exactly as the run time does.
#include <cstdio>

#include "common/opcodes.h"
#include "common/walk.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

constexpr uint16_t undefinedoffset = 0xFFFF;

// Patches each label reference the walker meets and reports the labels
// that were referenced but never defined.
struct linker : common::walkvisitor {
    compilestate& cs;
    explicit linker(compilestate& c) : cs(c) {}

    void statement(size_t, uint8_t) override {
        if (cs.hooks.messagecheck && cs.hooks.messagecheck(cs.hooks.user) != 0) cs.diag.killflag = 1;
    }
    void label(size_t at, uint16_t number) override {
        uint16_t offset = undefinedoffset;
        if (number > 0) offset = uint16_t(getlabela(cs.labels, number));
        if (offset == undefinedoffset) reportundefined(at, number);
        common::putlabelref(&cs.output.runtime[at], offset);
    }

    // A reference to a label nobody defined is listed under the line it
    // is in (the statement map says which): a jump under the jump, a FOR
    // without NEXT under the FOR, whose exit label is never defined.
    void reportundefined(size_t at, uint16_t number) {
        std::string name = number > 0 ? getlabelname1(cs.labels, number) : std::string();
        std::string last = cs.source.einputline;
        sourcepos lastpos = cs.source.currentpos;
        const common::statementmap& m = cs.output.statementmap;
        if (const common::mapentry* e = common::findmapentry(m, uint32_t(at))) {
            cs.source.einputline = e->text;
            cs.source.currentpos = {m.files[size_t(e->file)], e->line};
        }
        // FOR exit labels begin with a circumflex: the loop has no NEXT.
        if (!name.empty() && name[0] == '^')
            error(cs, errmissingnext);
        else
            serror(cs, errlabelnotfound, name);
        cs.source.einputline = last;
        cs.source.currentpos = lastpos;
    }
};

} // namespace

int execute(compilestate& cs) {
    linker l(cs);
    common::codecursor c{cs.output.runtime.data(), cs.output.runpoint};
    for (;;) {
        size_t at = c.pos;
        common::walkstatus s = common::walkstatement(c, l);
        if (s == common::walkok) continue;
        if (s == common::walkfinished) {
            cs.output.runpoint = unsigned(c.pos);
            return 0;
        }
        // An opcode the walker does not know, or operands that run past the
        // end: the bytecode cannot be linked and the compiler ends.
        char text[64];
        std::snprintf(text, sizeof text, " runtime error 999 at %u", unsigned(at));
        xxprintf(cs, text);
        return errbadopcode;
    }
}

} // namespace compiler
