// The source reader and preprocessor: physical lines (with include files
// and metacommands), statements cut at colons, upper case outside quotes,
// comments removed, operator digraphs and AND/OR turned into their codes,
// label definitions, LET dropped, and the statement keyword replaced by its
// token or compiled on the spot.
#include <cstdlib>
#include <cstring>

#include "compiler/core/compiler.h"

namespace compiler {

namespace {

bool isupperletter(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool isdigitchar(uint8_t c) { return c >= '0' && c <= '9'; }
uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

// Case-insensitive match of a word at offset i.
bool wordat(const std::string& s, int i, const char* word) {
    for (int k = 0; word[k]; ++k)
        if (upper(chr(s, i + k)) != uint8_t(word[k])) return false;
    return true;
}

int skipblanks(const std::string& s, int i) {
    while (chr(s, i) == ' ') ++i;
    return i;
}

// Keeps the invariant that a statement ends with its newline, after an
// edit has overwritten it.
void endwithnewline(std::string& s) {
    if (s.empty() || s.back() != '\n') s += '\n';
}

// Reads up to maxline - 1 characters or through the newline. The end of a
// DOS text file (CR LF line ends, an optional end mark 26) reads as the
// text it stands for.
bool readpiece(FILE* f, std::string& out, bool& sawnewline) {
    out.clear();
    sawnewline = false;
    while (int(out.size()) < maxline - 1) {
        int c = getc(f);
        if (c == EOF || c == 26) {
            if (c == 26) {
                while (getc(f) != EOF) {
                }
            }
            break;
        }
        if (c == '\n') {
            if (!out.empty() && out.back() == '\r') out.pop_back();
            out += '\n';
            sawnewline = true;
            return true;
        }
        out += char(c);
    }
    if (!out.empty() && out.back() == '\r') {
        // A CR at the cut of a long line may be the first half of a line end.
        int c = getc(f);
        if (c == '\n') {
            out.back() = '\n';
            sawnewline = true;
            return true;
        }
        if (c != EOF) ungetc(c, f);
    }
    return !out.empty();
}

} // namespace

int legalvariable(int c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 1;
    switch (c) {
    case '"':
    case '~':
    case '`':
    case '&':
    case '|':
    case '.': return 1;
    case '[':
    case ']': return 2;
    case '%':
    case '#':
    case '!':
    case '$': return 3;
    default: break;
    }
    return (c >= '0' && c <= '9') ? 2 : 0;
}

// --- line reader

void getstatementa(compilestate& cs) {
    cs.inputline.assign(1, '\n');
    std::string line;
    bool sawnewline = false;
    for (;;) {
        includelayout& top = cs.fnumber[size_t(cs.fnumberlevel)];
        if (top.fp && readpiece(top.fp.get(), line, sawnewline)) break;
        if (cs.fnumberlevel == 0) {
            cs.filestatus = 0;
            return;
        }
        top.fp.reset();
        --cs.fnumberlevel;
    }
    includelayout& top = cs.fnumber[size_t(cs.fnumberlevel)];
    // A piece of a long line keeps the physical line number it began on.
    if (top.line == 0 || top.atlinestart) ++top.line;
    top.atlinestart = sawnewline;
    cs.currentpos = {top.name, top.line};

    if (cs.debuglevel == 2 && cs.debugnumber) {
        fprintf(cs.debugnumber.get(), "%u  ", cs.runpoint);
        fwrite(line.data(), 1, line.size(), cs.debugnumber.get());
    }

    cs.einputline = line;
    if (!cs.einputline.empty() && cs.einputline.back() == '\n') cs.einputline.pop_back();
    if (line.empty() || line.back() != '\n') line += '\n';

    bool instring = false;
    int cut = -1;
    for (int i = 0; i < int(line.size()) && line[size_t(i)] != '\n' && line[size_t(i)] != '\0'; ++i) {
        uint8_t c = uint8_t(line[size_t(i)]);
        if (c == '"') instring = !instring;
        if (!instring) line[size_t(i)] = char(upper(c));
        if (i == 3 && c == ' ' && line.compare(0, 3, "REM") == 0) {
            int j = skipblanks(line, 4);
            if (wordat(line, j, "WINDOWS")) setwindows(cs, line, j + 7);
            if (chr(line, j) == '$') metacheck(cs, line, j + 1);
            cut = 0;
            break;
        }
        if (!instring && c == ' ' && i >= 4 && line[size_t(i) - 4] == ' ' && line.compare(size_t(i) - 3, 3, "REM") == 0) {
            int j = skipblanks(line, i + 1);
            if (wordat(line, j, "WINDOWS")) setwindows(cs, line, j + 7);
            if (chr(line, j) == '$') metacheck(cs, line, j + 1);
            cut = i - 3;
            break;
        }
        if (!instring && c == '\'') {
            int j = skipblanks(line, i + 1);
            if (chr(line, j) == '$') metacheck(cs, line, j + 1);
            cut = i;
            break;
        }
    }
    if (cut >= 0) {
        line.resize(size_t(cut));
        line += '\n';
    }
    cs.inputline = line;
    ++cs.filelinenumber;
}

// REM $INCLUDE: 'name' — i is just after the dollar sign.
void metacheck(compilestate& cs, const std::string& line, int i) {
    if (!wordat(line, i, "INCLUDE")) return;
    i += 7;
    while (chr(line, i) != ':') {
        if (chr(line, i) == 0 || chr(line, i) == '\n') return;
        ++i;
    }
    while (chr(line, i) != '\'' && chr(line, i) != 0 && chr(line, i) != '\n') ++i;
    std::string name;
    if (chr(line, i) == '\'') {
        ++i;
        while (chr(line, i) != '\'' && chr(line, i) != 0 && chr(line, i) != '\n') name += char(line[size_t(i++)]);
    }
    if (cs.fnumberlevel >= maxincludes - 1) {
        warning(cs, warnincludedepth);
        return;
    }
    // A name that does not fit the 95-character buffer cannot be opened.
    if (name.empty() || name.size() > 95) {
        warning(cs, warnincludeaccess);
        return;
    }
    FILE* f = fopen(name.c_str(), "rb");
    std::string opened = name;
    if (!f && name[0] != '/') {
        // Also look beside the file that includes it.
        const std::string& parent = cs.fnumber[size_t(cs.fnumberlevel)].name;
        size_t slash = parent.rfind('/');
        if (slash != std::string::npos) {
            opened = parent.substr(0, slash + 1) + name;
            f = fopen(opened.c_str(), "rb");
        }
    }
    if (!f) {
        warning(cs, warnincludeaccess);
        return;
    }
    ++cs.fnumberlevel;
    includelayout& inc = cs.fnumber[size_t(cs.fnumberlevel)];
    inc.fp.reset(f);
    inc.name = opened;
    inc.line = 0;
    inc.atlinestart = true;
}

// REM WINDOWS SIZE left, top, right, bottom and REM WINDOWS NAME "caption";
// lastp is just after the word WINDOWS.
void setwindows(compilestate& cs, const std::string& line, int lastp) {
    int i = skipblanks(line, lastp);
    if (wordat(line, i, "SIZE")) {
        i += 4;
        int values[4] = {0, 0, 0, 0};
        bool present[4] = {true, false, false, false};
        for (int k = 0; k < 4; ++k) {
            if (k > 0 && !present[k]) break;
            std::string text;
            bool instring = false;
            int depth = 0;
            for (;; ++i) {
                uint8_t c = chr(line, i);
                if (c == 0 || c == '\n') break;
                if (c == '"') instring = !instring;
                if (!instring && c == '(') ++depth;
                if (!instring && c == ')' && depth > 0) --depth;
                if (!instring && depth == 0 && c == ',') {
                    ++i;
                    if (k < 3) present[k + 1] = true;
                    break;
                }
                text += char(c);
            }
            values[k] = int(strtol(text.c_str(), nullptr, 10));
        }
        if (!present[1] || !present[2]) {
            error(cs, errwindowsize);
        } else if (!present[3]) {
            warning(cs, errwindowsize);
        } else {
            cs.leftcol = values[0];
            cs.toprow = values[1];
            cs.rightcol = values[2];
            cs.bottomrow = values[3];
        }
        return;
    }
    if (wordat(line, i, "NAME")) {
        i += 4;
        while (chr(line, i) != '"') {
            if (chr(line, i) == 0 || chr(line, i) == '\n') {
                warning(cs, warnunrecognized);
                return;
            }
            ++i;
        }
        ++i;
        std::string caption;
        while (chr(line, i) != '"' && chr(line, i) != 0 && chr(line, i) != '\n' && caption.size() < windownamemax)
            caption += char(line[size_t(i++)]);
        cs.windowname = caption;
        return;
    }
    warning(cs, warnunrecognized);
}

// --- statements

void inputtoraw(compilestate& cs) {
    if (!cs.statement.empty()) return;
    if (cs.inputposition > 500) {
        fatalerror(cs, errlinetoolong);
        return;
    }
    bool instring = false;
    int i = cs.inputposition;
    std::string s;
    for (;; ++i) {
        uint8_t c = chr(cs.inputline, i);
        if (c == 0 || c == '\n') {
            s += " \n";
            cs.inputposition = 0;
            cs.inputline.clear();
            break;
        }
        if (c == '"') instring = !instring;
        if (c == ':' && !instring) {
            s += '\n';
            cs.inputposition = i + 1;
            break;
        }
        s += char(c);
    }
    cs.statement = s;
}

void crunch(std::string& statement, int ii) {
    if (ii >= 0 && size_t(ii) < statement.size() && statement[size_t(ii)] != '\n') statement.erase(size_t(ii), 1);
}

void makeupper(std::string& s) {
    bool instring = false;
    for (int i = 0; i < int(s.size()) && s[size_t(i)] != '\n' && s[size_t(i)] != '\0'; ++i) {
        uint8_t c = uint8_t(s[size_t(i)]);
        if (c == '"') {
            instring = !instring;
            continue;
        }
        if (instring) continue;
        if (c == '\t') c = ' ';
        c = upper(c);
        s[size_t(i)] = char(c);
        auto before = [&](int k) { return k < 0 ? uint8_t('\n') : chr(s, k); };
        auto opener = [](uint8_t b) { return b == ' ' || b == ')'; };
        auto closer = [](uint8_t b) { return b == ' ' || b == '('; };
        // OR and AND count only between blanks or parentheses. The character
        // after the word is blanked when it is a blank; a "(" stays, since
        // the expression needs it.
        if (c == 'O' && upper(chr(s, i + 1)) == 'R' && opener(before(i - 1)) && closer(upper(chr(s, i + 2)))) {
            s[size_t(i)] = ' ';
            s[size_t(i) + 1] = char(216);
            ++i;
            continue;
        }
        if (c == 'A' && upper(chr(s, i + 1)) == 'N' && upper(chr(s, i + 2)) == 'D' && opener(before(i - 1)) &&
            closer(chr(s, i + 3))) {
            s[size_t(i)] = ' ';
            s[size_t(i) + 1] = ' ';
            s[size_t(i) + 2] = char(218);
            i += 2;
            continue;
        }
        uint8_t d = chr(s, i + 1);
        int code = 0;
        if ((c == '<' && d == '=') || (c == '=' && d == '<')) code = 219;
        if ((c == '>' && d == '=') || (c == '=' && d == '>')) code = 217;
        if (c == '<' && d == '>') code = 220;
        if (code) {
            s[size_t(i)] = char(code);
            crunch(s, i + 1);
        }
    }
}

int compare(const std::string& s, int namep, const char* keyword, int length) {
    if (int(strlen(keyword)) != length) return 1;
    for (int k = 0; k < length; ++k) {
        uint8_t c = chr(s, namep + k);
        uint8_t w = uint8_t(keyword[k]);
        if (c != w && uint8_t(c - 32) != w) return 1;
    }
    return 0;
}

void substitute(std::string& statement, int mfirstp, int mlastp, int token) {
    for (int i = mfirstp; i <= mlastp && size_t(i) < statement.size(); ++i) statement[size_t(i)] = ' ';
    if (size_t(mfirstp) < statement.size()) statement[size_t(mfirstp)] = char(token);
    endwithnewline(statement);
}

void getstatementtype(compilestate& cs) {
    static constexpr uint8_t types[] = {61,  200, 201, 202, 203, 204, 205, 207, 210, 212, 213, 214,
                                        215, 221, 222, 223, 224, 225, 226, 228, 229, 231, 232, 233,
                                        237, 238, 242, 243, 244, 245, 246, 247, 248, 250, 5,   6};
    cs.mainthing = 0;
    cs.mainthingp = 0;
    for (int i = 0;; ++i) {
        uint8_t c = chr(cs.statement, i);
        if (c == '\n' || c == 0) {
            cs.mainthingp = i;
            return;
        }
        for (uint8_t t : types)
            if (c == t) {
                cs.mainthing = c;
                cs.mainthingp = i;
                return;
            }
    }
}

namespace {

// A statement with an "=" outside quotes is an assignment.
bool hasequals(const std::string& s) {
    bool instring = false;
    for (char c : s) {
        if (c == '"') instring = !instring;
        if (c == '=' && !instring) return true;
    }
    return false;
}

// The keyword's token covers the keyword and the character that ends it,
// except a "(" or "-" that begins the statement's first expression.
int tokenend(const std::string& s, int lastp) {
    uint8_t c = chr(s, lastp);
    return (c == '(' || c == '-') ? lastp - 1 : lastp;
}

// The file-number prefix of PRINT, WRITE, INPUT and LINE INPUT, and USING
// for PRINT. Writes 236 and the file number when there is one; extends
// `last` over what it consumed. Returns 1 with a file number, else 0;
// usingp is set when USING follows (PRINT only).
int fileprefix(compilestate& cs, int from, int& last, bool isprint, bool& usingp) {
    std::string& s = cs.statement;
    int i = chr(s, from) == '#' ? from : skipblanks(s, from + 1);
    int withfile = 0;
    if (chr(s, i) == '#') {
        emitbyte(cs, 236);
        int p = i;
        pullexpression(cs, p, s, 0);
        // A number sign with no file number would leave the 236 without
        // its expression block, and the statement after it would be read
        // as that block.
        if (evaluatestatement(cs) == 999) error(cs, errsyntax);
        if (chr(s, p) == ',') s[size_t(p)] = ' ';
        last = p;
        i = p;
        withfile = 1;
    }
    usingp = false;
    if (isprint) {
        int j = skipblanks(s, i);
        if (wordat(s, j, "USING")) {
            last = j + 4;
            usingp = true;
        }
    }
    return withfile;
}

void emptystatement(compilestate& cs) { cs.statement.clear(); }

// Words that stand alone as a statement: followed directly by a colon they
// compile as that statement, not as a label of that name.
bool standalonekeyword(const std::string& w) {
    static constexpr const char* words[] = {"BEEP", "CLS",  "PRINT", "LPRINT", "RETURN",
                                            "STOP", "NEXT", "ELSE",  "CLOSE",  "END"};
    for (const char* k : words)
        if (w == k) return true;
    return false;
}

// A label at the start of the statement: digits, letters and [ \ ] ^ _ `,
// ended by the statement's end, or by a blank when it is a line number.
void labeldefinition(compilestate& cs) {
    std::string& s = cs.statement;
    int i = skipblanks(s, 0);
    uint8_t c = chr(s, i);
    if (!(isdigitchar(c) || isupperletter(c) || (c >= 'a' && c <= 'z') || c == '^')) return;
    int start = i;
    bool alldigits = true;
    while (true) {
        uint8_t d = chr(s, i);
        if (isdigitchar(d)) {
            ++i;
            continue;
        }
        if (d >= 65 && d <= 122) {
            alldigits = false;
            ++i;
            continue;
        }
        break;
    }
    uint8_t end = chr(s, i);
    if (!(end == '\n' || end == 0 || (end == ' ' && alldigits))) return;
    std::string word = s.substr(size_t(start), size_t(i - start));
    if (standalonekeyword(word)) return;
    if (word.size() > 4 && word.compare(word.size() - 4, 4, "BEEP") == 0 && !isupperletter(uint8_t(word[word.size() - 5])))
        return;
    for (int k = start; k <= i && size_t(k) < s.size(); ++k) s[size_t(k)] = ' ';
    endwithnewline(s);
    int address = 0;
    int number = getlabel1(cs, word, address);
    if (number == 0) return;
    // A label defined before keeps its first definition.
    if (getlabela(cs, number) != 0xFFFF)
        warning(cs, warnlabeltwice);
    else
        putlabel1(cs, word, 0);
}

struct keywordlayout {
    const char* word;
    int token; // 0: handled by its own rule
};

} // namespace

void preprocess(compilestate& cs) {
    cs.realinputposition = cs.inputposition;
    cs.statement.clear();
    inputtoraw(cs);
    if (cs.fatal) {
        cs.statement.clear();
        return;
    }
    makeupper(cs.statement);
    std::string& s = cs.statement;

    int i = skipblanks(s, 0);
    if ((wordat(s, i, "REM") && (chr(s, i + 3) == ' ' || chr(s, i + 3) == '\n')) || chr(s, i) == '\'') {
        emptystatement(cs);
        return;
    }

    labeldefinition(cs);
    if (cs.fatal) {
        emptystatement(cs);
        return;
    }

    i = skipblanks(s, 0);
    while (wordat(s, i, "LET ")) {
        for (int k = 0; k < 3; ++k) s[size_t(i + k)] = ' ';
        i = skipblanks(s, i);
    }
    if (chr(s, i) == '\'') {
        emptystatement(cs);
        return;
    }

    int firstp = i;
    while (legalvariable(chr(s, i)) != 0) ++i;
    int lastp = i;
    if (lastp == firstp) {
        emptystatement(cs);
        return;
    }
    int length = lastp - firstp;
    cs.firstp = firstp;
    cs.lastp = lastp;
    auto is = [&](const char* k) { return compare(s, firstp, k, length) == 0; };
    auto token = [&](int t) { substitute(s, firstp, tokenend(s, lastp), t); };
    const inlinecompilers& inl = inlinetable();
    auto inlined = [&](statementcompiler f, int opcode) {
        cs.mainthing = opcode;
        f(cs);
        emptystatement(cs);
    };

    // PRINT#1, X and the like: a file number written right after the
    // keyword, when the statement is not an assignment.
    int hashkeyword = 0; // length of the keyword before "#"
    if (!hasequals(s)) {
        for (const char* k : {"PRINT", "INPUT", "WRITE"})
            if (length > 5 && compare(s, firstp, k, 5) == 0 && chr(s, firstp + 5) == '#') hashkeyword = 5;
    }
    if (hashkeyword) {
        lastp = firstp + hashkeyword;
        length = hashkeyword;
        cs.lastp = lastp;
    }

    bool usingp = false;
    if (is("REM")) {
        emptystatement(cs);
        cs.inputposition = 0;
        cs.inputline.clear();
        return;
    }
    if (is("LSET")) {
        cs.lsetflag = 1;
        for (int k = 0; k < 4; ++k) s[size_t(firstp + k)] = ' ';
        return;
    }
    bool lprint = is("LPRINT");
    if (lprint) {
        cs.cprinterflag = 1;
        emitbyte(cs, 241);
    }
    if (lprint || is("PRINT")) {
        int last = tokenend(s, lastp);
        int f = fileprefix(cs, lastp, last, true, usingp);
        int t = usingp ? (f ? 233 : 226) : (f ? 232 : 200);
        substitute(s, firstp, last, t);
        return;
    }
    if (is("WRITE")) {
        int j = skipblanks(s, chr(s, lastp) == '#' ? lastp : lastp + 1);
        if (chr(s, lastp) == '\n' || chr(s, j) == '\n' || chr(s, j) == 0) {
            error(cs, errwrite);
            emptystatement(cs);
            return;
        }
        int last = tokenend(s, lastp);
        fileprefix(cs, lastp, last, false, usingp);
        substitute(s, firstp, last, 250);
        return;
    }
    if (is("INPUT")) {
        int last = tokenend(s, lastp);
        bool semicolon = chr(s, lastp) == ';';
        int f = fileprefix(cs, lastp, last, false, usingp);
        substitute(s, firstp, last, f ? 238 : semicolon ? 237 : 210);
        return;
    }
    if (is("LINE")) {
        int j = skipblanks(s, lastp);
        uint8_t after = chr(s, j + 5);
        bool hash = after == '#' && !hasequals(s);
        if (wordat(s, j, "INPUT") && (legalvariable(after) == 0 || hash)) {
            int inputlast = j + 5;
            int last = tokenend(s, inputlast);
            int f = fileprefix(cs, inputlast, last, false, usingp);
            substitute(s, firstp, last, f ? 243 : 210);
            return;
        }
    }

    static constexpr keywordlayout keywords[] = {
        {"READ", 225},       {"FOR", 0},         {"PUT", 245},          {"GET", 244},
        {"OPEN", 229},       {"SCROLLAREA", 0},  {"MAINMENU", 0},       {"ADDSUBMENU", 0},
        {"MENUITEMGRAY", 0}, {"MENUITEMON", 0},  {"CBUTTON", 0},        {"DBUTTON", 0},
        {"RADIOON", 0},      {"RADIOOFF", 0},    {"SETCOM", 0},         {"CLOSE", 231},
        {"NEXT", 0},         {"LOCATE", 215},    {"SETERRLEVEL", 242},  {"MKDIR", 0},
        {"RMDIR", 0},        {"KILL", 0},        {"CHAIN", 0},          {"FIELD", 0},
        {"COLOR", 228},      {"COMMON", 0},      {"DIM", 207},          {"RESTORE", 224},
        {"GOTO", 201},       {"GOSUB", 212},     {"RETURN", 213},       {"STOP", 214},
        {"CLS", 221},        {"BEEP", 222},      {"DATA", 223},         {"IF", 202},
        {"ELSEIF", 204},     {"ELSE", 205},      {"END", 0},
    };
    for (const auto& k : keywords) {
        if (!is(k.word)) continue;
        std::string w = k.word;
        if (w == "READ") {
            token(225);
            inl.readmultiple(cs);
        } else if (w == "FOR") {
            inlined(inl.dofor, 239);
        } else if (w == "SCROLLAREA") {
            inlined(inl.doscrollarea, 15);
        } else if (w == "MAINMENU") {
            inlined(inl.domainmenu, 16);
        } else if (w == "ADDSUBMENU") {
            inlined(inl.doaddsubmenu, 17);
        } else if (w == "MENUITEMGRAY") {
            inlined(inl.domenuitem, 18);
        } else if (w == "MENUITEMON") {
            inlined(inl.domenuitem, 19);
        } else if (w == "CBUTTON") {
            inlined(inl.docbutton, 11);
        } else if (w == "DBUTTON") {
            inlined(inl.dobutton, 12);
        } else if (w == "RADIOON") {
            inlined(inl.dobutton, 13);
        } else if (w == "RADIOOFF") {
            inlined(inl.dobutton, 14);
        } else if (w == "SETCOM") {
            inlined(inl.dosetcom, 10);
        } else if (w == "NEXT") {
            if (cs.forlevel > 0) {
                --cs.forlevel;
                inlined(inl.makenextstuff, 240);
            } else {
                error(cs, errnofor);
                emptystatement(cs);
            }
        } else if (w == "MKDIR") {
            inlined(inl.filestuff, 246);
        } else if (w == "RMDIR") {
            inlined(inl.filestuff, 247);
        } else if (w == "KILL") {
            inlined(inl.filestuff, 248);
        } else if (w == "CHAIN") {
            inlined(inl.dochain, 2);
        } else if (w == "FIELD") {
            inlined(inl.dofield, 3);
        } else if (w == "COMMON") {
            inlined(inl.docommon, 0);
        } else if (w == "IF") {
            token(202);
            cs.mainthing = 202;
            inl.doif(cs);
        } else if (w == "END") {
            // END on its own ends the program: a jump to the final end opcode.
            if (chr(s, skipblanks(s, lastp)) == '\n') {
                doend(cs);
                emptystatement(cs);
                return;
            }
            if (chr(s, lastp) != ' ' || !wordat(s, lastp + 1, "IF")) break;
            substitute(s, firstp, lastp + 3, 203);
        } else {
            token(k.token);
        }
        return;
    }

    // No keyword: an assignment, or a statement this compiler does not know.
    if (s.find('=') != std::string::npos) return;
    if (s.find_first_not_of(" \n") != std::string::npos) warning(cs, warnunrecognized);
    emptystatement(cs);
}

} // namespace compiler
