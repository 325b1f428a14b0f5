// The source reader and preprocessor: physical lines (with include files
// and metacommands), statements cut at colons, upper case outside quotes,
// comments removed, operator digraphs and AND/OR turned into their codes,
// label definitions, LET dropped, and the statement keyword replaced by its
// token or compiled on the spot.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/codepage.h"
#include "common/opcodes.h"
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

// The length of the UTF-8 sequence that starts at text[i] (2 to 4), or 0
// when no well-formed sequence of a character beyond ASCII starts there;
// its code point goes to u.
int utf8sequence(const std::string& text, size_t i, uint32_t& u) {
    auto b = [&](size_t k) { return k < text.size() ? uint8_t(text[k]) : uint8_t(0); };
    uint8_t c = b(i);
    int n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || c > 0xF4) return 0;
    u = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        if ((b(i + size_t(k)) & 0xC0) != 0x80) return 0;
        u = (u << 6) | (b(i + size_t(k)) & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
    if ((n == 3 && u < 0x800) || (n == 4 && (u < 0x10000 || u > 0x10FFFF)) || (u >= 0xD800 && u <= 0xDFFF))
        return 0;
    return n;
}

// True when the file holds characters beyond ASCII and all of it (up to
// the end mark 26) is well-formed UTF-8. The file is read from the start
// and left there.
bool isutf8file(FILE* f) {
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    rewind(f);
    size_t end = text.find(char(26));
    if (end != std::string::npos) text.resize(end);
    bool beyondascii = false;
    for (size_t i = 0; i < text.size();) {
        if (uint8_t(text[i]) < 128) {
            ++i;
            continue;
        }
        uint32_t u = 0;
        int len = utf8sequence(text, i, u);
        if (len == 0) return false;
        beyondascii = true;
        i += size_t(len);
    }
    return beyondascii;
}

// Where a line stands for a message: "line 12", or "line 3 of DEFS.BAS"
// in an include file.
std::string linename(const compilestate& cs) {
    std::string where = "line " + std::to_string(cs.source.currentpos.line);
    if (cs.source.fnumberlevel > 0) where += " of " + cs.source.currentpos.file;
    return where;
}

// The characters of a UTF-8 line as code page 437 codes. The first one
// that has no code there is named in a warning; each such one becomes "?".
void tocodepage(compilestate& cs, std::string& line) {
    std::string out;
    bool warned = false;
    for (size_t i = 0; i < line.size();) {
        uint32_t u = 0;
        int len = uint8_t(line[i]) < 128 ? 0 : utf8sequence(line, i, u);
        if (len == 0) {
            out += line[i++]; // a piece of a long line may cut a character in two
            continue;
        }
        int code = common::cp437code(u);
        if (code < 0 && !warned) {
            char name[16];
            snprintf(name, sizeof name, "U+%04X", unsigned(u));
            warning(cs, warnnocp437, std::string(name) + " of " + linename(cs));
            warned = true;
        }
        out += char(code < 0 ? '?' : code);
        i += size_t(len);
    }
    line = out;
}

// A control character (a NUL or the like, from a binary file given by
// mistake) is named in a warning, once per line. One inside a string
// literal is kept in the string, but named too: printed, it would act on
// the screen, not show.
void checkcontrols(compilestate& cs, const std::string& line) {
    bool instring = false;
    for (char ch : line) {
        uint8_t c = uint8_t(ch);
        if (c == '"') instring = !instring;
        if (c == '\t' || c == '\n' || (c >= 32 && c != 127)) continue;
        std::string code = "code " + std::to_string(c);
        warning(cs, warncontrolchar,
                instring ? code + " in a string of " + linename(cs)
                         : code + " in " + linename(cs) + " outside a string");
        return;
    }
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
    cs.source.inputline.assign(1, '\n');
    std::string line;
    bool sawnewline = false;
    for (;;) {
        includelayout& top = cs.source.fnumber[size_t(cs.source.fnumberlevel)];
        if (top.fp && readpiece(top.fp.get(), line, sawnewline)) break;
        if (cs.source.fnumberlevel == 0) {
            cs.source.filestatus = 0;
            return;
        }
        top.fp.reset();
        --cs.source.fnumberlevel;
    }
    includelayout& top = cs.source.fnumber[size_t(cs.source.fnumberlevel)];
    // A piece cut from a long line may end inside a string that goes on.
    const bool lineended = sawnewline || line.size() < size_t(maxline - 1);
    // A byte-order mark at the start of a file is not part of its text.
    if (top.line == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    // A piece of a long line keeps the physical line number it began on.
    if (top.line == 0 || top.atlinestart) ++top.line;
    top.atlinestart = sawnewline;
    cs.source.currentpos = {top.name, top.line};

    if (cs.debuglevel == 2 && cs.debugnumber) {
        fprintf(cs.debugnumber.get(), "%u  ", cs.output.runpoint);
        fwrite(line.data(), 1, line.size(), cs.debugnumber.get());
    }

    // The listing shows the line as written; the compile reads its characters
    // as code page 437.
    cs.source.einputline = line;
    if (!cs.source.einputline.empty() && cs.source.einputline.back() == '\n') cs.source.einputline.pop_back();
    // A standard program ends with its END line.
    if (cs.standard && cs.source.sawend && !isblanktext(cs.source.einputline)) error(cs, errafterend);
    if (cs.standard) standardline(cs);
    if (line.empty() || line.back() != '\n') line += '\n';
    if (top.utf8) tocodepage(cs, line);
    checkcontrols(cs, line);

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
        if (!instring && c == ' ' && i >= 4 && line[size_t(i) - 4] == ' ' &&
            line.compare(size_t(i) - 3, 3, "REM") == 0) {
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
    // The string runs to the end of the line; most likely a quote was forgotten.
    if (instring && cut < 0 && lineended && !cs.standard && !cs.classic)
        warning(cs, warnopenquote, linename(cs));
    if (cs.classic) crunchclassicline(line, cs.source.lettertypes);
    cs.source.inputline = line;
    ++cs.source.filelinenumber;
}

FILE* opensource(const std::string& path, std::string& refused) {
    refused.clear();
    // Opened without waiting, so a FIFO without a writer cannot hold the
    // compile; it is refused below like every file that is not a plain one.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        refused = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        refused = "is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        refused = "is not a regular file";
    } else if (st.st_size > maxsourcebytes) {
        refused = "is larger than " + std::to_string(maxsourcebytes >> 20) + " MB";
    } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
        if (FILE* f = fdopen(fd, "rb")) return f;
        refused = std::strerror(errno);
    }
    close(fd);
    return nullptr;
}

void openlevel(compilestate& cs, int level, FILE* f, const std::string& name) {
    includelayout& inc = cs.source.fnumber[size_t(level)];
    inc.utf8 = isutf8file(f);
    inc.fp.reset(f);
    inc.name = name;
    inc.line = 0;
    inc.atlinestart = true;
}

// REM $INCLUDE: 'name', REM $STRICT, and REM $STANDARD or REM $STANDARD on
// the first line — i is just after the dollar sign.
void metacheck(compilestate& cs, const std::string& line, int i) {
    if (wordat(line, i, "STRICT") && legalvariable(chr(line, i + 6)) == 0) {
        cs.strict = true;
        return;
    }
    if (wordat(line, i, "STANDARD") && legalvariable(chr(line, i + 8)) == 0) {
        if (cs.source.filelinenumber == 1) cs.standard = true;
        return;
    }
    if (wordat(line, i, "CLASSIC") && legalvariable(chr(line, i + 7)) == 0) {
        if (cs.source.filelinenumber == 1) cs.classic = true;
        return;
    }
    if (!wordat(line, i, "INCLUDE")) return;
    i += 7;
    while (chr(line, i) != ':') {
        if (chr(line, i) == 0 || chr(line, i) == '\n') return;
        ++i;
    }
    while (chr(line, i) != '\'' && chr(line, i) != 0 && chr(line, i) != '\n')
        ++i;
    std::string name;
    if (chr(line, i) == '\'') {
        ++i;
        while (chr(line, i) != '\'' && chr(line, i) != 0 && chr(line, i) != '\n')
            name += char(line[size_t(i++)]);
    }
    if (cs.source.fnumberlevel >= maxincludes - 1) {
        warning(cs, warnincludedepth);
        return;
    }
    // A name that does not fit the 95-character buffer cannot be opened.
    if (name.empty() || name.size() > 95) {
        warning(cs, warnincludeaccess);
        return;
    }
    std::string refused;
    FILE* f = opensource(name, refused);
    std::string opened = name;
    if (!f && refused.empty() && name[0] != '/') {
        // Also look beside the file that includes it.
        const std::string& parent = cs.source.fnumber[size_t(cs.source.fnumberlevel)].name;
        size_t slash = parent.rfind('/');
        if (slash != std::string::npos) {
            opened = parent.substr(0, slash + 1) + name;
            f = opensource(opened, refused);
        }
    }
    if (!f) {
        warning(cs, warnincludeaccess);
        if (!refused.empty()) note(cs, opened + " " + refused);
        return;
    }
    ++cs.source.fnumberlevel;
    openlevel(cs, cs.source.fnumberlevel, f, opened);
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
            int end = findoutside(line, i, ",");
            std::string text = line.substr(size_t(i), size_t(end - i));
            i = end;
            if (chr(line, end) == ',') {
                ++i;
                if (k < 3) present[k + 1] = true;
            }
            values[k] = int(strtol(text.c_str(), nullptr, 10));
        }
        if (!present[1] || !present[2]) {
            error(cs, errwindowsize);
        } else if (!present[3]) {
            warning(cs, errwindowsize);
        } else {
            cs.output.leftcol = values[0];
            cs.output.toprow = values[1];
            cs.output.rightcol = values[2];
            cs.output.bottomrow = values[3];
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
        while (chr(line, i) != '"' && chr(line, i) != 0 && chr(line, i) != '\n' &&
               caption.size() < windownamemax)
            caption += char(line[size_t(i++)]);
        cs.output.windowname = caption;
        return;
    }
    warning(cs, warnunrecognized);
}

// --- statements

std::string restofline(const sourcestate& src) {
    size_t at = size_t(src.inputposition);
    return at <= src.inputline.size() ? src.inputline.substr(at) : std::string();
}

void insertstatements(sourcestate& src, const std::string& text) {
    size_t at = std::min(size_t(src.inputposition), src.inputline.size());
    std::string rest = text + src.inputline.substr(at);
    if (rest.empty() || rest.back() != '\n') rest += '\n';
    src.inputline = src.inputline.substr(0, at) + rest;
}

void replaceline(sourcestate& src, const std::string& text) {
    src.inputline = text;
    src.inputposition = 0;
}

void inputtoraw(compilestate& cs) {
    if (!cs.source.statement.empty()) return;
    if (cs.source.inputposition > 500) {
        fatalerror(cs, errlinetoolong);
        return;
    }
    bool instring = false;
    int i = cs.source.inputposition;
    std::string s;
    for (;; ++i) {
        uint8_t c = chr(cs.source.inputline, i);
        if (c == 0 || c == '\n') {
            s += " \n";
            cs.source.inputposition = 0;
            cs.source.inputline.clear();
            break;
        }
        if (c == '"') instring = !instring;
        if (c == ':' && !instring) {
            s += '\n';
            cs.source.inputposition = i + 1;
            break;
        }
        s += char(c);
    }
    cs.source.statement = s;
}

void crunch(std::string& statement, int ii) {
    if (ii >= 0 && size_t(ii) < statement.size() && statement[size_t(ii)] != '\n')
        statement.erase(size_t(ii), 1);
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
        if (c == 'O' && upper(chr(s, i + 1)) == 'R' && opener(before(i - 1)) &&
            closer(upper(chr(s, i + 2)))) {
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
    for (int i = mfirstp; i <= mlastp && size_t(i) < statement.size(); ++i)
        statement[size_t(i)] = ' ';
    if (size_t(mfirstp) < statement.size()) statement[size_t(mfirstp)] = char(token);
    endwithnewline(statement);
}

void getstatementtype(sourcestate& src) {
    src.mainthing = 0;
    src.mainthingp = 0;
    for (int i = 0;; ++i) {
        uint8_t c = chr(src.statement, i);
        if (c == '\n' || c == 0) {
            src.mainthingp = i;
            return;
        }
        if (isstatementtype(c)) {
            src.mainthing = c;
            src.mainthingp = i;
            return;
        }
    }
}

namespace {

// A statement with an "=" outside quotes is an assignment.
bool hasequals(const std::string& s) {
    textscan t;
    for (char c : s) {
        t.step(uint8_t(c));
        if (c == '=' && !t.instring) return true;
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
    std::string& s = cs.source.statement;
    int i = chr(s, from) == '#' ? from : skipblanks(s, from + 1);
    int withfile = 0;
    if (chr(s, i) == '#') {
        emitbyte(cs, common::opfilenum);
        int p = i;
        std::string number = pullexpression(p, s, 0);
        // A number sign with no file number would leave the 236 without
        // its expression block, and the statement after it would be read
        // as that block.
        if (compileexpression(cs, number) == blankexpression) error(cs, errsyntax);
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

void emptystatement(compilestate& cs) { cs.source.statement.clear(); }

// Words that stand alone as a statement: followed directly by a colon they
// compile as that statement, not as a label of that name.
bool standalonekeyword(const std::string& w) {
    const statementlayout* row = findstatement(w, 0, int(w.size()));
    return row && row->alone;
}

// --- the stages of preprocessing one statement

// GO TO and GO SUB, as the Minimal BASIC standard writes them, become
// GOTO and GOSUB.
void joinkeywords(std::string& s) {
    bool instring = false;
    for (size_t i = 0; i + 4 < s.size(); ++i) {
        if (s[i] == '"') instring = !instring;
        if (instring || s.compare(i, 3, "GO ") != 0 || (i > 0 && legalvariable(uint8_t(s[i - 1])) != 0))
            continue;
        size_t j = i + 3;
        while (j < s.size() && s[j] == ' ')
            ++j;
        if (s.compare(j, 2, "TO") == 0 || s.compare(j, 3, "SUB") == 0) s.erase(i + 2, j - i - 2);
    }
}

// Cuts the next statement off inputline and normalises its characters.
// False when the compiler has to end (the line is too long).
bool cutstatement(compilestate& cs) {
    cs.source.realinputposition = cs.source.inputposition;
    cs.source.statement.clear();
    inputtoraw(cs);
    if (cs.diag.fatal) {
        cs.source.statement.clear();
        return false;
    }
    makeupper(cs.source.statement);
    if (cs.standard) joinkeywords(cs.source.statement);
    return true;
}

// A statement that is a comment: REM and a blank or the line's end, or an apostrophe.
bool iscomment(const std::string& s) {
    int i = skipblanks(s, 0);
    return (wordat(s, i, "REM") && (chr(s, i + 3) == ' ' || chr(s, i + 3) == '\n')) || chr(s, i) == '\'';
}

// A label at the start of the statement: digits, letters and [ \ ] ^ _ `,
// ended by the statement's end, or by a blank when it is a line number.
void labeldefinition(compilestate& cs) {
    std::string& s = cs.source.statement;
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
    std::string word = standardlabel(cs, s.substr(size_t(start), size_t(i - start)));
    if (standalonekeyword(word)) return;
    if (word.size() > 4 && word.compare(word.size() - 4, 4, "BEEP") == 0 &&
        !isupperletter(uint8_t(word[word.size() - 5])))
        return;
    for (int k = start; k <= i && size_t(k) < s.size(); ++k)
        s[size_t(k)] = ' ';
    endwithnewline(s);
    int address = 0;
    int number = getlabel1(cs, word, address);
    if (number == 0) return;
    // A label defined before keeps its first definition.
    if (getlabela(cs.labels, number) != 0xFFFF)
        warning(cs, warnlabeltwice);
    else
        putlabel1(cs, word, 0);
}

// Blanks out every LET that begins the statement; returns the offset of
// what follows them. `had` tells whether there was one.
int droplet(std::string& s, bool& had) {
    int i = skipblanks(s, 0);
    had = false;
    while (wordat(s, i, "LET ")) {
        had = true;
        for (int k = 0; k < 3; ++k)
            s[size_t(i + k)] = ' ';
        i = skipblanks(s, i);
    }
    return i;
}

// The keyword word from offset i: sets cs.source.firstp and cs.source.lastp and returns
// its length (0 when there is none). PRINT#1, X and the like have their
// file number written right after the keyword; outside an assignment the
// word then ends at the number sign.
int keywordword(compilestate& cs, int i) {
    const std::string& s = cs.source.statement;
    int firstp = i;
    while (legalvariable(chr(s, i)) != 0)
        ++i;
    int length = i - firstp;
    if (length > 5 && chr(s, firstp + 5) == '#' && !hasequals(s)) {
        for (const char* k : {"PRINT", "INPUT", "WRITE"})
            if (compare(s, firstp, k, 5) == 0) length = 5;
    }
    cs.source.firstp = firstp;
    cs.source.lastp = firstp + length;
    return length;
}

// A statement of the dialect this build does not compile: a warning names
// it, and it compiles to nothing.
void notcompiled(compilestate& cs, const statementlayout& row) {
    warning(cs, warnnotcompiled, row.keyword);
    emptystatement(cs);
}

// Does what the keyword's row says; false when the row's rule finds that
// the word is not its statement after all.
bool keywordaction(compilestate& cs, const statementlayout& row) {
    if (row.rule) return row.rule(cs, row);
    if (!row.compile) {
        notcompiled(cs, row);
        return true;
    }
    if (row.form == tokenform) {
        substitute(cs.source.statement, cs.source.firstp, tokenend(cs.source.statement, cs.source.lastp),
                   row.opcode);
        return true;
    }
    cs.source.mainthing = row.opcode;
    row.compile(cs);
    emptystatement(cs);
    return true;
}

// No keyword: an assignment stays for the driver; anything else that is
// not blank is reported and dropped.
void nokeyword(compilestate& cs) {
    if (cs.source.statement.find('=') != std::string::npos) return;
    if (!isblanktext(cs.source.statement)) warning(cs, warnunrecognized);
    emptystatement(cs);
}

} // namespace

// --- keyword rules

bool keywordrem(compilestate& cs, const statementlayout&) {
    emptystatement(cs);
    cs.source.inputposition = 0;
    cs.source.inputline.clear();
    return true;
}

bool keywordlset(compilestate& cs, const statementlayout&) {
    cs.source.lsetflag = 1;
    for (int k = 0; k < 4; ++k)
        cs.source.statement[size_t(cs.source.firstp + k)] = ' ';
    return true;
}

bool keywordlprint(compilestate& cs, const statementlayout& row) {
    cs.source.cprinterflag = 1;
    emitbyte(cs, common::oplprint);
    return keywordprint(cs, row);
}

bool keywordprint(compilestate& cs, const statementlayout&) {
    std::string& s = cs.source.statement;
    bool usingp = false;
    int last = tokenend(s, cs.source.lastp);
    int f = fileprefix(cs, cs.source.lastp, last, true, usingp);
    int t = usingp ? (f ? common::opfprintusing : common::opprintusing)
                   : (f ? common::opfprint : common::opprint);
    substitute(s, cs.source.firstp, last, t);
    return true;
}

bool keywordwrite(compilestate& cs, const statementlayout& row) {
    std::string& s = cs.source.statement;
    int lastp = cs.source.lastp;
    int j = skipblanks(s, chr(s, lastp) == '#' ? lastp : lastp + 1);
    if (chr(s, lastp) == '\n' || chr(s, j) == '\n' || chr(s, j) == 0) {
        error(cs, errwrite);
        emptystatement(cs);
        return true;
    }
    bool usingp = false;
    int last = tokenend(s, lastp);
    fileprefix(cs, lastp, last, false, usingp);
    substitute(s, cs.source.firstp, last, row.opcode);
    return true;
}

bool keywordinput(compilestate& cs, const statementlayout&) {
    std::string& s = cs.source.statement;
    if ((cs.standard || cs.classic) && chr(s, skipblanks(s, cs.source.lastp)) != '#' &&
        chr(s, cs.source.lastp) != ';') {
        doinputlist(cs);
        emptystatement(cs);
        return true;
    }
    bool usingp = false;
    int last = tokenend(s, cs.source.lastp);
    bool semicolon = chr(s, cs.source.lastp) == ';';
    int f = fileprefix(cs, cs.source.lastp, last, false, usingp);
    substitute(s, cs.source.firstp, last,
               f           ? common::opfinput
               : semicolon ? common::opinputcomma
                           : common::opinput);
    return true;
}

bool keywordlineinput(compilestate& cs, const statementlayout&) {
    std::string& s = cs.source.statement;
    int j = skipblanks(s, cs.source.lastp);
    uint8_t after = chr(s, j + 5);
    bool hash = after == '#' && !hasequals(s);
    if (!wordat(s, j, "INPUT") || (legalvariable(after) != 0 && !hash)) return false;
    bool usingp = false;
    int inputlast = j + 5;
    int last = tokenend(s, inputlast);
    int f = fileprefix(cs, inputlast, last, false, usingp);
    substitute(s, cs.source.firstp, last, f ? common::opflineinput : common::oplineinput);
    return true;
}

bool keywordread(compilestate& cs, const statementlayout& row) {
    substitute(cs.source.statement, cs.source.firstp, tokenend(cs.source.statement, cs.source.lastp),
               row.opcode);
    readmultiple(cs);
    return true;
}

// Whether a NEXT of `name` ("" for none) closes the innermost open FOR.
static bool closesinnermost(const compilestate& cs, const std::string& name) {
    int k = cs.nesting.forlevel - 1;
    if (k < 0) return false;
    return name.empty() || k >= maxlevels || cs.nesting.forvariables[size_t(k)] == name;
}

bool keywordnext(compilestate& cs, const statementlayout& row) {
    // NEXT J, I closes two loops: the rest of the list is a NEXT of its own,
    // compiled after this one's exit label.
    std::string& s = cs.source.statement;
    int comma = findoutside(s, cs.source.lastp, ",");
    std::string more;
    if (chr(s, comma) == ',') {
        if (cs.strict)
            warning(cs, warnunrecognized);
        else
            more = "NEXT " + s.substr(size_t(comma + 1), size_t(endofstatement(s) - comma - 1)) + ":";
    }
    if (cs.nesting.forlevel > 0 && cs.standard) {
        int a = skipblanks(s, cs.source.lastp);
        int e = chr(s, comma) == ',' ? comma : endofstatement(s);
        std::string name = s.substr(size_t(a), size_t(e - a));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name != cs.nesting.forvariables[size_t(cs.nesting.forlevel - 1)]) error(cs, errnextvariable);
    }
    if (cs.classic && !closesinnermost(cs, nextvariable(cs))) {
        // A further NEXT of a loop closed before (IF X THEN NEXT I ... NEXT
        // I): no exit of its own, its level found at run time.
        emitclassicnext(cs, nextvariable(cs));
        if (!more.empty()) insertstatements(cs.source, more + " ");
    } else if (cs.nesting.forlevel > 0) {
        --cs.nesting.forlevel;
        cs.source.mainthing = row.opcode;
        // The NEXT of the rest of the list comes first in the rest of the
        // line, which makenextstuff puts after the loop's exit label.
        if (!more.empty()) insertstatements(cs.source, more + " ");
        row.compile(cs);
    } else {
        error(cs, errnofor);
    }
    emptystatement(cs);
    return true;
}

bool keywordextension(compilestate& cs, const statementlayout& row) {
    if (cs.strict) return false;
    // OPTION BASE is for standard and classic programs.
    if (row.compile == dooption && !cs.standard && !cs.classic) return false;
    if (row.compile == doerase && !cs.classic) return false;
    // WHILE = 1 and the like assign to a variable of that name.
    if (chr(cs.source.statement, skipblanks(cs.source.statement, cs.source.lastp)) == '=') return false;
    cs.source.mainthing = row.opcode;
    row.compile(cs);
    emptystatement(cs);
    return true;
}

bool keywordif(compilestate& cs, const statementlayout& row) {
    substitute(cs.source.statement, cs.source.firstp, tokenend(cs.source.statement, cs.source.lastp),
               row.opcode);
    cs.source.mainthing = row.opcode;
    doif(cs);
    return true;
}

bool keywordend(compilestate& cs, const statementlayout& row) {
    std::string& s = cs.source.statement;
    int lastp = cs.source.lastp;
    // END on its own ends the program: a jump to the final end opcode.
    if (chr(s, skipblanks(s, lastp)) == '\n') {
        if (cs.standard) cs.source.sawend = true;
        doend(cs);
        emptystatement(cs);
        return true;
    }
    if (chr(s, lastp) != ' ' || !wordat(s, lastp + 1, "IF")) return false;
    substitute(s, cs.source.firstp, lastp + 3, row.opcode);
    return true;
}

// One statement, stage by stage: cut and normalised, comments dropped, a
// label defined, LET dropped, then the keyword looked up in the statement
// table and acted on. What is left in cs.source.statement goes to the driver.
void preprocess(compilestate& cs) {
    if (!cutstatement(cs)) return;
    std::string& s = cs.source.statement;
    if (iscomment(s)) {
        emptystatement(cs);
        return;
    }
    labeldefinition(cs);
    if (cs.diag.fatal) {
        emptystatement(cs);
        return;
    }
    bool let = false;
    int i = droplet(s, let);
    // ? is short for PRINT.
    if (chr(s, i) == '?' && !cs.strict) {
        s.replace(size_t(i), 1, "PRINT ");
        if (chr(s, i + 6) == ' ') s.erase(size_t(i + 6), 1);
    }
    if (chr(s, i) == '\'' || keywordword(cs, i) == 0) {
        // Text that starts with neither a keyword nor a name (@@@, (1),
        // = 5) is no statement at all.
        if (chr(s, i) != '\'' && !isblanktext(s)) error(cs, errsyntax);
        emptystatement(cs);
        return;
    }
    const statementlayout* row = findstatement(s, cs.source.firstp, cs.source.lastp - cs.source.firstp);
    if (row && keywordaction(cs, *row)) return;
    // The Minimal BASIC standard has no assignment without LET.
    if (cs.standard && !let && cs.source.statement.find('=') != std::string::npos) error(cs, errnolet);
    nokeyword(cs);
}

} // namespace compiler
