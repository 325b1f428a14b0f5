// The file statements: OPEN, CLOSE, GET and PUT (dispatched by their
// token), and FIELD, MKDIR, RMDIR and KILL (compiled by the preprocessor as
// it meets their keyword). Operands are items cut from the statement text:
// a blank-ended item stops at a blank or a comma outside quotes and
// parentheses, a comma-ended one only at a comma.
#include <string>

#include "common/opcodes.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

bool startswith(const std::string& item, const char* word) {
    size_t i = item.find_first_not_of(' ');
    return i != std::string::npos && item.compare(i, std::char_traits<char>::length(word), word) == 0;
}

// The blank-ended item that starts at the first non-blank character at or
// after p; p is left on its terminator.
std::string takeitem(compilestate& cs, int& p, int tflag = 1) {
    p = skipblanks(cs.source.statement, p) - 1;
    return pullexpression(p, cs.source.statement, tflag);
}

// An item with a number sign in front has the sign blanked.
std::string dropnumbersign(std::string item) {
    size_t i = item.find_first_not_of(' ');
    if (i != std::string::npos && item[i] == '#') item[i] = ' ';
    return item;
}

struct modeword {
    const char* word;
    int mode;
};
constexpr modeword modewords[] = {{"RANDOM", 1}, {"APPEND", 5}, {"INPUT", 2}, {"OUTPUT", 3}, {"BINARY", 4}};

} // namespace

// OPEN name [FOR mode] AS [#]n [[,] LEN = length]
//   229, E(name), E(n), E(length), mode byte, 0, 0
// The name ends at a comma, or at a blank followed by FOR or AS. Only a
// RANDOM channel takes a length (128 when none is given).
void doopen(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int i = skipblanks(s, cs.source.mainthingp + 1);
    std::string name;
    bool instringflag = false;
    // A comma ends the name even inside parentheses, as in OPEN
    // LEFT$(F$, 8) FOR ...; what follows then is no FOR or AS part.
    int depth = 0;
    bool cutinside = false;
    for (;; ++i) {
        uint8_t c = chr(s, i);
        if (c == '\n' || c == 0) {
            error(cs, erropen);
            return;
        }
        if (c == '"') instringflag = !instringflag;
        if (!instringflag) {
            if (c == '(') ++depth;
            if (c == ')' && depth > 0) --depth;
            if (c == ',') {
                cutinside = depth > 0;
                break;
            }
            if (c == ' ' && ((chr(s, i + 1) == 'F' && chr(s, i + 2) == 'O' && chr(s, i + 3) == 'R') ||
                             (chr(s, i + 1) == 'A' && chr(s, i + 2) == 'S')))
                break;
        }
        name += char(c);
    }
    int p = i + 1;
    int savei = skipblanks(s, p);
    std::string word = takeitem(cs, p);
    int filemode = 1;
    if (startswith(word, "FOR")) {
        std::string mode = takeitem(cs, p);
        filemode = 0;
        for (const modeword& m : modewords)
            if (startswith(mode, m.word)) {
                filemode = m.mode;
                break;
            }
        if (filemode == 0) {
            error(cs, erropenmode);
            return;
        }
    } else {
        p = savei;
    }
    int asstart = skipblanks(s, p);
    word = takeitem(cs, p);
    if (!startswith(word, "AS")) {
        error(cs, erropenas,
              cutinside ? "the comma inside the parentheses ends the file name; set a string variable to the "
                          "name first and OPEN that"
                        : "");
        return;
    }
    // The file number runs to a comma, to LEN after a blank, or to the end
    // (AS#1 may be written without a blank).
    p = skipblanks(s, asstart + 2);
    std::string number;
    for (int depth = 0; chr(s, p) != '\n' && chr(s, p) != 0; ++p) {
        uint8_t c = chr(s, p);
        if (c == '"') instringflag = !instringflag;
        if (!instringflag) {
            if (c == '(') ++depth;
            if (c == ')' && depth > 0) --depth;
            if (depth == 0 && (c == ',' || (c == ' ' && chr(s, p + 1) == 'L' && chr(s, p + 2) == 'E' &&
                                            chr(s, p + 3) == 'N')))
                break;
        }
        number += char(c);
    }
    number = dropnumbersign(number);
    if (isblanktext(number)) {
        error(cs, erropenas);
        return;
    }
    std::string length = "128";
    if (filemode != 1) {
        length = "1";
    } else {
        int q = skipblanks(s, p);
        if (chr(s, q) == ',') q = skipblanks(s, q + 1);
        if (chr(s, q) == 'L' && chr(s, q + 1) == 'E' && chr(s, q + 2) == 'N') {
            q = skipblanks(s, q + 3);
            if (chr(s, q) != '=') {
                error(cs, errlenspec);
                return;
            }
            ++q;
            length = takeitem(cs, q, 0);
            if (isblanktext(length)) {
                error(cs, errlenspec);
                return;
            }
        }
    }
    emitbyte(cs, common::opopen);
    compileexpression(cs, name);
    compileexpression(cs, number);
    compileexpression(cs, length);
    emitbyte(cs, filemode);
    emitbyte(cs, 0);
    emitbyte(cs, 0);
}

// CLOSE [#n [, #n ...]]
//   231, E(n) for each channel named; 231, E(0) closes every channel.
void doclose(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int p = skipblanks(s, cs.source.mainthingp + 1);
    if (chr(s, p) == '\n' || chr(s, p) == 0) {
        emitbyte(cs, common::opclose);
        compileexpression(cs, "0");
        return;
    }
    std::vector<std::string> numbers;
    for (;;) {
        if (chr(s, p) != '#') {
            error(cs, errclose);
            return;
        }
        std::string number = dropnumbersign(takeitem(cs, p));
        if (isblanktext(number)) {
            error(cs, errclose);
            return;
        }
        numbers.push_back(number);
        p = skipblanks(s, p);
        if (chr(s, p) != ',') break;
        p = skipblanks(s, p + 1);
    }
    if (chr(s, p) != '\n' && chr(s, p) != 0) {
        error(cs, errclose);
        return;
    }
    for (const std::string& n : numbers) {
        emitbyte(cs, common::opclose);
        compileexpression(cs, n);
    }
}

namespace {

// GET and PUT: [#]n [, p [, v]]. The commas of the whole statement decide
// the form, also those inside quotes and parentheses.
void dotransfer(compilestate& cs, int noposition, int position, int third, int err) {
    const std::string& s = cs.source.statement;
    int commas = 0;
    for (int k = cs.source.mainthingp + 1; chr(s, k) != '\n' && chr(s, k) != 0; ++k)
        if (chr(s, k) == ',') ++commas;
    int p = cs.source.mainthingp + 1;
    std::string number = dropnumbersign(takeitem(cs, p, 0));
    if (isblanktext(number)) {
        error(cs, err);
        return;
    }
    std::string record = "0", item;
    auto next = [&]() {
        while (chr(s, p) == ' ' || chr(s, p) == ',')
            ++p;
        return takeitem(cs, p, 0);
    };
    if (commas >= 1) {
        std::string r = next();
        if (!isblanktext(r)) record = r;
    }
    if (commas >= 2) {
        item = next();
        if (isblanktext(item)) {
            error(cs, err);
            return;
        }
    }
    emitbyte(cs, commas == 0 ? noposition : commas == 1 ? position : third);
    compileexpression(cs, number);
    if (commas >= 1) compileexpression(cs, record);
    if (commas >= 2) compileexpression(cs, item);
}

} // namespace

// GET [#]n [, record [, v]]: 244 E(n); 7 E(n) E(record); 8 E(n) E(record) E(v)
void doget(compilestate& cs) {
    dotransfer(cs, common::opgetfile, common::opgetrec, common::opgetrecx, errget);
}

// PUT [#]n [, record [, s]]: 245 E(n); 5 E(n) E(record); 6 E(n) E(record) E(s)
void doput(compilestate& cs) {
    dotransfer(cs, common::opputfile, common::opputrec, common::opputrecx, errput);
}

// FIELD [#]n, width AS v [, width AS v ...]
//   236 E(n), then 3 E(width) E(v) for the first entry, 4 E(width) E(v) for
//   each further one.
void dofield(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int p = cs.source.lastp;
    std::string number = dropnumbersign(takeitem(cs, p));
    if (isblanktext(number)) {
        error(cs, errsyntax);
        return;
    }
    emitbyte(cs, common::opfilenum);
    compileexpression(cs, number);
    int fieldcount = 0;
    for (;;) {
        while (chr(s, p) == ' ' || chr(s, p) == ',')
            ++p;
        if (chr(s, p) == '\n' || chr(s, p) == 0) return;
        std::string width = takeitem(cs, p);
        p = skipblanks(s, p);
        if (chr(s, p) != 'A' || chr(s, p + 1) != 'S') {
            error(cs, errfield);
            return;
        }
        p += 2;
        emitbyte(cs, fieldcount == 0 ? common::opfield : common::opfieldnext);
        ++fieldcount;
        compileexpression(cs, width);
        std::string target = takeitem(cs, p);
        if (isblanktext(target)) {
            error(cs, errfield);
            return;
        }
        compileexpression(cs, target);
    }
}

// MKDIR name, RMDIR name, KILL name: 246 / 247 / 248, E(name). The name is
// the whole rest of the statement, so KILL "OLD" + ".TXT" removes OLD.TXT.
void filestuff(compilestate& cs) {
    int p = cs.source.lastp;
    std::string name = takeitem(cs, p, 0);
    if (isblanktext(name)) {
        error(cs, errsyntax);
        return;
    }
    emitbyte(cs, cs.source.mainthing);
    compileexpression(cs, name);
}

// SETCOM [#]n, settings
//   10, E(n), E(settings)
// The settings are the whole rest of the statement, commas and all. A
// number sign before the file number is dropped, as in the other channel
// statements (kept, it would make the number a variable of that name).
void dosetcom(compilestate& cs) {
    const std::string& s = cs.source.statement;
    int p = cs.source.lastp;
    std::string number = dropnumbersign(takeitem(cs, p, 0));
    if (isblanktext(number)) {
        error(cs, errsetcom);
        return;
    }
    p = skipblanks(s, p);
    if (chr(s, p) == ',') ++p;
    std::string settings = s.substr(size_t(p), size_t(endofstatement(s) - p));
    if (isblanktext(settings)) {
        error(cs, errsetcom); // no settings: the statement would lack its operand
        return;
    }
    emitbyte(cs, common::opsetcom);
    compileexpression(cs, number);
    compileexpression(cs, settings);
}

} // namespace compiler
