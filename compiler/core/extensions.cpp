// Statements that extend the dialect for programs from books and old
// disks: ON ... GOTO/GOSUB, WHILE ... WEND, DEF FN and RANDOMIZE. Under
// --strict none of them is a statement, and each gets the warning the
// dialect gives any unknown statement.
//
// WHILE and WEND need no opcode of their own: WHILE is an IF whose false
// target is the label after the WEND, and WEND is a GOTO back to the WHILE.
// DEF FN writes nothing either: a call is compiled as the function's body
// with the arguments in place of the parameters.
#include <algorithm>
#include <cstdlib>

#include "common/opcodes.h"
#include "common/operands.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

bool isnamechar(uint8_t c) {
    int k = legalvariable(c);
    return k >= 1 && k <= 3 && c != '"';
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \n");
    return s.substr(a, b - a + 1);
}

// The comma-separated items of a text, outside quotes and parentheses.
std::vector<std::string> splitcommas(const std::string& s) {
    std::vector<std::string> items;
    int from = 0;
    for (;;) {
        int e = findoutside(s, from, ",");
        items.push_back(trimmed(s.substr(size_t(from), size_t(e - from))));
        if (chr(s, e) != ',') break;
        from = e + 1;
    }
    return items;
}

// The position of the word in s from `from` on, outside quotes and
// parentheses, with no name character on either side; -1 when none.
int findword(const std::string& s, const char* word, int from) {
    int n = int(std::char_traits<char>::length(word));
    textscan t;
    for (int i = from; chr(s, i) != 0 && chr(s, i) != '\n'; ++i) {
        if (!t.step(chr(s, i)) || s.compare(size_t(i), size_t(n), word) != 0) continue;
        if (i > 0 && isnamechar(chr(s, i - 1))) continue;
        if (isnamechar(chr(s, i + n))) continue;
        return i;
    }
    return -1;
}

// The ")" matching the "(" at open, outside quotes; the text's end when none.
int closingparen(const std::string& s, int open) {
    int depth = 0;
    bool instring = false;
    for (int i = open; chr(s, i) != 0; ++i) {
        uint8_t c = chr(s, i);
        if (c == '"') instring = !instring;
        if (instring) continue;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
    }
    return int(s.size());
}

// The label names for loop n of WHILE: its top and its exit.
std::string whilelabel(int n, char which) { return generatelabel('{', n, which); }

int labelnumber(compilestate& cs, const std::string& name) {
    int address = 0;
    return getlabel1(cs, name, address);
}

// The text after the keyword, up to the statement's end.
std::string operandtext(const compilestate& cs) {
    const std::string& s = cs.source.statement;
    int end = endofstatement(s);
    return cs.source.lastp < end ? s.substr(size_t(cs.source.lastp), size_t(end - cs.source.lastp)) : "";
}

} // namespace

// ON selector GOTO l1, l2, ... ; ON selector GOSUB l1, l2, ...
// The selector, rounded, picks a target; out of range the statement does
// nothing (in a standard program it is a run-time error).
void doon(compilestate& cs) {
    std::string text = operandtext(cs);
    int go = findword(text, "GOTO", 0);
    int sub = findword(text, "GOSUB", 0);
    bool gosub = sub >= 0 && (go < 0 || sub < go);
    int at = gosub ? sub : go;
    if (at < 0) {
        error(cs, erron);
        return;
    }
    std::string selector = text.substr(0, size_t(at));
    std::vector<std::string> targets = splitcommas(text.substr(size_t(at + (gosub ? 5 : 4))));
    bool bad = isblanktext(selector) || targets.size() > 255;
    for (const std::string& t : targets)
        if (t.empty() || t.find(' ') != std::string::npos) bad = true;
    if (bad) {
        error(cs, erron);
        return;
    }
    emitbyte(cs, gosub ? common::opongosub : common::opongoto);
    compileexpression(cs, selector);
    emitbyte(cs, cs.standard ? 1 : 0);
    emitbyte(cs, int(targets.size()));
    for (const std::string& t : targets)
        numberinrun(cs, labelnumber(cs, standardlabel(cs, t)));
}

// WHILE condition: the loop's top label here, then IF condition with the
// label after the WEND as its false target.
void dowhile(compilestate& cs) {
    std::string condition = operandtext(cs);
    if (isblanktext(condition)) {
        error(cs, errsyntax);
        return;
    }
    if (cs.nesting.whilelevel >= maxwhile) {
        error(cs, errwhile);
        return;
    }
    int n = cs.nesting.whilecounter;
    cs.nesting.whilecounter = (cs.nesting.whilecounter + 1) & 0xFFFF;
    cs.nesting.whilelabels[size_t(cs.nesting.whilelevel)] = n;
    cs.nesting.whileline[size_t(cs.nesting.whilelevel)] = cs.source.einputline;
    cs.nesting.whilepos[size_t(cs.nesting.whilelevel)] = cs.source.currentpos;
    ++cs.nesting.whilelevel;
    labelnumber(cs, whilelabel(n, '1'));
    putlabel1(cs, whilelabel(n, '1'), 1);
    emitbyte(cs, common::opif);
    int type = compileexpression(cs, condition);
    // A string result cannot be a truth value; read as a float it is 0.
    if (type == common::otstringtemp && cs.output.runpoint >= 3)
        cs.output.runtime[cs.output.runpoint - 3] = common::otfloattemp;
    numberinrun(cs, labelnumber(cs, whilelabel(n, '2')));
}

// WEND: back to the WHILE, and the exit label after the jump.
void dowend(compilestate& cs) {
    if (!isblanktext(operandtext(cs))) {
        error(cs, errsyntax);
        return;
    }
    if (cs.nesting.whilelevel <= 0) {
        error(cs, errwend);
        return;
    }
    int n = cs.nesting.whilelabels[size_t(--cs.nesting.whilelevel)];
    emitbyte(cs, common::opgoto);
    numberinrun(cs, labelnumber(cs, whilelabel(n, '1')));
    putlabel1(cs, whilelabel(n, '2'), 1);
}

// DEF FNname[(p1, p2, ...)] = expression
void dodef(compilestate& cs) {
    std::string text = operandtext(cs);
    int i = skipblanks(text, 0);
    int start = i;
    while (isnamechar(chr(text, i)))
        ++i;
    std::string name = text.substr(size_t(start), size_t(i - start));
    userfunction f;
    f.name = name;
    i = skipblanks(text, i);
    bool bad = name.size() < 3 || name.compare(0, 2, "FN") != 0;
    if (chr(text, i) == '(') {
        int close = closingparen(text, i);
        if (chr(text, close) != ')') bad = true;
        for (const std::string& p : splitcommas(text.substr(size_t(i + 1), size_t(close - i - 1)))) {
            bool plain = !p.empty();
            for (char c : p)
                if (!isnamechar(uint8_t(c))) plain = false;
            if (!plain) bad = true;
            f.params.push_back(p);
        }
        i = skipblanks(text, close + 1);
    }
    if (chr(text, i) != '=') bad = true;
    f.body = trimmed(text.substr(size_t(i + 1 < int(text.size()) ? i + 1 : text.size())));
    if (f.body.empty()) bad = true;
    for (const userfunction& u : cs.names.userfunctions)
        if (u.name == name) bad = true; // defined once only
    // The standard's functions: FN and a letter, at most one numeric parameter.
    if (cs.standard && (name.size() != 3 || f.params.size() > 1 ||
                        (f.params.size() == 1 && !standardname(f.params[0], false)) ||
                        (f.params.size() == 1 && f.params[0].back() == '$'))) {
        error(cs, errstandard);
        return;
    }
    // The body must be an expression of its own; its parameters compile as
    // variables of their names, which no call reads.
    if (bad) {
        error(cs, errdeffn);
        return;
    }
    cs.names.userfunctions.push_back(f);
}

// RANDOMIZE [seed]; RANDOMIZE alone takes the clock.
void dorandomize(compilestate& cs) {
    std::string text = operandtext(cs);
    if (isblanktext(text)) {
        emitbyte(cs, common::opclockseed);
        return;
    }
    emitbyte(cs, common::oprandomize);
    compileexpression(cs, text);
}

namespace {

// The text with every parameter name replaced by its argument in parentheses.
std::string substituted(const userfunction& f, const std::vector<std::string>& args) {
    std::string out;
    const std::string& b = f.body;
    bool instring = false;
    for (size_t i = 0; i < b.size();) {
        char c = b[i];
        if (c == '"') instring = !instring;
        if (instring || !isnamechar(uint8_t(c)) || (c >= '0' && c <= '9') || c == '.') {
            // A number's digits and exponent never name a parameter.
            if (!instring && ((c >= '0' && c <= '9') || c == '.')) {
                size_t j = i;
                while (j < b.size() && isnamechar(uint8_t(b[j])))
                    ++j;
                out.append(b, i, j - i);
                i = j;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < b.size() && isnamechar(uint8_t(b[j])))
            ++j;
        std::string word = b.substr(i, j - i);
        bool replaced = false;
        for (size_t k = 0; k < f.params.size(); ++k)
            if (word == f.params[k]) {
                out += "(" + args[k] + ")";
                replaced = true;
                break;
            }
        if (!replaced) out += word;
        i = j;
    }
    return out;
}

} // namespace

bool expanduserfunctions(compilestate& cs, std::string& text) {
    if (cs.names.userfunctions.empty()) return true;
    // Each pass expands the first call; a function that calls itself
    // would never end, so the number of expansions is bounded.
    for (int expansions = 0;; ++expansions) {
        bool instring = false;
        int found = -1;
        const userfunction* f = nullptr;
        int nameend = 0;
        for (int i = 0; i < int(text.size()) && found < 0; ++i) {
            uint8_t c = chr(text, i);
            if (c == '"') instring = !instring;
            if (instring || c != 'F' || chr(text, i + 1) != 'N' || (i > 0 && isnamechar(chr(text, i - 1))))
                continue;
            int j = i;
            while (isnamechar(chr(text, j)))
                ++j;
            std::string word = text.substr(size_t(i), size_t(j - i));
            for (const userfunction& u : cs.names.userfunctions)
                if (u.name == word) {
                    found = i;
                    f = &u;
                    nameend = j;
                }
        }
        if (found < 0) return true;
        // Calls that expand into several calls again can also grow the text
        // without limit long before 200 expansions; a statement never needs
        // more than maxexpanded characters.
        constexpr size_t maxexpanded = 8192;
        if (expansions >= 200 || text.size() > maxexpanded) {
            error(cs, errdeffn);
            return false;
        }
        std::vector<std::string> args;
        int end = nameend;
        int k = skipblanks(text, nameend);
        if (chr(text, k) == '(') {
            int close = closingparen(text, k);
            if (chr(text, close) != ')') {
                error(cs, errdeffn);
                return false;
            }
            args = splitcommas(text.substr(size_t(k + 1), size_t(close - k - 1)));
            end = close + 1;
        }
        bool fits = args.size() == f->params.size();
        for (const std::string& a : args)
            if (a.empty() || (cs.standard && a.find_first_of("\"$") != std::string::npos)) fits = false;
        if (!fits) {
            error(cs, errdeffn);
            return false;
        }
        text = text.substr(0, size_t(found)) + "(" + substituted(*f, args) + ")" + text.substr(size_t(end));
    }
}

// INPUT v1, v2, ...: 165, the count, and each variable's block.
void doinputlist(compilestate& cs) {
    std::string text = operandtext(cs);
    // A classic program's INPUT "PROMPT"; or INPUT "PROMPT", (no "? ").
    std::string prompt;
    int question = 1;
    size_t start = text.find_first_not_of(' ');
    if (cs.classic && start != std::string::npos && text[start] == '"') {
        size_t close = text.find('"', start + 1);
        size_t sep = close == std::string::npos ? close : text.find_first_not_of(' ', close + 1);
        if (sep == std::string::npos || (text[sep] != ';' && text[sep] != ',')) {
            error(cs, errsyntax);
            return;
        }
        prompt = text.substr(start, close + 1 - start);
        question = text[sep] == ';' ? 1 : 0;
        text = text.substr(sep + 1);
    }
    std::vector<std::string> vars = splitcommas(text);
    bool bad = vars.size() > 255;
    for (const std::string& v : vars)
        if (v.empty()) bad = true;
    if (bad) {
        error(cs, errsyntax);
        return;
    }
    if (prompt.empty()) {
        emitbyte(cs, common::opinputlist);
    } else {
        emitbyte(cs, common::opinputprompt);
        compileexpression(cs, prompt);
        emitbyte(cs, question);
    }
    emitbyte(cs, int(vars.size()));
    for (const std::string& v : vars) {
        int type = compileexpression(cs, v);
        bool variable = type == common::otstringvar || type == common::otfloatvar ||
                        type == common::otintvar || common::isarraykind(uint8_t(type));
        if (!variable) error(cs, errsyntax);
    }
}

// OPTION BASE 0 | 1: the lowest subscript of every array, once, before
// any array is used or dimensioned. It writes nothing here: the statement
// goes first in the block that makes the arrays (endstandard).
void dooption(compilestate& cs) {
    std::string text = trimmed(operandtext(cs));
    int base = text == "BASE 0" ? 0 : text == "BASE 1" ? 1 : -1;
    if (base < 0 || cs.names.optionbase >= 0 || cs.names.arrayseen) {
        error(cs, erroption);
        return;
    }
    cs.names.optionbase = base;
}

// DIM of array n (of that type) with the bound 10 in each of its `count`
// dimensions.
static void dimten(compilestate& cs, int type, int n, int count) {
    emitbyte(cs, common::opdim);
    emitbyte(cs, type);
    emitword(cs, n);
    emitbyte(cs, count);
    for (int k = 0; k < count; ++k)
        compileexpression(cs, "10");
}

// ERASE A, B$ (classic programs): each array as if it had not been used,
// its next use giving it the bound 10 in each dimension, or a DIM others.
void doerase(compilestate& cs) {
    std::string text = operandtext(cs);
    size_t p = 0;
    while (p <= text.size()) {
        size_t comma = text.find(',', p);
        if (comma == std::string::npos) comma = text.size();
        std::string name = trimmed(text.substr(p, comma - p));
        p = comma + 1;
        int type = name.empty() ? 0 : gettype(cs, "(" + name);
        if (!common::isarraykind(uint8_t(type))) {
            error(cs, errunrecognizable);
            return;
        }
        int n = findname(cs, "(" + name, type);
        if (n < 0 || n >= common::maxarrays) return;
        emitbyte(cs, common::opclassicerase);
        emitword(cs, n);
    }
}

void startstandard(compilestate& cs) {
    cs.output.standardstarted = true;
    emitbyte(cs, common::opgoto);
    numberinrun(cs, labelnumber(cs, standarddimlabel));
    labelnumber(cs, standardstartlabel);
    putlabel1(cs, standardstartlabel, 1);
}

// Past the last statement: a run that gets here ends; then OPTION BASE
// and the arrays used without DIM, each with the bound 10 in every
// dimension, and the jump to the first statement.
void endstandard(compilestate& cs) {
    doend(cs);
    labelnumber(cs, standarddimlabel);
    putlabel1(cs, standarddimlabel, 1);
    emitbyte(cs, common::opclassic);
    // Bit 2: the old books' rules of a classic program.
    emitbyte(cs, (cs.names.optionbase > 0 ? cs.names.optionbase : 0) | (cs.classic ? 2 : 0));
    for (uint8_t b : cs.output.standarddims)
        emitbyte(cs, b);
    for (int n = 0; n < common::maxarrays; ++n) {
        auto [type, count] = cs.names.arrayuse[size_t(n)];
        if (count == 0 || cs.names.adimensions[size_t(n)] != 0) continue;
        dimten(cs, type, n, count);
    }
    emitbyte(cs, common::opgoto);
    numberinrun(cs, labelnumber(cs, standardstartlabel));
    if (cs.standard && !cs.source.sawend) {
        cs.source.einputline.clear();
        error(cs, errnoend);
    }
}

bool standardname(const std::string& name, bool array) {
    if (!array && name == "ERR") return true; // the error number of SETERRLEVEL 5
    size_t n = name.size();
    if (n > 0 && (name[n - 1] == '$' || name[n - 1] == '%')) --n;
    if (n == 0 || name[0] < 'A' || name[0] > 'Z') return false;
    if (n == 1) return true;
    return !array && n == 2 && name[1] >= '0' && name[1] <= '9';
}

// A line of a Minimal BASIC program: a line number of 1 to 4 digits, above
// the one before, at the start; then a blank; at most 72 characters, upper
// case only, and no quote right after the closing quote of a string.
void standardline(compilestate& cs) {
    const std::string& line = cs.source.einputline;
    if (isblanktext(line)) return;
    if (cs.source.filelinenumber == 1 && line.find("$STANDARD") != std::string::npos) return;
    size_t i = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    int number = i > 0 && i <= 4 ? std::atoi(line.substr(0, i).c_str()) : 0;
    bool numbered = number > 0 && i < line.size() && line[i] == ' ';
    size_t j = i;
    while (j < line.size() && line[j] == ' ')
        ++j;
    if (numbered && j < line.size() && line[j] >= '0' && line[j] <= '9') numbered = false; // 1 0 PRINT
    if (!numbered || number <= cs.source.lastlinenumber) error(cs, errlinenumber);
    if (numbered) cs.source.lastlinenumber = std::max(cs.source.lastlinenumber, number);
    bool bad = line.size() > 72;
    bool instring = false;
    for (size_t k = 0; k < line.size(); ++k) {
        char c = line[k];
        if (c >= 'a' && c <= 'z') bad = true;
        if (c == '"') {
            if (instring && k + 1 < line.size() && line[k + 1] == '"') bad = true;
            instring = !instring;
        }
    }
    // A quote inside a string leaves the line's last string open.
    if (instring && !(line.compare(j, 3, "REM") == 0)) bad = true;
    if (bad) error(cs, errstandardline);
}

void standardexpression(compilestate& cs, const std::string& text) {
    bool instring = false;
    bool bad = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') instring = !instring;
        if (instring) continue;
        bool exponent = (c == '+' || c == '-') && i > 0 && text[i - 1] == 'E' && i >= 2 &&
                        ((text[i - 2] >= '0' && text[i - 2] <= '9') || text[i - 2] == '.');
        if (exponent) continue;
        if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
            size_t k = i + 1;
            while (k < text.size() && text[k] == ' ')
                ++k;
            // Two operators in a row: ** or an operator and a sign (4 ^ -2).
            if (k < text.size() &&
                (text[k] == '+' || text[k] == '-' || text[k] == '*' || text[k] == '/' || text[k] == '^'))
                bad = true;
        }
        // RND takes no argument in the standard.
        if (text.compare(i, 3, "RND") == 0 && (i == 0 || !isnamechar(uint8_t(text[i - 1])))) {
            size_t k = i + 3;
            while (k < text.size() && text[k] == ' ')
                ++k;
            if (k < text.size() && text[k] == '(') bad = true;
        }
    }
    if (bad) error(cs, errstandard);
}

} // namespace compiler
