// The expression compiler: compileexpression turns an expression text into an
// expression block (255, three-address operations, 254, result reference).
//
// There is no tree. The text is rewritten in place: the innermost (deepest,
// then leftmost) parenthesised group is reduced operator by operator, each
// reduction writing one operation and replacing the operator and its two
// operands in the text by the name of the temporary that receives the
// result ("~nn" float, "|nn" integer, "`nn" string). Function calls and
// array subscripts are reduced argument by argument and then marked by
// turning their parentheses into square brackets, so the whole call stays
// one operand. When the outermost level holds one operand, that operand is
// written as the result reference.
//
// Operators are reduced in this fixed order, each one completely (leftmost
// occurrence first) before the next: ^ / * \ - + = > < >= <= <> AND OR.
// So "/" binds tighter than "*" (A * B / C is A * (B / C)) and "-" tighter
// than "+"; equal operators associate to the left.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "common/numconv.h"
#include "common/opcodes.h"
#include "common/operands.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

// The operators in reduction order (index 0 binds tightest).
constexpr std::array<uint8_t, maxoperators + 1> operators{
    common::bopow, common::bodiv, common::bomul, common::boidiv, common::bosub, common::boadd, common::boeq,
    common::bogt,  common::bolt,  common::boge,  common::bole,   common::bone,  common::boand, common::boor,
};

bool iscomparison(uint8_t op) {
    return op == common::boeq || op == common::bogt || op == common::bolt || op == common::boge ||
           op == common::bole || op == common::bone || op == common::boand || op == common::boor;
}

bool isoperandchar(uint8_t c) {
    int k = legalvariable(c);
    return k >= 1 && k <= 3;
}

// The working state of one expression: the text being rewritten and
// whether an error has already been reported for it.
struct exprwork {
    compilestate& cs;
    std::string t;
    bool failed = false;

    uint8_t at(int i) const { return chr(t, i); }
    int size() const { return int(t.size()); }

    void fail(int n, const std::string& detail = "") {
        if (!failed) error(cs, n, detail);
        failed = true;
    }

    // The position after the closing quote of the literal opening at i.
    int skipstring(int i) const {
        ++i;
        while (i < size() && at(i) != '"')
            ++i;
        return i < size() ? i + 1 : i;
    }
    // The position after the bracket (or parenthesis) closing the one at i.
    int skipgroup(int i, uint8_t open, uint8_t close) const {
        int depth = 0;
        while (i < size()) {
            uint8_t c = at(i);
            if (c == '"') {
                i = skipstring(i);
                continue;
            }
            if (c == open) ++depth;
            if (c == close && --depth == 0) return i + 1;
            ++i;
        }
        return i;
    }

    // A sign directly after the E of a numeric literal (1E-3, 2.5E+10)
    // belongs to the literal, not to the operators.
    bool isexponentsign(int p) const {
        uint8_t c = at(p);
        if ((c != '-' && c != '+') || at(p - 1) != 'E' || !isdigit(at(p + 1))) return false;
        int q = p - 2;
        bool digit = false;
        while (q >= 0 && (isdigit(at(q)) || at(q) == '.')) {
            if (isdigit(at(q))) digit = true;
            --q;
        }
        return digit && q < p - 2 && (q < 0 || !isoperandchar(at(q)));
    }

    // Reads one operand forward from e: skips blanks, then takes operand
    // characters, a bracketed list whole, or a string literal (the name
    // keeps the opening quote; the end is after the closing one).
    std::string elementname(int e, int& start, int& end) const {
        while (at(e) == ' ')
            ++e;
        start = e;
        std::string name;
        if (at(e) == '"') {
            int stop = skipstring(e);
            int textend = (stop > e + 1 && at(stop - 1) == '"') ? stop - 1 : stop;
            name = t.substr(size_t(e), size_t(textend - e));
            end = stop;
            return name;
        }
        while (e < size()) {
            uint8_t c = at(e);
            if (c == '[') {
                int stop = skipgroup(e, '[', ']');
                name += t.substr(size_t(e), size_t(stop - e));
                e = stop;
                continue;
            }
            if (c == '"') break;
            if (!isoperandchar(c) && !isexponentsign(e)) break;
            name += char(c);
            ++e;
        }
        end = e;
        return name;
    }

    // Start of the operand that ends just before position p (scanning
    // backwards), or -1 when there is none before `limit`.
    int leftoperandstart(int p, int limit) const {
        int i = p - 1;
        while (i >= limit && at(i) == ' ')
            --i;
        int start = -1;
        while (i >= limit) {
            uint8_t c = at(i);
            if (c == ']') {
                // A literal inside the group may hold brackets of its own:
                // it is passed from its closing quote to its opening one.
                int depth = 0;
                while (i >= limit) {
                    if (at(i) == '"') {
                        --i;
                        while (i >= limit && at(i) != '"')
                            --i;
                    } else if (at(i) == ']') {
                        ++depth;
                    } else if (at(i) == '[' && --depth == 0) {
                        break;
                    }
                    --i;
                }
                start = i;
                --i;
                continue;
            }
            if (c == '"') {
                --i;
                while (i >= limit && at(i) != '"')
                    --i;
                start = i;
                --i;
                continue;
            }
            if (isoperandchar(c) || isexponentsign(i)) {
                start = i;
                --i;
                continue;
            }
            break;
        }
        return start >= limit ? start : -1;
    }

    // The first occurrence of operator op in [a, b), outside string
    // literals and bracketed lists; -1 when there is none.
    int findoperator(uint8_t op, int a, int b) const {
        for (int i = a; i < b && i < size();) {
            uint8_t c = at(i);
            if (c == '"') {
                i = skipstring(i);
                continue;
            }
            if (c == '[') {
                i = skipgroup(i, '[', ']');
                continue;
            }
            if (c == op && !isexponentsign(i)) return i;
            ++i;
        }
        return -1;
    }
};

// The type of an operand text and its number (variable number, temporary
// number or function code; constants get theirs when written).
int operandtype(exprwork& w, const std::string& name, int& number) {
    number = 0;
    uint8_t c = chr(name, 0);
    if (c == '~' || c == '|' || c == '`') {
        number = std::atoi(name.c_str() + 1);
        return c == '~' ? common::otfloattemp : c == '|' ? common::otinttemp : common::otstringtemp;
    }
    int type = gettype(w.cs, name);
    if (type == common::otfunction) {
        number = lookforfunc(w.cs, name);
    } else if (type == common::otstringvar || type == common::otfloatvar || type == common::otintvar) {
        if (w.cs.standard && !standardname(name, false)) w.fail(errstandardname);
        // A standard program may not use one name for an array and a variable.
        int array = 0;
        if (w.cs.standard && lookupname2(w.cs.names, "(" + name, gettype(w.cs, "(" + name), array))
            w.fail(errstandard);
        number = findname(w.cs, name, type);
    } else if (common::isarraykind(type)) {
        std::string base = name.substr(0, name.find('['));
        if (w.cs.standard && !standardname(base, true)) w.fail(errstandardname);
        int simple = 0;
        if (w.cs.standard && lookupname2(w.cs.names, base, gettype(w.cs, base), simple)) w.fail(errstandard);
        number = findname(w.cs, "(" + base, type);
    }
    if (number < 0) number = 0;
    return type;
}

void elementinrun1(exprwork& w, int type, int number, const std::string& name);

// Splits a bracketed list "NAME[a,b]" into its items (blanks outside
// quotes dropped).
std::vector<std::string> listitems(const std::string& name) {
    std::vector<std::string> items;
    size_t open = name.find('[');
    if (open == std::string::npos) return items;
    std::string cur;
    int depth = 0;
    bool instring = false;
    for (size_t i = open + 1; i < name.size(); ++i) {
        char c = name[i];
        if (c == '"') instring = !instring;
        if (!instring) {
            if (c == '[') ++depth;
            if (c == ']') {
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) {
                items.push_back(cur);
                cur.clear();
                continue;
            }
            if (c == ' ') continue;
        }
        cur += c;
    }
    items.push_back(cur);
    return items;
}

// What is wrong with a call of function `code`, written `name`, with
// `given` arguments: "MID$ needs 3 arguments in this dialect, not 2".
std::string argumentcountdetail(const std::string& name, int code, int given) {
    const common::functioninfo& f = common::getfunctioninfo(uint16_t(code));
    int a = f.args, b = f.alternative ? common::getfunctioninfo(f.alternative).args : a;
    if (f.ignoresargs || b == 0) return name + " takes no arguments";
    if (a > b) std::swap(a, b);
    std::string counts = std::to_string(a);
    if (b != a) counts += " or " + std::to_string(b);
    return name + " needs " + counts + (b == 1 ? " argument" : " arguments") + " in this dialect, not " +
           std::to_string(given);
}

// Writes one operand reference (with its subscripts or arguments), adding
// constants and literals to their pools.
void elementinrun1(exprwork& w, int type, int number, const std::string& name) {
    compilestate& cs = w.cs;
    switch (type) {
    case common::otfloatconst: number = putfloatconst(cs, name); break;
    case common::otintconst: number = putintconst(cs, name); break;
    case common::otliteral: number = putsliteral(cs, name); break;
    default: break;
    }
    if (number < 0) number = 0;
    if (common::isarraykind(type)) {
        std::vector<std::string> items = listitems(name);
        if (items.size() > size_t(common::maxsubscripts)) {
            w.fail(errunrecognizable);
            items.resize(0);
        }
        emitref(cs, type, number);
        emitbyte(cs, int(items.size()));
        for (const std::string& item : items) {
            int n;
            int t = operandtype(w, item, n);
            elementinrun1(w, t, n, item);
        }
        return;
    }
    if (type == common::otfunction) {
        std::vector<std::string> items = listitems(name);
        // The form of INSTR, INPUT$ and DIR$ is chosen by its argument count.
        const common::functioninfo& f = common::getfunctioninfo(uint16_t(number));
        if (f.args > 0 && f.alternative &&
            items.size() == size_t(common::getfunctioninfo(f.alternative).args))
            number = f.alternative;
        int args = common::getfunctioninfo(uint16_t(number)).args;
        emitref(cs, type, number);
        if (common::getfunctioninfo(uint16_t(number)).ignoresargs) return; // RND, FREEMEM: no arguments
        if (int(items.size()) != args) {
            // A function that needs arguments written without them.
            w.fail(errsyntax);
            items.assign(size_t(args), "0");
        }
        for (const std::string& item : items) {
            int n;
            int t = operandtype(w, item, n);
            // The standard's functions all take numbers.
            if (cs.standard &&
                (f.extension || number == common::fnint || number == common::fnabs ||
                 number == common::fntab) &&
                common::isstringkind(uint8_t(t), uint16_t(n)))
                w.fail(errstandard);
            elementinrun1(w, t, n, item);
        }
        return;
    }
    emitref(cs, type, number);
}

bool isstringtype(int type, int number) { return common::isstringkind(uint8_t(type), uint16_t(number)); }

// Replaces [from, to) by the temporary's name; returns the change in the
// text's length.
int putstatementvar(exprwork& w, int from, int to, int type) {
    char name[8];
    char marker = type == common::otstringtemp ? '`' : type == common::otinttemp ? '|' : '~';
    std::snprintf(name, sizeof name, "%c%02d", marker, w.cs.names.statementvar % 100);
    int length = to - from;
    if (length >= 3) {
        for (int i = from; i < to; ++i)
            w.t[size_t(i)] = ' ';
        w.t.replace(size_t(from), 3, name);
        return 0;
    }
    w.t.replace(size_t(from), size_t(length), name);
    return 3 - length;
}

// The value of an integer constant written in digits and points (9, 9.0);
// false for any other operand text.
bool plaindigits(const std::string& text, long& value) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    double v = std::strtod(text.c_str(), nullptr);
    if (v > 32767 || v != double(long(v))) return false;
    value = long(v);
    return true;
}

// A note when integer arithmetic on two constants loses what was written:
// a division that is not exact, or a result beyond the 16-bit range. What
// is compiled stays as it is. A whole number is an integer constant even
// with a point (9.0), so the note shows a float variable as the way out.
void constantnote(exprwork& w, uint8_t op, const std::string& left, const std::string& right) {
    long a = 0, b = 0;
    if (!plaindigits(left, a) || !plaindigits(right, b)) return;
    const char* sign = op == common::bodiv   ? "/"
                       : op == common::bomul ? "*"
                       : op == common::boadd ? "+"
                       : op == common::bosub ? "-"
                                             : nullptr;
    if (!sign) return;
    long exact = op == common::bomul ? a * b : op == common::boadd ? a + b : op == common::bosub ? a - b : 0;
    long gives = 0;
    double wanted = 0;
    if (op == common::bodiv) {
        if (b == 0 || a % b == 0) return;
        gives = a / b;
        wanted = double(a) / double(b);
    } else {
        if (exact >= -32768 && exact <= 32767) return;
        gives = common::wrap16(int32_t(exact));
        wanted = double(exact);
    }
    char value[32];
    std::snprintf(value, sizeof value, "%.7g", wanted);
    std::string rest = std::string(" ") + sign + " " + right;
    note(w.cs, left + rest + " in line " + std::to_string(w.cs.source.currentpos.line) +
                   " is integer arithmetic and gives " + std::to_string(gives) +
                   "; with a float variable on one side (N = " + left + ": N" + rest + ") it gives " + value);
}

// Writes one operation combining the operands at [l1, e1) and [l2, e2)
// (an empty range stands for the float constant 0) into the next
// temporary, and rewrites [from, to) to the temporary's name. Returns the
// change in the text's length.
int reduceoperation(exprwork& w, uint8_t op, const std::string& left, const std::string& right, int from,
                    int to) {
    compilestate& cs = w.cs;
    if (cs.names.statementvar >= common::maxtemps) {
        // More operations than the run time has temporaries.
        w.fail(errunrecognizable);
        return 0;
    }
    int n1 = 0, n2 = 0;
    int t1 = left.empty() ? int(common::otfloatconst) : operandtype(w, left, n1);
    int t2 = right.empty() ? int(common::otfloatconst) : operandtype(w, right, n2);
    if (op == common::boand || op == common::boor) {
        if (t1 == common::otstringtemp) t1 = common::otfloattemp;
        if (t2 == common::otstringtemp) t2 = common::otfloattemp;
    }
    if (cs.standard && iscomparison(op) && op != common::boand && op != common::boor) {
        bool s1 = isstringtype(t1, n1), s2 = isstringtype(t2, n2);
        // Strings compare only with strings, and only by = and <>.
        if (s1 != s2 || (s1 && op != common::boeq && op != common::bone)) w.fail(errstandard);
    } else if (!cs.standard && !left.empty() && isstringtype(t1, n1) != isstringtype(t2, n2)) {
        // The run time would drop the number from "N is " + N and compare
        // a string with a number as 0: neither is what was meant.
        if (op == common::boadd)
            w.fail(errtypes, "a string and a number joined by +; use STR$ for the number");
        else if (iscomparison(op) && op != common::boand && op != common::boor)
            w.fail(errtypes, "a string compared with a number");
    }
    int result;
    int mode = common::modefloat;
    if (common::isintkind(uint8_t(t1)) && common::isintkind(uint8_t(t2))) {
        mode = common::modeinteger;
        result = common::otinttemp;
        if (t1 == common::otintconst && t2 == common::otintconst) constantnote(w, op, left, right);
    } else if (iscomparison(op)) {
        result = common::otinttemp;
    } else if (isstringtype(t1, n1) || isstringtype(t2, n2)) {
        result = common::otstringtemp;
    } else {
        result = common::otfloattemp;
    }
    emitbyte(cs, op);
    emitbyte(cs, mode);
    emitbyte(cs, cs.names.statementvar);
    if (left.empty())
        emitref(cs, common::otfloatconst, 0);
    else
        elementinrun1(w, t1, n1, left);
    if (right.empty())
        emitref(cs, common::otfloatconst, 0);
    else
        elementinrun1(w, t2, n2, right);
    int delta = putstatementvar(w, from, to, result);
    ++cs.names.statementvar;
    return delta;
}

// Reduces every operator in [a, b), in the fixed order. `b` follows the
// text as it shrinks or grows. Returns how many operations were written.
int reduceonelevel(exprwork& w, int a, int& b) {
    int done = 0;
    for (uint8_t op : operators) {
        for (;;) {
            if (w.failed) return done;
            int p = w.findoperator(op, a, b);
            if (p < 0) break;
            // Right operand: the first non-blank character after the
            // operator must start one; otherwise the operand is 0.
            int r = p + 1;
            while (r < b && w.at(r) == ' ')
                ++r;
            // A plus right after an operator (2 * +3) leaves its operand as
            // it is.
            while (r < b && w.at(r) == '+' && !w.isexponentsign(r)) {
                w.t[size_t(r)] = ' ';
                while (r < b && w.at(r) == ' ')
                    ++r;
            }
            if (r < b && w.at(r) == '-' && !w.isexponentsign(r)) {
                // A minus right after an operator (A * -B, 2 ^ -1) negates
                // the operand that follows it: 0 - operand, reduced first.
                // Of a run of minuses (A * - -B) the last one goes first.
                int m = r;
                int s = r + 1;
                while (s < b && w.at(s) == ' ')
                    ++s;
                while (s < b && w.at(s) == '-' && !w.isexponentsign(s)) {
                    m = s++;
                    while (s < b && w.at(s) == ' ')
                        ++s;
                }
                int vs, ve;
                std::string v = (s < b && isoperandchar(w.at(s))) ? w.elementname(s, vs, ve) : "";
                if (!v.empty()) {
                    b += reduceoperation(w, common::bosub, "", v, m, ve);
                    ++done;
                    continue;
                }
            }
            std::string right;
            int rend = b;
            if (r < b && legalvariable(w.at(r)) >= 1 && legalvariable(w.at(r)) <= 2) {
                int rs;
                right = w.elementname(r, rs, rend);
            }
            // Left operand: scanned backwards from the operator. Without
            // one the operand is 0 and the span starts at the operator, so
            // a leading minus (X = -1) negates only what follows it.
            std::string left;
            int from = p;
            int l = w.leftoperandstart(p, a);
            if (l >= 0) {
                int ls, le;
                left = w.elementname(l, ls, le);
                from = l;
            }
            if (!(from <= p && p < rend)) {
                w.fail(errunrecognizable);
                return done;
            }
            // Every operator needs the operand after it, and all but a
            // leading sign the one before it: Y = 1 + and Q = * 2 are
            // malformed, not 1 + 0 and 0 * 2.
            if (right.empty() || (left.empty() && op != common::bosub && op != common::boadd)) {
                w.fail(errunrecognizable, "an operator without its operand");
                return done;
            }
            b += reduceoperation(w, op, left, right, from, rend);
            ++done;
        }
    }
    return done;
}

// Removes the parenthesised argument of RND and FREEMEM: it is ignored
// whole, operators included.
void dropignoredarguments(exprwork& w) {
    for (int i = 0; i < w.size();) {
        uint8_t c = w.at(i);
        if (c == '"') {
            i = w.skipstring(i);
            continue;
        }
        if (!isalpha(c) || (i > 0 && isoperandchar(w.at(i - 1)))) {
            ++i;
            continue;
        }
        int j = i;
        while (j < w.size() && isoperandchar(w.at(j)))
            ++j;
        int code = lookforfunc(w.t.substr(size_t(i), size_t(j - i)));
        if (code == common::fnrnd && w.cs.classic) code = common::fnrndbooks; // RND(X) of a classic program
        int k = j;
        while (w.at(k) == ' ')
            ++k;
        if (common::getfunctioninfo(uint16_t(code)).ignoresargs && w.at(k) == '(') {
            int stop = w.skipgroup(k, '(', ')');
            w.t.erase(size_t(j), size_t(stop - j));
        }
        i = j;
    }
}

// Parentheses must pair up and enclose something, and the characters this
// compiler uses for its own marks (brackets and the temporary markers)
// cannot come from the source.
bool checkparentheses(exprwork& w) {
    int depth = 0;
    for (int i = 0; i < w.size();) {
        uint8_t c = w.at(i);
        if (c == '"') {
            i = w.skipstring(i);
            continue;
        }
        if (c == '[' || c == ']' || c == '~' || c == '|' || c == '`') return false;
        if (c == '(') {
            ++depth;
            int k = i + 1;
            while (w.at(k) == ' ')
                ++k;
            if (w.at(k) == ')') return false;
        }
        if (c == ')' && --depth < 0) return false;
        ++i;
    }
    return depth == 0;
}

// The deepest parenthesis level and its leftmost group: lp and ep are the
// positions of its "(" and ")"; level 0 when the text has none.
int findlevel(const exprwork& w, int& lp, int& ep) {
    int depth = 0, best = 0;
    lp = -1;
    ep = -1;
    for (int i = 0; i < w.size();) {
        uint8_t c = w.at(i);
        if (c == '"') {
            i = w.skipstring(i);
            continue;
        }
        if (c == '(') {
            ++depth;
            if (depth > best) {
                best = depth;
                lp = i;
                ep = -1;
            }
        } else if (c == ')') {
            if (depth == best && ep < 0 && lp >= 0) ep = i;
            --depth;
        }
        ++i;
    }
    return best;
}

// The items of the group (lp, ep): ranges [start, end) split at commas
// outside strings and brackets.
std::vector<std::pair<int, int>> groupitems(const exprwork& w, int lp, int ep) {
    std::vector<std::pair<int, int>> items;
    int start = lp + 1;
    for (int i = lp + 1; i < ep;) {
        uint8_t c = w.at(i);
        if (c == '"') {
            i = w.skipstring(i);
            continue;
        }
        if (c == '[') {
            i = w.skipgroup(i, '[', ']');
            continue;
        }
        if (c == ',') {
            items.push_back({start, i});
            start = i + 1;
        }
        ++i;
    }
    items.push_back({start, ep});
    return items;
}

bool isblank(const exprwork& w, int a, int b) {
    for (int i = a; i < b; ++i)
        if (w.at(i) != ' ') return false;
    return true;
}

// Reduces the items of a function call or array subscript list in turn,
// then marks the group with square brackets.
void reducelist(exprwork& w, int lp) {
    int ep = w.skipgroup(lp, '(', ')') - 1;
    std::vector<std::pair<int, int>> items = groupitems(w, lp, ep);
    int shift = 0;
    for (size_t k = 0; k < items.size() && !w.failed; ++k) {
        int a = items[k].first + shift;
        int b = items[k].second + shift;
        int before = b;
        reduceonelevel(w, a, b);
        shift += b - before;
        // What is left of an item must be one operand.
        int s, e;
        if (!w.failed && (w.elementname(a, s, e).empty() || !isblank(w, e, b))) w.fail(errunrecognizable);
    }
    if (w.failed) return;
    ep = w.skipgroup(lp, '(', ')') - 1;
    w.t[size_t(lp)] = '[';
    w.t[size_t(ep)] = ']';
}

// A parenthesised group right after a name: a function call or an array
// element. Returns false when the group belongs to no name.
bool reducenamedgroup(exprwork& w, int lp, int ep) {
    int i = lp - 1;
    while (i >= 0 && w.at(i) == ' ')
        --i;
    int end = i + 1;
    while (i >= 0 && isoperandchar(w.at(i)))
        --i;
    int start = i + 1;
    if (start >= end || !isalpha(w.at(start))) return false;
    std::string name = w.t.substr(size_t(start), size_t(end - start));

    int code = lookforfunc(name);
    if (code == common::fnrnd && w.cs.classic) code = common::fnrndbooks;
    if (code == 0 && w.cs.classic) code = lookforclassicfunc(name);
    if (const common::functioninfo& f = common::getfunctioninfo(uint16_t(code)); f.extension) {
        code = lookforfunc(w.cs, name + "[");
        // An extension's name under --strict: an array, as the dialect has it.
        if (code == 0 && w.cs.strict) warning(w.cs, warnnotfunction, f.name);
    }
    if (code > 0) {
        // A function without arguments may have a form with them (DIR$).
        const common::functioninfo& f = common::getfunctioninfo(uint16_t(code));
        if (f.args == 0 && f.alternative) code = f.alternative;
        std::vector<std::pair<int, int>> items = groupitems(w, lp, ep);
        if (!acceptsarguments(code, int(items.size()))) {
            w.fail(errsyntax, argumentcountdetail(name, code, int(items.size())));
            return true;
        }
        for (auto& item : items)
            if (isblank(w, item.first, item.second)) {
                w.fail(errsyntax, "an argument of " + name + " is empty");
                return true;
            }
        reducelist(w, lp);
        return true;
    }
    // An array element: the array is declared on first use.
    int type = gettype(w.cs, "(" + name);
    if (!common::isarraykind(uint8_t(type))) {
        w.fail(errunrecognizable);
        return true;
    }
    int number = findname(w.cs, "(" + name, type);
    std::vector<std::pair<int, int>> items = groupitems(w, lp, ep);
    // A standard program may use an array without DIM: its first use gives
    // the number of subscripts.
    w.cs.names.arrayseen = true;
    if (number >= 0 && number < common::maxarrays) {
        auto& use = w.cs.names.arrayuse[size_t(number)];
        int dims = w.cs.names.adimensions[size_t(number)];
        // A standard array has one number of subscripts everywhere.
        if (w.cs.standard && ((use.second != 0 && use.second != int(items.size())) ||
                              (dims != 0 && dims != int(items.size()))))
            w.fail(errstandard);
        if (use.second == 0) use = {type, int(items.size())};
    }
    for (auto& item : items)
        if (isblank(w, item.first, item.second)) {
            w.fail(errunrecognizable);
            return true;
        }
    if (items.size() > size_t(common::maxsubscripts)) {
        w.fail(errunrecognizable);
        return true;
    }
    reducelist(w, lp);
    return true;
}

} // namespace

std::string pullexpression(int& p, const std::string& statement, int tflag) {
    int i = p + 1;
    if (i >= int(statement.size()) || chr(statement, p) == '\n') {
        if (chr(statement, p) == '\n') i = p;
        p = i;
        return "";
    }
    int end = findoutside(statement, i, tflag == 1 ? ", " : ",");
    p = end;
    return statement.substr(size_t(i), size_t(end - i));
}

int compileexpression(compilestate& cs, const std::string& text) {
    exprwork w{cs, {}};
    // The scanner reads the text up to its first newline, with a blank in front.
    w.t = " " + text.substr(0, text.find_first_of(std::string("\n\0", 2)));
    if (w.t.find_first_not_of(' ') == std::string::npos) return blankexpression;
    if (cs.standard) standardexpression(cs, w.t);
    bool expanded = expanduserfunctions(cs, w.t); // DEF FN calls become their bodies

    // Outside literals, runs of blanks shrink to one and no blank stays
    // between a name and its parenthesis.
    {
        std::string s;
        bool instring = false;
        for (size_t i = 0; i < w.t.size(); ++i) {
            char c = w.t[i];
            if (c == '"') instring = !instring;
            char next = i + 1 < w.t.size() ? w.t[i + 1] : 0;
            if (!instring && c == ' ' && (next == ' ' || next == '(')) continue;
            s += c;
        }
        w.t = s;
    }

    emitbyte(cs, common::exprbegin);
    cs.names.statementvar = 0;
    if (!expanded) w.failed = true; // reported already
    if (!checkparentheses(w)) w.fail(errunrecognizable);
    if (!w.failed) dropignoredarguments(w);

    int resulttype = common::otfloatconst;
    bool done = false;
    // Every pass removes a pair of parentheses, writes an operation or ends.
    for (int guard = 0; !done && !w.failed && guard < 100000; ++guard) {
        int lp, ep;
        int level = findlevel(w, lp, ep);
        if (level > 0 && ep < 0) { // a reduction left a group unclosed
            w.fail(errunrecognizable);
            break;
        }
        if (level > 0 && reducenamedgroup(w, lp, ep)) continue;
        int a = level > 0 ? lp + 1 : 0;
        int b = level > 0 ? ep : w.size();
        if (reduceonelevel(w, a, b) > 0) continue;
        if (w.failed) break;
        int s, e;
        std::string name = w.elementname(a, s, e);
        if (level > 0) {
            w.t[size_t(lp)] = ' ';
            w.t[size_t(b)] = ' ';
            continue;
        }
        // One operand must be all that is left: X = 1 2 is malformed.
        if (name.empty() || !isblank(w, e, w.size())) {
            std::string detail;
            if (!name.empty()) {
                detail = "two values stand side by side with no operator between them";
                // PRINT "X="X: the items of a PRINT want a separator.
                int op = cs.source.mainthing;
                if (op == common::opprint || op == common::opfprint)
                    detail += "; put ; or , between the items of a PRINT";
            }
            w.fail(errunrecognizable, detail);
            break;
        }
        int number;
        resulttype = operandtype(w, name, number);
        emitbyte(cs, common::exprend);
        elementinrun1(w, resulttype, number, name);
        done = true;
    }
    if (!done) {
        // A malformed expression still gets a complete block, so the
        // statement's layout stays intact while the error is reported.
        if (!w.failed) w.fail(errunrecognizable);
        emitbyte(cs, common::exprend);
        emitref(cs, common::otfloatconst, 0);
        resulttype = common::otfloatconst;
    }
    return resulttype;
}

} // namespace compiler
