// The statement table: every statement of the dialect, with its keyword,
// its opcode, whether the preprocessor leaves a token for the driver or
// compiles it on the spot, and its statement compiler. The preprocessor
// looks keywords up here and the driver dispatches tokens from here, so a
// new statement is one row and one compiler function (docs/internals.md).
#include "common/opcodes.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

// Rows in the order the keywords are compared. The order only matters for
// words that are the same; keep new rows in the group of their kind.
// A row without a keyword is a further form of the statement above it: its
// token is chosen by that statement's keyword rule. The last field marks
// the keywords that make a statement by themselves.
constexpr statementlayout statements[] = {
    {"REM", 0, tokenform, nullptr, keywordrem},   // a comment after a label
    {"LSET", 0, tokenform, nullptr, keywordlset}, // continues as an assignment
    {"LPRINT", common::opprint, tokenform, doprint, keywordlprint, true},
    {"PRINT", common::opprint, tokenform, doprint, keywordprint, true},
    {nullptr, common::opfprint, tokenform, doprint},              // PRINT #n,
    {nullptr, common::opprintusing, tokenform, doprintf},         // PRINT USING
    {nullptr, common::opfprintusing, tokenform, doprintf},        // PRINT #n, USING
    {"WRITE", common::opwrite, tokenform, doprint, keywordwrite}, // also WRITE #n,
    {"INPUT", common::opinput, tokenform, doinput, keywordinput},
    {nullptr, common::opinputcomma, tokenform, doinput},                 // INPUT;
    {nullptr, common::opfinput, tokenform, doinput},                     // INPUT #n,
    {"LINE", common::oplineinput, tokenform, doinput, keywordlineinput}, // LINE INPUT
    {nullptr, common::opflineinput, tokenform, doinput},                 // LINE INPUT #n,
    {"READ", common::opread, tokenform, doread, keywordread},
    {"FOR", common::opfor, inlineform, dofor},
    {"PUT", common::opputfile, tokenform, doput},
    {"GET", common::opgetfile, tokenform, doget},
    {"OPEN", common::opopen, tokenform, doopen},
    {"SCROLLAREA", common::opscrollarea, inlineform, doscrollarea},
    {"MAINMENU", common::opmainmenu, inlineform, domainmenu},
    {"ADDSUBMENU", common::opaddsubmenu, inlineform, doaddsubmenu},
    {"MENUITEMGRAY", common::opmenuitemgray, inlineform, domenuitem},
    {"MENUITEMON", common::opmenuitemon, inlineform, domenuitem},
    {"CBUTTON", common::opcbutton, inlineform, docbutton},
    {"DBUTTON", common::opdbutton, inlineform, dobutton},
    {"RADIOON", common::opradioon, inlineform, dobutton},
    {"RADIOOFF", common::opradiooff, inlineform, dobutton},
    {"SETCOM", common::opsetcom, inlineform, dosetcom},
    {"CLOSE", common::opclose, tokenform, doclose, nullptr, true},
    {"NEXT", common::opnext, inlineform, makenextstuff, keywordnext, true},
    {"LOCATE", common::oplocate, tokenform, dolocate},
    {"SETERRLEVEL", common::opseterrlevel, tokenform, doseterrlevel},
    {"MKDIR", common::opmkdir, inlineform, filestuff},
    {"RMDIR", common::oprmdir, inlineform, filestuff},
    {"KILL", common::opkill, inlineform, filestuff},
    {"CHAIN", common::opchain, inlineform, dochain},
    {"FIELD", common::opfield, inlineform, dofield},
    {"COLOR", common::opcolor, tokenform, setupcolor},
    {"COMMON", 0, inlineform, docommon}, // writes no bytecode
    {"DIM", common::opdim, tokenform, handledim},
    {"RESTORE", common::oprestore, tokenform, dogoto},
    {"GOTO", common::opgoto, tokenform, dogoto},
    {"GOSUB", common::opgosub, tokenform, dogoto},
    {"RETURN", common::opreturn, tokenform, dotoken, nullptr, true},
    {"STOP", common::opstop, tokenform, dotoken, nullptr, true},
    {"CLS", common::opcls, tokenform, dotoken, nullptr, true},
    {"BEEP", common::opbeep, tokenform, dotoken, nullptr, true},
    {"DATA", common::opdata, tokenform, dodata},
    {"IF", common::opif, tokenform, doifblock, keywordif}, // also the single-line IF after its rewrite
    {"ELSEIF", common::opelseif, tokenform, doelseif},
    {"ELSE", common::opelse, tokenform, doelse, nullptr, true},
    {"END", common::opendif, tokenform, doendif, keywordend, true}, // END IF; END alone ends the program
    // Extensions of the dialect, not under --strict.
    {"ON", common::opongoto, inlineform, doon, keywordextension},
    {"WHILE", common::opif, inlineform, dowhile, keywordextension},
    {"WEND", common::opgoto, inlineform, dowend, keywordextension, true},
    {"DEF", 0, inlineform, dodef, keywordextension},
    {"RANDOMIZE", common::oprandomize, inlineform, dorandomize, keywordextension, true},
    {"OPTION", common::opclassic, inlineform, dooption, keywordextension}, // standard programs only
    {"ERASE", common::opdim, inlineform, doerase, keywordextension},       // classic programs only
    {nullptr, common::opassign, tokenform, doassign},                      // found by its equals sign
};

constexpr int rowcount = int(sizeof statements / sizeof statements[0]);

// Bytes the statement-type scan also stops at although no keyword leaves
// them in a statement: the record forms of PUT and the opcodes of MKDIR,
// RMDIR and KILL. Only a stray byte of the source can be one of them, and
// such a statement compiles to nothing, as it always has.
constexpr uint8_t straytypes[] = {common::opputrec, common::opputrecx, common::opmkdir, common::oprmdir,
                                  common::opkill};

// For every byte: 1 + the row whose token it is, 0 when it is no token,
// and -1 for a stray byte.
constexpr std::array<int8_t, 256> maketokenrows() {
    std::array<int8_t, 256> t{};
    for (uint8_t b : straytypes)
        t[b] = -1;
    for (int k = 0; k < rowcount; ++k)
        if (statements[k].form == tokenform && statements[k].opcode != 0)
            t[statements[k].opcode] = int8_t(k + 1);
    return t;
}
constexpr std::array<int8_t, 256> tokenrows = maketokenrows();
static_assert(rowcount < 127, "tokenrows holds row numbers in a signed byte");

} // namespace

const statementlayout* findstatement(const std::string& s, int firstp, int length) {
    for (const auto& row : statements)
        if (row.keyword && compare(s, firstp, row.keyword, length) == 0) return &row;
    return nullptr;
}

std::span<const statementlayout> statementtable() { return statements; }

bool isstatementtype(uint8_t c) { return tokenrows[c] != 0; }

void dispatchstatement(compilestate& cs) {
    int k = tokenrows[uint8_t(cs.source.mainthing)];
    if (k <= 0) return;
    if (statementcompiler f = statements[k - 1].compile) f(cs);
}

} // namespace compiler
