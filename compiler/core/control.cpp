// Assignment and the statements that change the flow of control: GOTO,
// GOSUB, RESTORE, END, block IF with ELSEIF, ELSE and END IF, the
// single-line IF (rewritten into a block IF), FOR and NEXT. Jumps are
// written as label references (0, 0, label number) that the link pass
// turns into offsets.
#include <cctype>

#include "common/opcodes.h"
#include "common/operands.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

bool isnamechar(uint8_t c) {
    int k = legalvariable(c);
    return k >= 1 && k <= 3;
}

// The position of the word `word` in s from `from` on, outside quotes and
// parentheses, standing alone (no name character on either side); -1 when
// it is not there before `to`.
int findword(const std::string& s, const char* word, int from, int to) {
    int n = int(std::char_traits<char>::length(word));
    textscan t;
    for (int i = from; i < to; ++i) {
        if (!t.step(chr(s, i)) || s.compare(size_t(i), size_t(n), word) != 0) continue;
        if (i > 0 && isnamechar(chr(s, i - 1))) continue;
        if (isnamechar(chr(s, i + n))) continue;
        return i;
    }
    return -1;
}

// A single-line IF whose THEN was forgotten (`IF X = 3 PRINT "three"`):
// the first statement keyword standing alone in the condition, outside
// quotes and parentheses, is where the THEN belongs. It is reported, and
// THEN goes in there so the rest of the line is checked as written.
// Returns the offset of the THEN, or -1 when no keyword is there.
int insertmissingthen(compilestate& cs, std::string& s, int from, int end) {
    textscan t;
    for (int i = from; i < end; ++i) {
        if (!t.step(chr(s, i)) || !std::isalpha(chr(s, i)) || (i > 0 && isnamechar(chr(s, i - 1)))) continue;
        int e = i;
        while (isnamechar(chr(s, e)))
            ++e;
        const statementlayout* row = findstatement(s, i, e - i);
        if (!row || !row->compile || row->opcode == common::opif) {
            i = e - 1;
            continue;
        }
        std::string word = s.substr(size_t(i), size_t(e - i));
        error(cs, errif, "THEN is missing before " + word);
        s.insert(size_t(i), "THEN ");
        return i;
    }
    return -1;
}

bool isstringside(int type) {
    return type == common::otstringvar || type == common::otstringarray || type == common::otstringtemp;
}
bool passesanyway(int type) {
    return isstringside(type) || type == common::otfunction || type == common::otliteral;
}

} // namespace

// [LET] target = value; LSET target = value
void doassign(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int eq = cs.source.mainthingp;
    std::string value = s.substr(size_t(eq + 1), size_t(endofstatement(s) - eq - 1));
    std::string target = s.substr(0, size_t(eq));
    if (isblanktext(value) || isblanktext(target)) {
        error(cs, errsyntax);
        return;
    }
    emitbyte(cs, cs.source.lsetflag ? common::oplset : common::opassign);
    int before = cs.diag.errors;
    int c = compileexpression(cs, value);
    int t = compileexpression(cs, target);
    if (cs.diag.errors != before) return; // the expression error says it all
    // A string may not be stored in a number or a number in a string; a
    // literal into a number and a function on either side are let through.
    if ((isstringside(t) && !passesanyway(c)) || (isstringside(c) && !passesanyway(t))) error(cs, errtypes);
}

// GOTO label, GOSUB label, RESTORE label: the opcode, then the label.
void dogoto(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int i = skipblanks(s, cs.source.mainthingp + 1);
    int e = i;
    while (e < endofstatement(s) && chr(s, e) != ' ')
        ++e;
    std::string name = standardlabel(cs, s.substr(size_t(i), size_t(e - i)));
    if (name.empty() && cs.source.mainthing == common::oprestore && !cs.strict) name = firstdatalabel;
    if (name.empty()) {
        error(cs, errsyntax); // a jump needs a label
        return;
    }
    int address = 0;
    int number = getlabel1(cs, name, address);
    emitbyte(cs, cs.source.mainthing);
    numberinrun(cs, number);
}

std::string standardlabel(const compilestate& cs, const std::string& name) {
    if (!cs.standard || name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
        return name;
    size_t nonzero = name.find_first_not_of('0');
    return nonzero == std::string::npos ? "0" : name.substr(nonzero);
}

// END: ends the program, as a jump to the end opcode after the last
// statement (the driver defines the label there).
void doend(compilestate& cs) {
    int address = 0;
    int number = getlabel1(cs, endlabelname, address);
    emitbyte(cs, common::opgoto);
    numberinrun(cs, number);
}

namespace {

// IF F THEN with a numeric variable alone as the condition: only -1 is
// true, so F = 1 does not take the branch. A note says so; the condition
// is compiled as written.
void truthnote(compilestate& cs, const std::string& condition) {
    size_t a = condition.find_first_not_of(' ');
    size_t b = condition.find_last_not_of(' ');
    if (a == std::string::npos) return;
    std::string name = condition.substr(a, b - a + 1);
    if (!std::isalpha(uint8_t(name[0]))) return;
    for (char c : name)
        if (!isnamechar(uint8_t(c))) return;
    int type = gettype(cs, name);
    if (type != common::otfloatvar && type != common::otintvar) return;
    note(cs, "only -1 is true: IF " + name + " THEN takes its branch only when " + name +
                 " is -1; write IF " + name + " <> 0 THEN for any value but 0");
}

// The condition of IF or ELSEIF (the text after the token up to THEN),
// compiled as 202, E(condition), L(false target). Returns the offset just
// after THEN, or -1 when there is no THEN.
int ifcondition(compilestate& cs, int branch) {
    const std::string& s = cs.source.statement;
    int from = cs.source.mainthingp + 1;
    int end = endofstatement(s);
    int then = findword(s, "THEN", from, end);
    std::string condition = s.substr(size_t(from), size_t((then < 0 ? end : then) - from));
    if (isblanktext(condition)) {
        error(cs, errif);
        return -1;
    }
    if (!cs.standard && !cs.classic) truthnote(cs, condition);
    emitbyte(cs, common::opif);
    int type = compileexpression(cs, condition);
    // A string result cannot be a truth value; read as a float it is 0.
    if (type == common::otstringtemp && cs.output.runpoint >= 3)
        cs.output.runtime[cs.output.runpoint - 3] = common::otfloattemp;
    numberinrun(cs, branch);
    return then < 0 ? -1 : then + 4;
}

// Statements written on the line of a block ELSE or ELSEIF, after ELSE or
// after THEN, are the first statements of that branch: the text from
// offset `from` goes back in front of the rest of the physical line, where
// the next iterations compile it. A line number there is a GOTO, as after
// the THEN and ELSE of a single-line IF.
void branchonline(compilestate& cs, int from) {
    const std::string& s = cs.source.statement;
    int end = endofstatement(s);
    if (from < 0 || from >= end) return;
    std::string text = s.substr(size_t(from), size_t(end - from));
    if (isblanktext(text)) return;
    int first = skipblanks(text, 0);
    if (chr(text, first) >= '1' && chr(text, first) <= '9') text.insert(size_t(first), "GOTO ");
    insertstatements(cs.source, text + ":");
}

} // namespace

// IF condition THEN (block form; also the single-line form after its rewrite)
void doifblock(compilestate& cs) {
    if (!openif(cs)) return;
    ifcondition(cs, referencebranchlabel(cs));
}

// ELSEIF condition THEN
void doelseif(compilestate& cs) {
    if (!inifbeforeelse(cs)) return;
    emitbyte(cs, common::opgoto);
    numberinrun(cs, referenceendlabel(cs));
    definebranchlabel(cs);
    branchonline(cs, ifcondition(cs, referencebranchlabel(cs)));
}

// ELSE
void doelse(compilestate& cs) {
    if (!inifbeforeelse(cs)) return;
    cs.nesting.elseseen[size_t(cs.nesting.endiflevel)] = true;
    emitbyte(cs, common::opgoto);
    numberinrun(cs, referenceendlabel(cs));
    definebranchlabel(cs);
    nextbranch(cs.nesting);
    branchonline(cs, cs.source.mainthingp + 1);
}

// END IF: no bytes, only the level's last branch label and its end label.
void doendif(compilestate& cs) {
    // An END IF that crosses a loop is reported and still closes its IF, so
    // the statements after it are checked as written.
    bool open = cs.nesting.endiflevel > 0;
    if (!inif(cs) && !open) return;
    definebranchlabel(cs);
    defineendlabel(cs);
    closeif(cs.nesting);
}

// IF condition THEN statements [ELSE statements] on one line. The rest of
// the line is rewritten into the statements of the equivalent block IF:
// the IF itself keeps its condition, and the branch text (statements
// separated by colons, ELSE on its own, an END IF for every THEN) replaces
// the rest of inputline, where the following iterations compile it.
void doif(compilestate& cs) {
    std::string& s = cs.source.statement;
    std::string original = s;
    int end = endofstatement(s);
    if (std::string rest = restofline(cs.source); !rest.empty()) {
        size_t nl = rest.find('\n');
        if (nl != std::string::npos) rest.resize(nl);
        s = s.substr(0, size_t(end)) + " :" + rest + "\n";
        end = endofstatement(s);
    }

    // The IF's THEN, followed by a blank, outside strings.
    int then = -1;
    for (int p = cs.source.lastp; p < end; p = then + 4) {
        then = findword(s, "THEN", p, end);
        if (then < 0 || chr(s, then + 4) == ' ' || then + 4 == end) break;
    }
    if (then < 0 && !cs.standard && !cs.classic) {
        then = insertmissingthen(cs, s, cs.source.lastp, end);
        end = endofstatement(s);
    }
    if (then < 0) {
        s = original; // no THEN: compiled as a block IF, which reports nothing more
        return;
    }
    int branch = skipblanks(s, then + 4);
    if (branch >= end || chr(s, branch) == ':') {
        s = original; // nothing after THEN on this statement: a block IF
        return;
    }

    // Build the branch text.
    std::string text;
    int openifs = 1;
    auto gotoifdigit = [&](int i) {
        if (chr(s, i) >= '1' && chr(s, i) <= '9') text += "GOTO ";
    };
    gotoifdigit(branch);
    bool instring = false;
    for (int i = branch; i < end; ++i) {
        uint8_t c = chr(s, i);
        if (c == '"') instring = !instring;
        if (instring) {
            text += char(c);
            continue;
        }
        bool wordstart = i == branch || !isnamechar(chr(s, i - 1));
        if (wordstart && s.compare(size_t(i), 4, "THEN") == 0 && chr(s, i + 4) == ' ') {
            text += "THEN : ";
            ++openifs;
            i = skipblanks(s, i + 4) - 1;
            gotoifdigit(i + 1);
            continue;
        }
        if (wordstart && s.compare(size_t(i), 4, "ELSE") == 0 && chr(s, i + 4) == ' ') {
            text += " :   ELSE : ";
            i = skipblanks(s, i + 4) - 1;
            gotoifdigit(i + 1);
            continue;
        }
        if (wordstart && s.compare(size_t(i), 6, "END IF") == 0 && !isnamechar(chr(s, i + 6))) {
            if (openifs > 0) --openifs;
            text += "END IF";
            i += 5;
            continue;
        }
        if (c == ':') {
            text += "::";
            continue;
        }
        text += char(c);
    }
    for (int k = 0; k < openifs; ++k)
        text += " : END IF";
    text += ":\n";

    // The IF keeps its token and condition; the branch text is compiled next.
    s = s.substr(0, size_t(then)) + "\n";
    replaceline(cs.source, text);
}

// FOR variable = start TO limit [STEP step]
void dofor(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int end = endofstatement(s);
    int i = skipblanks(s, cs.source.lastp);
    int e = i;
    while (e < end && chr(s, e) != ' ' && chr(s, e) != '=')
        ++e;
    std::string name = s.substr(size_t(i), size_t(e - i));
    int type = name.empty() ? 0 : gettype(cs, name);
    if (type != common::otfloatvar && type != common::otintvar) {
        error(cs, errfor); // no variable, or not a simple numeric one
        return;
    }
    int start = e;
    while (chr(s, start) == ' ' || chr(s, start) == '=')
        ++start;
    int to = findword(s, "TO", start, end);
    if (to < 0 || chr(s, to - 1) != ' ' || chr(s, to + 2) != ' ') to = -1;
    if (to < 0) {
        error(cs, errfor);
        return;
    }
    int step = findword(s, "STEP", to + 2, end);
    if (step >= 0 && chr(s, step - 1) != ' ') step = -1;
    // The limit ends at a comma, at STEP or at the end of the statement.
    int limitend = step >= 0 ? step : end;
    limitend = findoutside(s, to + 2, ",", limitend);
    std::string startvalue = s.substr(size_t(start), size_t(to - start));
    std::string limit = s.substr(size_t(to + 2), size_t(limitend - to - 2));
    std::string stepvalue = step >= 0 ? s.substr(size_t(step + 4), size_t(end - step - 4)) : "1";
    if (isblanktext(startvalue) || isblanktext(limit) || isblanktext(stepvalue)) {
        error(cs, errfor);
        return;
    }
    int number = findname(cs, name, type);
    if (number < 0) return;
    // A standard loop inside another may not use the outer one's variable.
    for (int k = 0; cs.standard && k < cs.nesting.forlevel && k < maxlevels; ++k)
        if (cs.nesting.forvariables[size_t(k)] == name) error(cs, errstandard);
    if (cs.nesting.forlevel < maxlevels) cs.nesting.forvariables[size_t(cs.nesting.forlevel)] = name;
    emitbyte(cs, cs.classic ? common::opclassicfor : common::opfor);
    compileexpression(cs, startvalue);
    compileexpression(cs, limit);
    compileexpression(cs, stepvalue);
    emitref(cs, type, number);
    int exit = openfor(cs);
    numberinrun(cs, exit);
}

// The variable after NEXT, up to a comma or the end of the statement ("" for
// none).
std::string nextvariable(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int a = skipblanks(s, cs.source.lastp);
    int e = findoutside(s, a, ",");
    if (chr(s, e) != ',') e = endofstatement(s);
    std::string name = s.substr(size_t(a), size_t(std::max(e - a, 0)));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// NEXT of a classic program: the opcode and the loop variable's reference,
// type 0 for a NEXT without one.
void emitclassicnext(compilestate& cs, const std::string& name) {
    int type = name.empty() ? 0 : gettype(cs, name);
    if (!name.empty() && type != common::otfloatvar && type != common::otintvar) {
        error(cs, errfor);
        return;
    }
    int number = name.empty() ? 0 : findname(cs, name, type);
    if (number < 0) return;
    emitbyte(cs, common::opclassicnext);
    emitref(cs, type, number);
}

// NEXT [variable]: 240, then the loop's exit label is defined right after
// it. The rest of the line becomes a label line ("^....3: ..."), which the
// next iterations compile; the variable after NEXT is not checked.
void makenextstuff(compilestate& cs) {
    if (cs.classic) {
        // A classic program's loops need not close inside the IF they
        // opened in: its NEXT finds its level at run time.
        emitclassicnext(cs, nextvariable(cs));
    } else {
        // The loop still closes, so that what follows is checked as written.
        (void)forclosesinorder(cs);
        emitbyte(cs, common::opnext);
    }
    std::string rest = restofline(cs.source);
    if (rest.empty() || rest.back() != '\n') rest += "\n";
    replaceline(cs.source, forexitlabel(cs.nesting) + ": " + rest);
}

} // namespace compiler
