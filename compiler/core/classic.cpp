// The scanner of classic programs (--classic, REM $CLASSIC): the old books'
// listings run keywords into names and numbers (PRINT"X", GOTO10,
// FORI=1TO9, IFX>1THEN20), write ? for PRINT and put PRINT items side by
// side without a separator (PRINT "X="X, TAB(30)"TITLE"). Each line is
// rewritten into the dialect's own spelling before the preprocessor sees
// it: blanks around the keywords, a semicolon between adjacent PRINT
// items, GO TO as GOTO, and a condition without a comparison tested
// against zero, since any value but 0 is true there.
//
// A word is a keyword when it is one whole; a word that begins with a
// keyword is split only where a name cannot stand: a statement keyword at
// the start of a statement that is no assignment (PRINTI, NEXTJ, IFX>1),
// FOR before its =, a keyword right after a number, a quote or a closing
// parenthesis (1TO9, "A"THEN), a keyword followed by digits alone
// (GOTO10, STEP2), and TO inside the limits of a FOR (ATOB).
#include <array>
#include <string_view>
#include <vector>

#include "compiler/core/compiler.h"

namespace compiler {

namespace {

// Statements that may begin a word of a classic line.
constexpr std::array<std::string_view, 31> statementwords{
    "PRINT", "LPRINT", "INPUT", "GOSUB", "GOTO",  "RETURN", "NEXT",  "FOR",     "IF",        "READ",  "DATA",
    "DIM",   "LET",    "REM",   "END",   "STOP",  "ON",     "CLS",   "RESTORE", "RANDOMIZE", "WHILE", "WEND",
    "DEF",   "LINE",   "OPEN",  "CLOSE", "WRITE", "BEEP",   "ERASE", "SWAP",    "OPTION",
};

// The statements that set the type of names by their initial letter.
constexpr std::array<std::string_view, 4> deftypewords{"DEFINT", "DEFSTR", "DEFSNG", "DEFDBL"};

// Words that are keywords wherever they stand.
constexpr std::array<std::string_view, 14> joinwords{
    "THEN", "ELSE", "TO", "STEP", "GOTO", "GOSUB", "AND", "OR", "USING", "MOD", "XOR", "NOT", "EQV", "IMP",
};

enum tokenkind { tword, tnumber, tstring, tother };

struct token {
    tokenkind kind;
    std::string text;
    bool blankbefore = false;
    bool keyword = false;
};

bool isletter(char c) { return c >= 'A' && c <= 'Z'; }
bool isdigit10(char c) { return c >= '0' && c <= '9'; }

// The longest word of a list that begins a text, or an empty view.
template <size_t n>
std::string_view leadingword(const std::array<std::string_view, n>& words, const std::string& t) {
    std::string_view best;
    for (std::string_view w : words)
        if (t.compare(0, w.size(), w) == 0 && w.size() > best.size()) best = w;
    return best;
}

template <size_t n> bool isin(const std::array<std::string_view, n>& words, const std::string& t) {
    for (std::string_view w : words)
        if (t == w) return true;
    return false;
}

bool isallkeyword(const std::string& t) { return isin(statementwords, t) || isin(joinwords, t); }

bool alldigits(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!isdigit10(c)) return false;
    return true;
}

// Cuts one statement's text (no colon outside quotes) into tokens.
std::vector<token> tokens(const std::string& s) {
    std::vector<token> out;
    size_t i = 0;
    bool blank = false;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t') {
            blank = true;
            ++i;
            continue;
        }
        token t{tother, std::string(1, c), blank};
        blank = false;
        size_t j = i + 1;
        if (c == '"') {
            while (j < s.size() && s[j] != '"')
                ++j;
            if (j < s.size()) ++j;
            t.kind = tstring;
        } else if (isletter(c)) {
            while (j < s.size() && (isletter(s[j]) || isdigit10(s[j]) || s[j] == '.'))
                ++j;
            if (j < s.size() && (s[j] == '$' || s[j] == '%' || s[j] == '!' || s[j] == '#')) ++j;
            t.kind = tword;
        } else if (isdigit10(c) || (c == '.' && i + 1 < s.size() && isdigit10(s[i + 1]))) {
            while (j < s.size() && (isdigit10(s[j]) || s[j] == '.'))
                ++j;
            // An exponent: E or D, a sign perhaps, and digits.
            if (j < s.size() && (s[j] == 'E' || s[j] == 'D')) {
                size_t k = j + 1;
                if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < s.size() && isdigit10(s[k])) {
                    while (k < s.size() && isdigit10(s[k]))
                        ++k;
                    j = k;
                }
            }
            if (j < s.size() && (s[j] == '!' || s[j] == '#')) ++j;
            t.kind = tnumber;
        }
        t.text = s.substr(i, j - i);
        out.push_back(t);
        i = j;
    }
    return out;
}

// Splits token k into the keyword kw and the rest of its word.
void splitword(std::vector<token>& ts, size_t k, size_t length) {
    token rest = ts[k];
    rest.text = ts[k].text.substr(length);
    rest.blankbefore = true;
    rest.kind = isdigit10(rest.text[0]) ? tnumber : tword;
    ts[k].text.resize(length);
    ts[k].keyword = true;
    // TO9STEP2: the number is one token and the word after it another.
    size_t digits = rest.kind == tnumber ? rest.text.find_first_not_of("0123456789.") : std::string::npos;
    if (digits != std::string::npos) {
        token word{tword, rest.text.substr(digits), false};
        rest.text.resize(digits);
        ts.insert(ts.begin() + ptrdiff_t(k) + 1, word);
    }
    ts.insert(ts.begin() + ptrdiff_t(k) + 1, rest);
}

// Whether the statement from token k is an assignment: a name, perhaps
// subscripted, and an equals sign.
bool isassignment(const std::vector<token>& ts, size_t k) {
    size_t j = k + 1;
    if (j < ts.size() && ts[j].text == "(") {
        int depth = 0;
        for (; j < ts.size(); ++j) {
            if (ts[j].text == "(") ++depth;
            if (ts[j].text == ")" && --depth == 0) break;
        }
        ++j;
    }
    return j < ts.size() && ts[j].text == "=";
}

bool hasword(const std::vector<token>& ts, size_t from, std::string_view w) {
    for (size_t j = from; j < ts.size(); ++j)
        if (ts[j].kind == tword && ts[j].text == w) return true;
    return false;
}

// Whether a word after token `from` holds TO, whole or inside it.
bool hasto(const std::vector<token>& ts, size_t from) {
    for (size_t j = from; j < ts.size(); ++j)
        if (ts[j].kind == tword && ts[j].text.find("TO") != std::string::npos) return true;
    return false;
}

bool endsoperand(const token& t) {
    return t.kind == tnumber || t.kind == tstring || t.text == ")" || (t.kind == tword && !t.keyword);
}

// Finds the keywords of a statement's tokens, splitting words where a name
// cannot stand.
void findkeywords(std::vector<token>& ts) {
    bool statementstart = true;
    bool infor = false, forlimits = false;
    for (size_t k = 0; k < ts.size(); ++k) {
        token& t = ts[k];
        if (t.kind != tword) {
            if (t.text == "=" && infor) forlimits = true;
            statementstart = false;
            continue;
        }
        const token* before = k > 0 ? &ts[k - 1] : nullptr;
        if (isallkeyword(t.text)) {
            t.keyword = true;
        } else if (statementstart) {
            std::string_view kw = leadingword(statementwords, t.text);
            bool split =
                !kw.empty() && (!isassignment(ts, k) || kw == "LET" || (kw == "FOR" && hasto(ts, k + 1)) ||
                                (kw == "IF" && (hasword(ts, k + 1, "THEN") || hasword(ts, k + 1, "GOTO"))));
            if (split) splitword(ts, k, kw.size());
        } else {
            std::string_view kw = leadingword(joinwords, t.text);
            if (!kw.empty() &&
                (alldigits(t.text.substr(kw.size())) || (before && endsoperand(*before) && !t.blankbefore)))
                splitword(ts, k, kw.size());
            else if (forlimits && !hasword(ts, 0, "TO")) {
                size_t at = t.text.find("TO", 1);
                if (at != std::string::npos) {
                    splitword(ts, k, at);
                    ts[k].keyword = false;
                    ++k;
                    splitword(ts, k, 2);
                }
            }
        }
        token& w = ts[k];
        if (w.keyword && w.text == "FOR") infor = true;
        if (w.keyword && w.text == "TO") infor = forlimits = false;
        // After THEN and ELSE a new statement may begin.
        statementstart = w.keyword && (w.text == "THEN" || w.text == "ELSE");
        if (k == 0 && w.keyword && w.text == "FOR") statementstart = false;
    }
}

// GO TO and GO SUB become GOTO and GOSUB.
void joingo(std::vector<token>& ts) {
    for (size_t k = 0; k + 1 < ts.size(); ++k)
        if (ts[k].kind == tword && ts[k].text == "GO" &&
            (ts[k + 1].text == "TO" || ts[k + 1].text == "SUB")) {
            ts[k].text += ts[k + 1].text;
            ts[k].keyword = true;
            ts.erase(ts.begin() + ptrdiff_t(k) + 1);
        }
}

bool iskeyword(const token& t, std::string_view w) { return t.keyword && t.text == w; }

// Puts a semicolon between PRINT items that stand side by side: an operand
// (a name, a number, a string, a closing parenthesis of the outer level)
// followed by the start of another.
void joinprintitems(std::vector<token>& ts) {
    bool inprint = false;
    int depth = 0;
    for (size_t k = 0; k < ts.size(); ++k) {
        token& t = ts[k];
        if (t.keyword && (t.text == "PRINT" || t.text == "LPRINT")) {
            inprint = true;
            depth = 0;
            continue;
        }
        if (t.keyword && (t.text == "THEN" || t.text == "ELSE" || t.text == "USING")) inprint = false;
        if (!inprint) continue;
        if (t.text == "(") ++depth;
        if (t.text == ")") --depth;
        if (depth != 0 || k + 1 >= ts.size()) continue;
        const token& n = ts[k + 1];
        bool starts = n.kind == tstring || n.kind == tnumber || (n.kind == tword && !n.keyword);
        if (endsoperand(t) && starts) ts.insert(ts.begin() + ptrdiff_t(k) + 1, token{tother, ";", false});
    }
}

// Whether the statement is a PRINT that ends in TAB() or SPC(), which
// keeps its line open as if a semicolon followed.
bool endsintab(const std::vector<token>& ts) {
    bool print = false;
    for (const token& t : ts)
        if (iskeyword(t, "PRINT") || iskeyword(t, "LPRINT")) print = true;
    if (!print || ts.empty() || ts.back().text != ")") return false;
    size_t open = ts.size() - 1;
    for (int depth = 0; open > 0; --open) {
        if (ts[open].text == ")") ++depth;
        if (ts[open].text == "(" && --depth == 0) break;
    }
    return open > 0 && (ts[open - 1].text == "TAB" || ts[open - 1].text == "SPC");
}

// Whether a token ends an operand of MOD or NOT where it stands at the
// outer level: a lower operator, a separator or a keyword.
bool endsmodoperand(const token& t, bool isnot) {
    const std::string& x = t.text;
    if (t.keyword) return !(x == "NOT");
    if (x == "," || x == ";" || x == ")") return true;
    return !isnot && (x == "+" || x == "-" || x == "=" || x == "<" || x == ">");
}

// A MOD B becomes A - B * FIX(A / B), the remainder with the sign of A,
// and NOT A becomes -1 - A, its bits turned over; both as whole tokens in
// parentheses, so that the dialect's order of operators cannot part them.
constexpr size_t maxspelled = 4096; // tokens; a line holds at most 511 characters
void spelloperators(std::vector<token>& ts) {
    auto group = [&](size_t from, size_t to) {
        return std::vector<token>(ts.begin() + ptrdiff_t(from), ts.begin() + ptrdiff_t(to));
    };
    auto text = [](std::string_view s, tokenkind kind = tother) {
        return token{kind, std::string(s), false};
    };
    for (size_t k = 0; k < ts.size(); ++k) {
        bool isnot = iskeyword(ts[k], "NOT");
        if (!isnot && !iskeyword(ts[k], "MOD")) continue;
        // The right operand: a sign perhaps, then up to a lower operator.
        size_t e = k + 1;
        if (e < ts.size() && (ts[e].text == "-" || ts[e].text == "+")) ++e;
        for (int depth = 0; e < ts.size(); ++e) {
            if (depth == 0 && endsmodoperand(ts[e], isnot) && !(ts[e].text == "NOT")) break;
            if (ts[e].text == "(") ++depth;
            if (ts[e].text == ")") --depth;
        }
        std::vector<token> right = group(k + 1, e), out;
        if (isnot) {
            out = {text("("), text("-"), text("1", tnumber), text("-"), text("(")};
            out.insert(out.end(), right.begin(), right.end());
            out.insert(out.end(), {text(")"), text(")")});
            ts.erase(ts.begin() + ptrdiff_t(k), ts.begin() + ptrdiff_t(e));
            ts.insert(ts.begin() + ptrdiff_t(k), out.begin(), out.end());
            continue;
        }
        size_t s = k;
        // The left operand: back to a lower operator, taking whole groups
        // in parentheses (an earlier MOD's among them).
        for (int depth = 0; s > 0; --s) {
            const token& t = ts[s - 1];
            if (t.text == ")") {
                ++depth;
            } else if (t.text == "(") {
                if (--depth < 0) break;
            } else if (depth == 0 && endsmodoperand(t, false)) {
                break;
            }
        }
        // Each MOD writes both operands twice, so a chain of them doubles
        // the statement at every step; far past what a statement can hold,
        // the rest stays as written and the compiler refuses the statement.
        if (ts.size() + 2 * (e - s) > maxspelled) return;
        std::vector<token> left = group(s, k);
        auto add = [&](const std::vector<token>& g) {
            out.push_back(text("("));
            out.insert(out.end(), g.begin(), g.end());
            out.push_back(text(")"));
        };
        out.push_back(text("("));
        add(left);
        out.insert(out.end(), {text("-")});
        add(right);
        out.insert(out.end(), {text("*"), token{tword, "FIX", false}, text("(")});
        add(left);
        out.push_back(text("/"));
        add(right);
        out.insert(out.end(), {text(")"), text(")")});
        ts.erase(ts.begin() + ptrdiff_t(s), ts.begin() + ptrdiff_t(e));
        ts.insert(ts.begin() + ptrdiff_t(s), out.begin(), out.end());
        k = s;
    }
}

// Whether a token ends an operand of XOR, EQV or IMP, the operators that
// bind least: a separator, or a keyword other than an operator that binds
// more.
bool endslowoperand(const token& t) {
    const std::string& x = t.text;
    if (t.keyword) return !(x == "AND" || x == "OR" || x == "NOT" || x == "MOD");
    return x == "," || x == ";";
}

// Whether the equals sign at e assigns: only a name, perhaps subscripted,
// stands between it and the start of the statement (or a THEN or ELSE).
bool assigns(const std::vector<token>& ts, size_t e) {
    size_t j = e;
    if (j > 0 && ts[j - 1].text == ")") {
        for (int depth = 0; j > 0; --j) {
            if (ts[j - 1].text == ")") ++depth;
            if (ts[j - 1].text == "(" && --depth == 0) break;
        }
        if (j == 0) return false; // more closing parentheses than opening ones
        --j;
    }
    if (j == 0 || ts[j - 1].kind != tword || ts[j - 1].keyword) return false;
    --j;
    return j == 0 || iskeyword(ts[j - 1], "THEN") || iskeyword(ts[j - 1], "ELSE") ||
           iskeyword(ts[j - 1], "LET");
}

// A XOR B becomes (A OR B) - (A AND B), A EQV B its bits turned over, and
// A IMP B (NOT A) OR B; each operand in parentheses of its own.
void spelllogic(std::vector<token>& ts) {
    auto text = [](std::string_view s) { return token{tother, std::string(s), false}; };
    auto word = [](std::string_view s) { return token{tword, std::string(s), false, true}; };
    for (size_t k = 0; k < ts.size(); ++k) {
        bool isxor = iskeyword(ts[k], "XOR"), iseqv = iskeyword(ts[k], "EQV"),
             isimp = iskeyword(ts[k], "IMP");
        if (!isxor && !iseqv && !isimp) continue;
        size_t e = k + 1;
        for (int depth = 0; e < ts.size(); ++e) {
            if (depth == 0 && (endslowoperand(ts[e]) || ts[e].text == ")")) break;
            if (ts[e].text == "(") ++depth;
            if (ts[e].text == ")") --depth;
        }
        size_t s = k;
        for (int depth = 0; s > 0; --s) {
            const token& t = ts[s - 1];
            if (t.text == ")") ++depth;
            if (t.text == "(" && --depth < 0) break;
            if (depth == 0 && (endslowoperand(t) || (t.text == "=" && assigns(ts, s - 1)))) break;
        }
        if (ts.size() + 2 * (e - s) > maxspelled) return; // as in spelloperators
        std::vector<token> left(ts.begin() + ptrdiff_t(s), ts.begin() + ptrdiff_t(k));
        std::vector<token> right(ts.begin() + ptrdiff_t(k) + 1, ts.begin() + ptrdiff_t(e)), out;
        auto add = [&](const std::vector<token>& g) {
            out.push_back(text("("));
            out.insert(out.end(), g.begin(), g.end());
            out.push_back(text(")"));
        };
        out.push_back(text("("));
        if (isimp) {
            out.insert(out.end(), {text("("), text("-"), token{tnumber, "1", false}, text("-")});
            add(left);
            out.insert(out.end(), {text(")"), word("OR")});
            add(right);
        } else {
            if (iseqv) out.insert(out.end(), {text("-"), token{tnumber, "1", false}, text("-"), text("(")});
            out.push_back(text("("));
            add(left);
            out.push_back(word("OR"));
            add(right);
            out.insert(out.end(), {text(")"), text("-"), text("(")});
            add(left);
            out.push_back(word("AND"));
            add(right);
            out.push_back(text(")"));
            if (iseqv) out.push_back(text(")"));
        }
        out.push_back(text(")"));
        ts.erase(ts.begin() + ptrdiff_t(s), ts.begin() + ptrdiff_t(e));
        ts.insert(ts.begin() + ptrdiff_t(s), out.begin(), out.end());
        k = s + out.size() - 1;
    }
}

// IF with a condition that is not one comparison (IF F, IF A>0 AND B): the
// condition is tested against zero, as any value but 0 is true.
void testagainstzero(std::vector<token>& ts) {
    for (size_t k = 0; k < ts.size(); ++k) {
        if (!iskeyword(ts[k], "IF")) continue;
        size_t e = k + 1;
        bool compares = false, joins = false;
        int depth = 0;
        for (; e < ts.size() && !iskeyword(ts[e], "THEN") && !iskeyword(ts[e], "GOTO"); ++e) {
            const std::string& x = ts[e].text;
            if (x == "(") ++depth;
            if (x == ")") --depth;
            if (depth == 0 && (x == "=" || x == "<" || x == ">")) compares = true;
            if (depth == 0 && (iskeyword(ts[e], "AND") || iskeyword(ts[e], "OR"))) joins = true;
        }
        if ((compares && !joins) || e == k + 1 || e >= ts.size()) continue;
        ts.insert(ts.begin() + ptrdiff_t(e),
                  {token{tother, ")", false}, token{tother, "<>", false}, token{tnumber, "0", false}});
        ts.insert(ts.begin() + ptrdiff_t(k) + 1, token{tother, "(", true});
        k = e + 4;
    }
}

// The functions the dialect spells otherwise: SPC(N) is SPACE$(N), TAB
// rounds its argument (TAB(INT((N) + .5))), and MID$ with two arguments
// takes the rest of the string.
void spellfunctions(std::vector<token>& ts) {
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
        if (ts[k].kind != tword || ts[k + 1].text != "(") continue;
        if (ts[k].text == "SPC") ts[k].text = "SPACE$";
        if (ts[k].text == "TAB") {
            size_t e = k + 1;
            for (int depth = 0; e < ts.size(); ++e) {
                if (ts[e].text == "(") ++depth;
                if (ts[e].text == ")" && --depth == 0) break;
            }
            if (e >= ts.size()) continue;
            ts.insert(ts.begin() + ptrdiff_t(e), {token{tother, ")", false}, token{tother, "+", false},
                                                  token{tnumber, ".5", false}, token{tother, ")", false}});
            ts.insert(ts.begin() + ptrdiff_t(k) + 2,
                      {token{tword, "INT", false}, token{tother, "(", false}, token{tother, "(", false}});
        }
        if (ts[k].text != "MID$") continue;
        int depth = 0, commas = 0;
        size_t e = k + 1;
        for (; e < ts.size(); ++e) {
            if (ts[e].text == "(") ++depth;
            if (ts[e].text == ")" && --depth == 0) break;
            if (ts[e].text == "," && depth == 1) ++commas;
        }
        if (commas == 1 && e < ts.size())
            ts.insert(ts.begin() + ptrdiff_t(e), {token{tother, ",", false}, token{tnumber, "255", false}});
    }
}

bool needsblank(const token& a, const token& b) {
    bool wa = a.kind == tword || a.kind == tnumber, wb = b.kind == tword || b.kind == tnumber;
    // A function's keyword keeps its parenthesis; a statement's is set off.
    bool paren = b.text == "(" && a.keyword && a.text.back() != '$';
    if (a.keyword || b.keyword) return wa || wb || a.kind == tstring || b.kind == tstring || paren;
    return wa && wb;
}

std::string jointokens(const std::vector<token>& ts) {
    std::string out;
    for (size_t k = 0; k < ts.size(); ++k) {
        if (k > 0 && (ts[k].blankbefore || needsblank(ts[k - 1], ts[k]))) out += ' ';
        out += ts[k].text;
    }
    return out;
}

// DEFINT A-C, X: the names of those initial letters get the suffix %
// (DEFSTR: $; DEFSNG and DEFDBL: none, numbers being single throughout).
// True when the statement was one of these; it then compiles to nothing.
bool deftype(const std::vector<token>& ts, std::array<char, 26>& lettertypes) {
    if (ts.empty() || ts[0].kind != tword) return false;
    std::string_view kw = leadingword(deftypewords, ts[0].text);
    if (kw.empty()) return false;
    char suffix = kw == "DEFINT" ? '%' : kw == "DEFSTR" ? '$' : 0;
    std::vector<char> letters;
    if (ts[0].text.size() > kw.size()) letters.push_back(ts[0].text[kw.size()]);
    for (size_t k = 1; k < ts.size(); ++k) {
        if (ts[k].kind == tword) letters.push_back(ts[k].text[0]);
        if (ts[k].text == "-") letters.push_back('-');
    }
    for (size_t k = 0; k < letters.size(); ++k) {
        if (letters[k] == '-') continue;
        char last = k + 2 < letters.size() && letters[k + 1] == '-' ? letters[k + 2] : letters[k];
        for (char c = letters[k]; c <= last && isletter(c); ++c)
            lettertypes[size_t(c - 'A')] = suffix;
        if (last != letters[k]) k += 2;
    }
    return true;
}

// Names without a suffix take the one their initial letter was given.
void typenames(std::vector<token>& ts, const std::array<char, 26>& lettertypes) {
    for (token& t : ts) {
        if (t.kind != tword || t.keyword || !isletter(t.text[0])) continue;
        char last = t.text.back();
        if (last == '$' || last == '%' || last == '!' || last == '#') continue;
        char suffix = lettertypes[size_t(t.text[0] - 'A')];
        if (suffix == 0 || t.text.compare(0, 2, "FN") == 0 || lookforfunc(t.text) != 0 ||
            lookforclassicfunc(t.text) != 0)
            continue;
        t.text += suffix;
    }
}

// An assignment to a % name rounds its value to the nearest whole number,
// a half away from 0 (I% = 7/2 is 4, -7/2 is -4), where the dialect would
// cut off the fraction, and a value beyond 16 bits is an overflow: CINT(X).
void roundintegers(std::vector<token>& ts) {
    if (ts.empty() || ts[0].kind != tword || ts[0].keyword || ts[0].text.back() != '%') return;
    size_t k = 1;
    if (k < ts.size() && ts[k].text == "(")
        for (int depth = 0; k < ts.size(); ++k) {
            if (ts[k].text == "(") ++depth;
            if (ts[k].text == ")" && --depth == 0) {
                ++k;
                break;
            }
        }
    if (k + 1 >= ts.size() || ts[k].text != "=") return;
    auto text = [](std::string_view s, tokenkind kind = tother) {
        return token{kind, std::string(s), false};
    };
    ts.insert(ts.begin() + ptrdiff_t(k) + 1, {token{tword, "CINT", false}, text("(")});
    ts.push_back(text(")"));
}

// SWAP A, B: three assignments through a name no classic program can
// write, of the type of A.
bool swap(const std::vector<token>& ts, std::string& out) {
    if (ts.size() < 4 || !iskeyword(ts[0], "SWAP")) return false;
    size_t comma = 1;
    for (int depth = 0; comma < ts.size() && !(depth == 0 && ts[comma].text == ","); ++comma) {
        if (ts[comma].text == "(") ++depth;
        if (ts[comma].text == ")") --depth;
    }
    if (comma + 1 >= ts.size() || comma == 1) return false;
    std::string a = jointokens(std::vector<token>(ts.begin() + 1, ts.begin() + ptrdiff_t(comma)));
    std::string b = jointokens(std::vector<token>(ts.begin() + ptrdiff_t(comma) + 1, ts.end()));
    char last = ts[1].text.back();
    std::string temp = "SWAP.T";
    if (last == '$' || last == '%') temp += last;
    out = temp + "=" + a + ":" + a + "=" + b + ":" + b + "=" + temp;
    return true;
}

// OPEN "O", #1, "NAME" (and "I", "A", "R" with a record length) in the
// dialect's words: OPEN "NAME" FOR OUTPUT AS #1.
bool openform(const std::vector<token>& ts, std::string& out) {
    if (ts.size() < 5 || !iskeyword(ts[0], "OPEN") || ts[1].kind != tstring || ts[2].text != ",")
        return false;
    const std::string& mode = ts[1].text;
    const char* words = mode == "\"O\""   ? "OUTPUT"
                        : mode == "\"I\"" ? "INPUT"
                        : mode == "\"A\"" ? "APPEND"
                        : mode == "\"R\"" ? "RANDOM"
                                          : nullptr;
    if (!words) return false;
    size_t k = 3;
    if (ts[k].text == "#") ++k;
    std::string number;
    for (; k < ts.size() && ts[k].text != ","; ++k)
        number += ts[k].text;
    if (k >= ts.size()) return false;
    size_t nameend = k + 1;
    for (int depth = 0; nameend < ts.size() && !(depth == 0 && ts[nameend].text == ","); ++nameend) {
        if (ts[nameend].text == "(") ++depth;
        if (ts[nameend].text == ")") --depth;
    }
    out = "OPEN " +
          jointokens(std::vector<token>(ts.begin() + ptrdiff_t(k) + 1, ts.begin() + ptrdiff_t(nameend))) +
          " FOR " + words + " AS #" + number;
    if (nameend + 1 < ts.size())
        out += " LEN = " + jointokens(std::vector<token>(ts.begin() + ptrdiff_t(nameend) + 1, ts.end()));
    return true;
}

// One statement of a classic line, rewritten; `comment` is set when a REM
// in it takes the rest of the line.
std::string crunchstatement(const std::string& s, bool& comment, std::array<char, 26>& lettertypes) {
    std::vector<token> ts = tokens(s);
    if (deftype(ts, lettertypes)) return "";
    joingo(ts);
    findkeywords(ts);
    typenames(ts, lettertypes);
    roundintegers(ts);

    for (size_t k = 0; k < ts.size(); ++k)
        if (iskeyword(ts[k], "REM")) {
            ts.resize(k);
            comment = true;
            break;
        }
    bool keepopen = endsintab(ts);
    spellfunctions(ts);
    spelloperators(ts);
    spelllogic(ts);
    joinprintitems(ts);
    if (keepopen) ts.push_back(token{tother, ";", false});
    testagainstzero(ts);
    std::string special;
    if (swap(ts, special) || openform(ts, special)) return special;
    return jointokens(ts);
}

// The first word of a statement when it is DATA: the rest is its items,
// left as written.
bool isdata(const std::string& s, size_t& after) {
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos || s.compare(i, 4, "DATA") != 0) return false;
    after = i + 4;
    return true;
}

} // namespace

void crunchclassicline(std::string& line, std::array<char, 26>& lettertypes) {
    bool newline = !line.empty() && line.back() == '\n';
    if (newline) line.pop_back();
    std::string out;
    size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos) i = line.size();
    // The line number.
    size_t d = i;
    while (d < line.size() && isdigit10(line[d]))
        ++d;
    out = line.substr(0, d);
    if (d > i) out += ' ';
    i = d;
    while (i < line.size()) {
        // ? is PRINT.
        std::string piece;
        size_t after = 0;
        if (isdata(line.substr(i), after)) {
            size_t j = i + after;
            bool quoted = false;
            while (j < line.size() && (quoted || line[j] != ':')) {
                if (line[j] == '"') quoted = !quoted;
                ++j;
            }
            std::string items = line.substr(i + after, j - i - after);
            out += (items.empty() || items[0] == ' ' ? "DATA" : "DATA ") + items;
            i = j;
        } else {
            size_t j = i;
            bool quoted = false;
            while (j < line.size() && (quoted || line[j] != ':')) {
                if (line[j] == '"') quoted = !quoted;
                if (!quoted && line[j] == '?') {
                    piece += " PRINT ";
                } else {
                    piece += line[j];
                }
                ++j;
            }
            bool comment = false;
            std::string done = crunchstatement(piece, comment, lettertypes);
            out += done;
            i = j;
            if (comment) {
                // A comment after a colon takes the colon with it.
                while (!out.empty() && (out.back() == ' ' || out.back() == ':'))
                    out.pop_back();
                break;
            }
        }
        if (i < line.size()) {
            out += ':';
            ++i;
        }
    }
    line = out;
    if (newline) line += '\n';
}

} // namespace compiler
