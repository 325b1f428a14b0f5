// Names, types and constants: the operand type of an operand text, the name
// table that numbers variables and arrays, the integer and float constant
// pools and the string literal pool with its directory.
//
// Name record: length (4 + name + 1), type, name, 0; a zero length ends the
// table. A name's number counts the earlier records of its type, and the
// three array types share one count.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/numconv.h"
#include "compiler/core/compiler.h"

namespace compiler {

namespace {

bool isdigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The longest prefix of s that reads as a decimal number (digits, a point,
// digits, an exponent), converted; 0 when there is none. Only decimal
// forms count: no hexadecimal, no INF or NAN.
double decimalvalue(const std::string& s, size_t from = 0) {
    size_t i = from;
    auto digits = [&] {
        size_t n = 0;
        while (isdigit(chr(s, int(i))))
            ++i, ++n;
        return n;
    };
    size_t m = digits();
    if (chr(s, int(i)) == '.') {
        ++i;
        m += digits();
    }
    if (m == 0) return 0;
    size_t end = i;
    uint8_t e = chr(s, int(i));
    if (e == 'E' || e == 'e') {
        ++i;
        if (chr(s, int(i)) == '+' || chr(s, int(i)) == '-') ++i;
        if (digits() > 0) end = i;
    }
    std::string t = s.substr(from, end - from);
    return strtod(t.c_str(), nullptr);
}

// The leading run of digits and points, as the integer test reads it.
float leadingvalue(const std::string& s) {
    size_t i = 0;
    while (isdigit(chr(s, int(i))) || chr(s, int(i)) == '.')
        ++i;
    std::string t = s.substr(0, i);
    return strtof(t.c_str(), nullptr);
}

bool isarraytype(int t) { return t == 4 || t == 5 || t == 7; }

// The name part of an operand text: no leading "(", up to a newline, zero
// byte or subscript bracket, at most 127 characters.
std::string namepart(const std::string& name) {
    size_t a = chr(name, 0) == '(' ? 1 : 0;
    size_t e = a;
    while (e < name.size() && name[e] != '\n' && name[e] != '\0' && name[e] != '[')
        ++e;
    if (e - a > maxnamelength) e = a + maxnamelength;
    return name.substr(a, e - a);
}

size_t namerecordlength(const namestate& nm, size_t at) {
    if (at + 2 > nm.variablenames.size()) return 0;
    return common::getword(nm.variablenames.data() + at);
}

bool textend(uint8_t c) { return c == 0 || c == '\n'; }

} // namespace

int lookforfunc(const std::string& name) {
    for (size_t code = 1; code < common::functiontable.size(); ++code) {
        const common::functioninfo& f = common::functiontable[code];
        if (f.naming == common::fnvariant) continue;
        size_t n = strlen(f.name);
        if (name.compare(0, n, f.name) != 0) continue;
        uint8_t after = chr(name, int(n));
        bool ok = false;
        switch (f.naming) {
        case common::fnvariant: break;
        case common::fnnamed: ok = textend(after) || after == '['; break;
        case common::fnprefix: ok = true; break;
        case common::fnnamedalone: ok = textend(after); break;
        case common::fnnamedorblank: ok = textend(after) || after == '[' || after == ' '; break;
        case common::fnnamedorclose: ok = textend(after) || after == '[' || after == ']'; break;
        case common::fnnamedcall: ok = textend(after) || after == '['; break;
        }
        if (!ok) continue;
        // A function without arguments whose name is followed by a list is
        // its form with arguments (DIR$ and DIR$(pattern)).
        if (f.args == 0 && f.alternative && (after == '[' || after == '(')) return f.alternative;
        return int(code);
    }
    return 0;
}

int lookforclassicfunc(const std::string& name) {
    for (int code : {common::fncint, common::fnhex, common::fnoct}) {
        const char* f = common::getfunctioninfo(uint16_t(code)).name;
        size_t n = strlen(f);
        if (name.compare(0, n, f) == 0 && (textend(chr(name, int(n))) || chr(name, int(n)) == '['))
            return code;
    }
    return 0;
}

int lookforfunc(compilestate& cs, const std::string& name) {
    if (cs.classic)
        if (int code = lookforclassicfunc(name)) return code;
    int code = lookforfunc(name);
    if (code == common::fnrnd && cs.classic) return common::fnrndbooks;
    if (code == common::fnrnd && cs.standard) return common::fnrndclassic;
    if (code == common::fnint && cs.classic) return common::fnintwhole;
    if (code == common::fnfix && cs.classic) return common::fnfixwhole;
    const common::functioninfo& f = common::getfunctioninfo(uint16_t(code));
    if (!f.extension) return code;
    // Written without its argument list the name is a variable.
    if (chr(name, int(strlen(f.name))) != '[') return 0;
    if (cs.strict) return 0;
    int number = 0;
    std::string array = "(" + std::string(f.name);
    if (lookupname2(cs.names, array, common::otfloatarray, number) && number < common::maxarrays &&
        cs.names.adimensions[size_t(number)] > 0)
        return 0;
    return code;
}

bool acceptsarguments(int code, int n) {
    const common::functioninfo& f = common::getfunctioninfo(uint16_t(code));
    if (f.ignoresargs) return false;
    return n == f.args || (f.alternative && n == common::getfunctioninfo(f.alternative).args);
}

int gettype(compilestate& cs, const std::string& name) {
    uint8_t c = chr(name, 0);
    if (c == '"') return 31;
    if (c == '~') return 32;
    if (c == '|') return 34;
    if (c == '`') return 33;
    if (c == '&') return 1;
    // Standard and classic arithmetic is float throughout: 7/2 is 3.5.
    if ((isdigit(c) || c == '.') && (cs.standard || cs.classic)) return 1;
    if (isdigit(c) || c == '.') {
        // The leading digits and points decide, as long as the whole text
        // is a whole number in range too: 2E3 is the integer 2000, but 5E4
        // or 1E-3 would lose their value as a 16-bit integer.
        float lead = leadingvalue(name);
        if (float(common::toint16(lead)) != lead) return 1;
        double whole = decimalvalue(name);
        if (whole != std::trunc(whole) || whole < -32768.0 || whole > 32767.0) return 1;
        return 8;
    }
    if (c == '(') {
        std::string t = name;
        while (!t.empty() && (t.back() == '\n' || t.back() == '\0'))
            t.pop_back();
        if (!t.empty() && t.back() == '$') return 5;
        if (!t.empty() && t.back() == '%') return 7;
        return 4;
    }
    if (lookforfunc(cs, name) != 0) return 253;
    // The last "%" or "$" of the name decides; subscripts do not count.
    int kind = 0;
    size_t i = 0;
    for (; i < name.size() && name[i] != '[' && name[i] != '\n' && name[i] != '\0'; ++i) {
        if (name[i] == '%') kind = '%';
        if (name[i] == '$') kind = '$';
    }
    bool array = i < name.size() && name[i] == '[';
    if (kind == '%') return array ? 7 : 6;
    if (kind == '$') return array ? 5 : 2;
    return array ? 4 : 3;
}

bool lookupname2(const namestate& nm, const std::string& name, int type, int& number) {
    uint8_t c = chr(name, 0);
    if (c == '~' || c == '|' || c == '`') {
        number = (chr(name, 1) - '0') * 10 + (chr(name, 2) - '0');
        return true;
    }
    std::string wanted = namepart(name);
    size_t at = 0;
    int count = 0;
    for (size_t len; (len = namerecordlength(nm, at)) != 0; at += len) {
        int t = common::getword(nm.variablenames.data() + at + 2);
        if (t != type && !(isarraytype(t) && isarraytype(type))) continue;
        const char* stored = reinterpret_cast<const char*>(nm.variablenames.data() + at + 4);
        if (strncmp(stored, wanted.c_str(), wanted.size()) == 0 && stored[wanted.size()] == 0) {
            number = count;
            return true;
        }
        ++count;
    }
    return false;
}

void putname2(compilestate& cs, const std::string& name, int type) {
    std::string n = namepart(name);
    size_t at = 0;
    for (size_t len; (len = namerecordlength(cs.names, at)) != 0; at += len) {
        if (at > cs.names.maxname - 20) break;
    }
    size_t len = 4 + n.size() + 1;
    if (cs.names.maxname < 20 || at > cs.names.maxname - 20 || at + len + 2 > cs.names.variablenames.size()) {
        fatalerror(cs, errnamespace);
        return;
    }
    uint8_t* p = cs.names.variablenames.data() + at;
    common::putword(p, uint16_t(len));
    common::putword(p + 2, uint16_t(type & 255));
    std::memcpy(p + 4, n.data(), n.size());
    p[4 + n.size()] = 0;
    common::putword(p + len, 0);
}

int findname(compilestate& cs, const std::string& name, int type) {
    int number = 0;
    if (lookupname2(cs.names, name, type, number)) return number;
    putname2(cs, name, type);
    if (cs.diag.fatal) return -1;
    return lookupname2(cs.names, name, type, number) ? number : -1;
}

int findnumtype1(const namestate& nm, int type) {
    int count = 0;
    size_t at = 0;
    for (size_t len; (len = namerecordlength(nm, at)) != 0 && len < 32768; at += len)
        if (common::getword(nm.variablenames.data() + at + 2) == type) ++count;
    return count;
}

int putfloatconst(compilestate& cs, const std::string& text) {
    float value = 0;
    if (chr(text, 0) == '&') {
        if (chr(text, 1) == 'H') {
            // Hexadecimal into a 16-bit accumulator: only the last four digits count.
            size_t e = 2;
            while (e < text.size() && legalvariable(uint8_t(text[e])) != 0 && text[e] != '\n')
                ++e;
            int32_t acc = 0, weight = 1;
            for (size_t k = e; k > 2 && weight <= 4096; --k, weight *= 16) {
                uint8_t d = uint8_t(text[k - 1]);
                int v = isdigit(d) ? d - '0' : d - 55;
                acc += v * weight;
            }
            value = float(common::wrap16(acc));
        }
    } else {
        value = float(decimalvalue(text));
        // A constant beyond the range of a single is the largest one of its
        // sign (the run time could not store an infinite one).
        if (std::isinf(value)) {
            warning(cs, warnconstantrange);
            value = std::copysign(std::numeric_limits<float>::max(), value);
        }
    }
    int index = cs.output.runfloatcpoint;
    if (index >= cs.output.maxrunfloatcpoint) {
        error(cs, errconstants);
        cs.diag.killflag = 1;
        return 0;
    }
    cs.output.runtimefloatc[size_t(index)] = value;
    if (index + 1 < cs.output.maxrunfloatcpoint) {
        ++cs.output.runfloatcpoint;
    } else {
        error(cs, errconstants);
        cs.diag.killflag = 1;
    }
    return index;
}

int putintconst(compilestate& cs, const std::string& text) {
    int16_t value = common::toint16(decimalvalue(text));
    int index = cs.output.runintcpoint;
    if (index >= cs.output.maxrunintcpoint) {
        error(cs, errconstants);
        cs.diag.killflag = 1;
        return 0;
    }
    cs.output.runtimeintc[size_t(index)] = value;
    if (index + 1 < cs.output.maxrunintcpoint) {
        ++cs.output.runintcpoint;
    } else {
        error(cs, errconstants);
        cs.diag.killflag = 1;
    }
    return index;
}

int putsliteral(compilestate& cs, const std::string& text) {
    size_t a = chr(text, 0) == '"' ? 1 : 0;
    size_t e = a;
    while (e < text.size() && text[e] != '"' && text[e] != '\n' && text[e] != '\0')
        ++e;
    size_t length = e - a;
    // The whole literal must fit, not only its first six bytes.
    if (cs.output.sliteralbufp + 6 > cs.output.sliteralbufmax ||
        cs.output.sliteralpbufp + 60 > cs.output.sliteralpbufmax ||
        cs.output.sliteralbufp + length > cs.output.sliteralbufmax ||
        cs.output.sliteralbufp + length > cs.output.sliteralbuf.size() ||
        cs.output.sliteralpbufp + 6 > cs.output.sliteralpbuf.size()) {
        error(cs, errstringconstants);
        return -1;
    }
    int number = int(cs.output.sliteralpbufp / 6);
    uint8_t* d = cs.output.sliteralpbuf.data() + cs.output.sliteralpbufp;
    d[0] = 0;
    common::putword(d + 1, uint16_t(cs.output.sliteralbufp));
    d[3] = 0;
    common::putword(d + 4, uint16_t(length));
    cs.output.sliteralpbufp += 6;
    std::memcpy(cs.output.sliteralbuf.data() + cs.output.sliteralbufp, text.data() + a, length);
    cs.output.sliteralbufp += uint32_t(length);
    return number;
}

} // namespace compiler
