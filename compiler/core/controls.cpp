// The statements of the window's controls: buttons (CBUTTON, DBUTTON,
// RADIOON, RADIOOFF), the menu bar (MAINMENU, ADDSUBMENU, MENUITEMGRAY,
// MENUITEMON) and the scroll region (SCROLLAREA). The preprocessor calls
// each one at its keyword; every operand is a comma-ended item compiled as
// an expression block, and text after the last operand is ignored.
#include <array>
#include <string>

#include "common/opcodes.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

// The offset before the first operand: the character that ended the
// keyword, or the one before it when the operand follows the keyword
// directly (CBUTTON"OK",... or DBUTTON(K)), so that its first character is
// not lost.
int firstitem(const compilestate& cs) {
    uint8_t c = chr(cs.source.statement, cs.source.lastp);
    return c == ' ' || c == '\n' || c == 0 ? cs.source.lastp : cs.source.lastp - 1;
}

// Takes the comma-ended item after offset p (p is left on its terminator).
std::string takeitem(compilestate& cs, int& p) { return pullexpression(p, cs.source.statement, 0); }

// The button kind a CBUTTON's fourth operand names by the first non-blank
// character of its literal: R an option button, I a hot zone, anything else
// a push button.
const char* buttonkind(const std::string& literal) {
    size_t i = literal.find_first_not_of(' ', 1);
    char c = i == std::string::npos ? 0 : literal[i];
    if (c == 'R' || c == 'r') return "2";
    if (c == 'I' || c == 'i') return "3";
    return "1";
}

// Statements of n items that are all required: error `missing` for an
// empty one, nothing written then.
void dofixeditems(compilestate& cs, int n, int missing) {
    std::array<std::string, 6> items;
    int p = firstitem(cs);
    for (int k = 0; k < n; ++k) {
        items[size_t(k)] = takeitem(cs, p);
        if (isblanktext(items[size_t(k)])) {
            error(cs, missing);
            return;
        }
    }
    emitbyte(cs, cs.source.mainthing);
    for (int k = 0; k < n; ++k)
        compileexpression(cs, items[size_t(k)]);
}

} // namespace

// CBUTTON label, code, x, "kind", x, column, row, width, height, fore, back
//   11, then the eleven operands; the kind literal becomes the integer
//   constant 1 (push), 2 (option, "R...") or 3 (hot zone, "I..."). The
//   third and fifth operands are compiled and ignored by the run time.
void docbutton(compilestate& cs) {
    constexpr int count = 11;
    std::array<std::string, count> items;
    int p = firstitem(cs);
    for (int k = 0; k < count; ++k) {
        // The kind's literal must open right after its comma.
        bool kind = k == 3;
        if (kind && chr(cs.source.statement, p + 1) != '"') {
            error(cs, errcbutton);
            return;
        }
        items[size_t(k)] = takeitem(cs, p);
        if (isblanktext(items[size_t(k)])) {
            error(cs, errcbutton);
            return;
        }
        if (kind) items[size_t(k)] = buttonkind(items[size_t(k)]);
    }
    emitbyte(cs, common::opcbutton);
    for (const std::string& item : items)
        compileexpression(cs, item);
}

// DBUTTON code, RADIOON code, RADIOOFF code: 12 / 13 / 14, E(code).
// MENUITEMGRAY code, MENUITEMON code: 18 / 19, E(code).
void dobutton(compilestate& cs) {
    int p = firstitem(cs);
    std::string code = takeitem(cs, p);
    if (isblanktext(code)) {
        error(cs, errsyntax);
        return;
    }
    emitbyte(cs, cs.source.mainthing);
    compileexpression(cs, code);
}

void domenuitem(compilestate& cs) { dobutton(cs); }

// SCROLLAREA first column, first row, last column, last row: 15, four E.
void doscrollarea(compilestate& cs) { dofixeditems(cs, 4, errscrollarea); }

// ADDSUBMENU menu, text, code: 17, three E; an empty text is a separator.
void doaddsubmenu(compilestate& cs) { dofixeditems(cs, 3, erraddsubmenu); }

// MAINMENU title1, ..., title6: 16, six E; a title not given is "".
void domainmenu(compilestate& cs) {
    int p = firstitem(cs);
    std::array<std::string, 6> titles;
    for (std::string& title : titles) {
        title = takeitem(cs, p);
        if (isblanktext(title)) title = "\"\"";
    }
    emitbyte(cs, common::opmainmenu);
    for (const std::string& title : titles)
        compileexpression(cs, title);
}

} // namespace compiler
