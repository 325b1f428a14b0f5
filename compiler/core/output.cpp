// The console and data statements: PRINT, LPRINT, WRITE and PRINT USING,
// INPUT and LINE INPUT, READ, DATA, DIM, COMMON, CHAIN, COLOR, LOCATE and
// SETERRLEVEL. Each writes its opcodes followed by expression blocks; the
// file-number prefix (236 and its block) is already written when PRINT #,
// WRITE #, INPUT # and LINE INPUT # get here.
#include <cctype>
#include <string>
#include <vector>

#include "common/opcodes.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {
void standarddata(compilestate& cs, const std::string& text);
}

namespace {

struct listitem {
    std::string text;
    char separator = 0; // the separator that ends the item, 0 at the end of the statement
};

// Cuts the statement from offset `from` to its newline into items at the
// separator characters found outside double quotes and parentheses (a
// depth that never goes below 0).
std::vector<listitem> splitlist(const std::string& s, int from, const char* separators) {
    std::vector<listitem> items;
    const int end = endofstatement(s);
    for (int i = from;;) {
        int cut = findoutside(s, i, separators, end);
        listitem item;
        if (i < cut) item.text = s.substr(size_t(i), size_t(cut - i));
        if (cut >= end) {
            items.push_back(item);
            return items;
        }
        item.separator = s[size_t(cut)];
        items.push_back(item);
        i = cut + 1;
    }
}

// The text after the statement's token.
int aftertoken(const compilestate& cs) { return cs.source.mainthingp + 1; }

} // namespace

// PRINT [items], PRINT #n, [items], WRITE [#n,] items. Each item gets the
// opcode chosen by the separator after it; a trailing separator leaves
// the last item without a line end.
void doprint(compilestate& cs) {
    const int op = cs.source.mainthing; // 200, 232 or 250
    const int from = aftertoken(cs);
    const std::string rest =
        cs.source.statement.substr(size_t(from), size_t(endofstatement(cs.source.statement) - from));
    if (isblanktext(rest)) {
        // Only the line end: the item is an empty literal.
        emitbyte(cs, op);
        compileexpression(cs, "\"\"");
        return;
    }
    for (const listitem& item : splitlist(cs.source.statement, from, ";,")) {
        // In a standard program a comma after nothing still moves to the
        // next zone (PRINT ,,"X"): the item is an empty literal.
        bool zoneonly = (cs.standard || cs.classic) && op == common::opprint && item.separator == ',' &&
                        isblanktext(item.text);
        if (isblanktext(item.text) && !zoneonly) continue;
        int itemop = op;
        if (item.separator != 0) {
            if (op == common::opprint)
                itemop = item.separator == ';' ? common::opprintsemi : common::opprintcomma;
            else if (op == common::opfprint)
                itemop = item.separator == ';' ? common::opfprintsemi : common::opfprintcomma;
            else
                itemop = common::opwritesep;
        }
        emitbyte(cs, itemop);
        compileexpression(cs, zoneonly ? "\"\"" : item.text);
    }
}

// PRINT [#n,] USING format; item [; item ...]. The format runs to the first
// semicolon (commas do not end it); each item is 227 when a separator
// follows it, 230 when it ends the statement.
void doprintf(compilestate& cs) {
    const int op = cs.source.mainthing; // 226 or 233
    std::vector<listitem> parts = splitlist(cs.source.statement, aftertoken(cs), ";");
    if (isblanktext(parts[0].text)) {
        error(cs, errusing);
        return;
    }
    emitbyte(cs, op);
    compileexpression(cs, parts[0].text);
    if (parts[0].separator == 0) return;
    const int from = aftertoken(cs) + int(parts[0].text.size()) + 1;
    for (const listitem& item : splitlist(cs.source.statement, from, ";,")) {
        if (isblanktext(item.text)) continue;
        emitbyte(cs, item.separator != 0 ? common::opprintuc : common::opprintulast);
        compileexpression(cs, item.text);
    }
}

namespace {

// A string variable or string array element: the name before any "(" ends in "$".
bool namesastring(const std::string& item) {
    size_t end = item.find('(');
    std::string name = item.substr(0, end);
    size_t last = name.find_last_not_of(' ');
    return last != std::string::npos && name[last] == '$';
}

} // namespace

// INPUT [;] ["prompt"{;|,}] v [, v ...], LINE INPUT likewise, INPUT #n, v
// [, v ...] and LINE INPUT #n, v. The keyboard forms print their prompt
// as a PRINT item followed by ';': after a semicolon the prompt gets "? ",
// after a comma it stays as written, and without one it is "? ".
void doinput(compilestate& cs) {
    const int op = cs.source.mainthing; // 210, 237, 238, 211 or 243
    int p = aftertoken(cs);
    std::string prompt;
    const bool lineinput = op == common::oplineinput;
    const bool keyboard = op == common::opinput || op == common::opinputcomma || lineinput;
    if (keyboard) {
        p = skipblanks(cs.source.statement, p);
        if (op == common::opinputcomma && chr(cs.source.statement, p) == ';')
            p = skipblanks(cs.source.statement, p + 1);
        if (chr(cs.source.statement, p) == '"') {
            int q = p + 1;
            while (chr(cs.source.statement, q) != '"' && chr(cs.source.statement, q) != '\n' &&
                   chr(cs.source.statement, q) != 0)
                q++;
            std::string text = cs.source.statement.substr(size_t(p + 1), size_t(q - p - 1));
            if (chr(cs.source.statement, q) == '"') q++;
            q = skipblanks(cs.source.statement, q);
            // LINE INPUT of a classic program adds no question mark.
            bool plain = cs.classic && lineinput;
            if (chr(cs.source.statement, q) == ';') {
                prompt = "\"" + text + (plain ? "\"" : "? \"");
            } else if (chr(cs.source.statement, q) == ',') {
                prompt = "\"" + text + "\"";
            } else {
                warning(cs, errinput, "a ; or , must follow the prompt");
                return;
            }
            p = q + 1;
        } else {
            prompt = cs.classic && lineinput ? "\"\"" : "\"? \"";
        }
    }
    std::vector<listitem> vars;
    for (const listitem& item : splitlist(cs.source.statement, p, ","))
        if (!isblanktext(item.text)) vars.push_back(item);
    if (vars.empty()) {
        // A prompt with nothing to read into.
        warning(cs, errinput, "no variable to read into");
        return;
    }
    // LINE INPUT reads the whole line, commas included, into one string.
    if (lineinput && (vars.size() != 1 || !namesastring(vars[0].text))) {
        warning(cs, errinput, "LINE INPUT reads one string variable");
        return;
    }
    if (keyboard) {
        emitbyte(cs, common::opprintsemi);
        compileexpression(cs, prompt);
    }
    for (const listitem& item : vars) {
        int itemop = op;
        if (keyboard && item.separator == ',') itemop = common::opinputcomma;
        emitbyte(cs, itemop);
        compileexpression(cs, item.text);
    }
}

// READ v [, v ...], called by the preprocessor with the token in place:
// the first variable stays in this statement, the rest of the list goes
// back into inputline as a READ statement of its own, ahead of the rest
// of the physical line.
void readmultiple(compilestate& cs) {
    std::string& s = cs.source.statement;
    int t = cs.source.mainthingp;
    if (chr(s, t) != common::opread) {
        size_t found = s.find(char(common::opread));
        if (found == std::string::npos) return;
        t = int(found);
    }
    const int end = endofstatement(s);
    const int cut = findoutside(s, skipblanks(s, t + 1), ", ", end);
    int r = skipblanks(s, cut);
    if (chr(s, r) == ',') r++;
    std::string rest = s.substr(size_t(r), size_t(end - r));
    if (isblanktext(rest)) return;

    insertstatements(cs.source, "READ " + rest + ": ");
    for (int k = cut; k < end; k++)
        s[size_t(k)] = ' ';
}

// READ v: one variable per statement.
void doread(compilestate& cs) {
    const int from = aftertoken(cs);
    std::string var =
        cs.source.statement.substr(size_t(from), size_t(endofstatement(cs.source.statement) - from));
    if (isblanktext(var)) {
        error(cs, errsyntax);
        return;
    }
    emitbyte(cs, common::opread);
    compileexpression(cs, var);
}

// DATA items: 223, the item text as written, 0, then the 4-byte link that
// the next DATA statement fills in with the offset of its 223.
void dodata(compilestate& cs) {
    if (cs.output.lastdatapointer != 0 &&
        cs.output.lastdatapointer + common::labelrefsize <= cs.output.runpoint)
        common::putlabelref(&cs.output.runtime[cs.output.lastdatapointer], uint16_t(cs.output.runpoint));
    // RESTORE without a label starts again at the first DATA statement.
    if (cs.output.firstdatapointer == 0) putlabel1(cs, firstdatalabel, 1);
    emitbyte(cs, common::opdata);
    if (cs.output.firstdatapointer == 0) {
        cs.output.firstdatapointer = cs.output.runpoint;
        cs.output.datapointer = cs.output.runpoint;
    }
    // The blanks that end the statement are not part of its last item: an
    // unquoted item is read up to the zero byte.
    int end = endofstatement(cs.source.statement);
    const int start = skipblanks(cs.source.statement, aftertoken(cs));
    while (end > start && chr(cs.source.statement, end - 1) == ' ')
        end--;
    if (cs.standard) standarddata(cs, cs.source.statement.substr(size_t(start), size_t(end - start)));
    for (int i = start; i < end; i++)
        emitbyte(cs, chr(cs.source.statement, i));
    emitbyte(cs, 0);
    cs.output.lastdatapointer = cs.output.runpoint;
    for (int k = 0; k < 4; k++)
        emitbyte(cs, 0);
}

// DIM a(d [, d ...]) [, b(...) ...]: one 207 per array with its type, its
// number, its dimension count and one block per upper bound. A bound
// cannot hold a parenthesis or a comma.
namespace {
void dimitems(compilestate& cs);

// The items of a standard DATA statement: none empty, and an unquoted one
// of letters, digits, blanks, + - and . only.
void standarddata(compilestate& cs, const std::string& text) {
    bool bad = false;
    size_t p = 0;
    for (;;) {
        while (p < text.size() && text[p] == ' ')
            ++p;
        if (p < text.size() && text[p] == '"') {
            size_t close = text.find('"', p + 1);
            p = close == std::string::npos ? text.size() : close + 1;
            while (p < text.size() && text[p] == ' ')
                ++p;
        } else {
            size_t e = text.find(',', p);
            if (e == std::string::npos) e = text.size();
            std::string item = text.substr(p, e - p);
            while (!item.empty() && item.back() == ' ')
                item.pop_back();
            if (item.empty()) bad = true;
            for (char c : item)
                if (!(std::isalnum(uint8_t(c)) || c == ' ' || c == '+' || c == '-' || c == '.')) bad = true;
            p = e;
        }
        if (p >= text.size()) break;
        if (text[p] != ',') {
            bad = true;
            break;
        }
        ++p;
    }
    if (bad) error(cs, errstandard);
}
} // namespace

// DIM a(b, ...), ...: one 207 per array. In a standard program DIM declares
// rather than runs: its bytes go into the block that makes the arrays
// before the first statement (endstandard), wherever it stands.
void handledim(compilestate& cs) {
    unsigned from = cs.output.runpoint;
    dimitems(cs);
    if (!cs.standard || cs.output.runtimefull) return;
    cs.output.standarddims.insert(cs.output.standarddims.end(), cs.output.runtime.begin() + from,
                                  cs.output.runtime.begin() + cs.output.runpoint);
    cs.output.runpoint = from;
}

namespace {
void dimitems(compilestate& cs) {
    const std::string& s = cs.source.statement;
    const int end = endofstatement(s);
    int i = aftertoken(cs);
    for (;;) {
        while (i < end && (s[size_t(i)] == ' ' || s[size_t(i)] == ','))
            i++;
        if (i >= end) return;
        std::string name;
        while (i < end && s[size_t(i)] != '(') {
            if (s[size_t(i)] != ' ' && s[size_t(i)] != ',') name.push_back(s[size_t(i)]);
            i++;
        }
        if (i >= end || name.empty()) {
            error(cs, errdim);
            return;
        }
        // The bounds, up to the closing parenthesis.
        std::vector<std::string> bounds;
        std::string bound;
        int j = i + 1;
        for (; j < end && s[size_t(j)] != ')'; j++) {
            if (s[size_t(j)] == ',') {
                bounds.push_back(bound);
                bound.clear();
            } else if (s[size_t(j)] != ' ') {
                bound.push_back(s[size_t(j)]);
            }
        }
        bounds.push_back(bound);
        if (j >= end) {
            error(cs, errdim);
            return;
        }
        for (const std::string& b : bounds)
            if (b.empty()) {
                error(cs, errdim);
                return;
            }
        const std::string arrayname = "(" + name;
        const int type = gettype(cs, arrayname);
        const int number = findname(cs, arrayname, type);
        if (number < 0) return;
        // A standard array is dimensioned once, before it is used, and with
        // OPTION BASE 1 not to a bound of 0.
        if (cs.standard && number < common::maxarrays &&
            (cs.names.adimensions[size_t(number)] != 0 || cs.names.arrayuse[size_t(number)].second != 0 ||
             !standardname(name, true)))
            error(cs, errstandard);
        if (cs.standard && cs.names.optionbase == 1)
            for (const std::string& b : bounds)
                if (b == "0") error(cs, errstandard);
        if (number < common::maxarrays) cs.names.adimensions[size_t(number)] = int(bounds.size());
        cs.names.arrayseen = true;
        emitbyte(cs, common::opdim);
        emitbyte(cs, type);
        emitword(cs, number);
        emitbyte(cs, int(bounds.size()));
        for (const std::string& b : bounds)
            compileexpression(cs, b);
        i = j + 1;
    }
}
} // namespace

// COMMON a, b(), c$ ...: declares the shared names first, so they take the
// lowest numbers of their kind, and counts them for the image. Writes no
// bytecode.
void docommon(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int from = cs.source.lastp;
    if (from <= cs.source.firstp) from = cs.source.firstp + 1;
    for (const listitem& item : splitlist(s, from, ",")) {
        std::string n;
        for (char c : item.text)
            if (c != ' ') n.push_back(c);
        if (n.empty()) continue;
        size_t paren = n.rfind('(');
        if (paren != std::string::npos) n = "(" + n.substr(0, paren);
        const int type = gettype(cs, n);
        int number = 0;
        int* count = nullptr;
        switch (type) {
        case common::otintvar: count = &cs.names.endcomint; break;
        case common::otfloatvar: count = &cs.names.endcomfloat; break;
        case common::otstringvar: count = &cs.names.endcomstring; break;
        case common::otfloatarray:
        case common::otstringarray:
        case common::otintarray: count = &cs.names.endcomarray; break;
        default: continue;
        }
        if (lookupname2(cs.names, n, type, number)) continue;
        putname2(cs, n, type);
        if (cs.diag.killflag) return;
        ++*count;
    }
}

// CHAIN file: the name runs to the next blank outside quotes and
// parentheses, or a comma.
void dochain(compilestate& cs) {
    int p = cs.source.lastp;
    if (p <= cs.source.firstp) p = cs.source.firstp + 1;
    while (chr(cs.source.statement, p + 1) == ' ')
        p++;
    if (chr(cs.source.statement, p) != ' ' && chr(cs.source.statement, p) != '\n') p--;
    std::string name = pullexpression(p, cs.source.statement, 1);
    if (isblanktext(name)) {
        error(cs, errsyntax);
        return;
    }
    emitbyte(cs, common::opchain);
    compileexpression(cs, name);
}

// COLOR f, b
void setupcolor(compilestate& cs) {
    int p = cs.source.mainthingp;
    std::string first = pullexpression(p, cs.source.statement, 0);
    if (chr(cs.source.statement, p) != ',') {
        error(cs, errcolor);
        return;
    }
    std::string second = pullexpression(p, cs.source.statement, 0);
    if (isblanktext(first) || isblanktext(second)) {
        error(cs, errcolor);
        return;
    }
    emitbyte(cs, common::opcolor);
    compileexpression(cs, first);
    compileexpression(cs, second);
}

// LOCATE row, column [, cursor]: a missing cursor value is 1 (shown).
void dolocate(compilestate& cs) {
    int p = cs.source.mainthingp;
    std::string row = pullexpression(p, cs.source.statement, 0);
    if (chr(cs.source.statement, p) != ',') {
        error(cs, errlocate);
        return;
    }
    std::string column = pullexpression(p, cs.source.statement, 0);
    std::string cursor = "1";
    if (chr(cs.source.statement, p) == ',') {
        std::string given = pullexpression(p, cs.source.statement, 0);
        if (!isblanktext(given)) cursor = given;
    }
    if (isblanktext(row) || isblanktext(column)) {
        error(cs, errlocate);
        return;
    }
    emitbyte(cs, common::oplocate);
    compileexpression(cs, row);
    compileexpression(cs, column);
    compileexpression(cs, cursor);
}

// SETERRLEVEL n: 5 traps errors from 1000 up, anything else ends the run
// at every error.
void doseterrlevel(compilestate& cs) {
    int p = cs.source.mainthingp;
    std::string level = pullexpression(p, cs.source.statement, 0);
    if (isblanktext(level)) {
        error(cs, errseterrlevel);
        return;
    }
    emitbyte(cs, common::opseterrlevel);
    compileexpression(cs, level);
}

} // namespace compiler
