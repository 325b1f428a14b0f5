// The label table: programmer labels (line numbers and names) and the
// labels the compiler generates for block IFs and FOR loops. A jump is
// written with the label's number; the link pass puts in the offset.
//
// Record: length (6 + name + 1), 0 or FFFF (made by a definition or by a
// reference), offset (FFFF while undefined), name, 0. A zero length ends
// the table. Numbers count records from 1 and never change.
#include <algorithm>
#include <cstring>

#include "compiler/core/compiler.h"

namespace compiler {

namespace {

constexpr uint16_t undefined = 0xFFFF;

// The name up to its newline or zero byte.
std::string cutname(const std::string& name) {
    size_t e = name.find_first_of(std::string("\n\0", 2));
    return e == std::string::npos ? name : name.substr(0, e);
}

bool sameas(const labelstate& lab, size_t at, const std::string& name) {
    const uint8_t* stored = lab.labels.data() + at + 6;
    size_t n = name.size();
    size_t room = lab.labels.size() - (at + 6);
    if (n + 1 > room) return false;
    return std::equal(name.begin(), name.end(), stored) && stored[n] == 0;
}

size_t recordlength(const labelstate& lab, size_t at) {
    if (at + 2 > lab.labels.size()) return 0;
    return common::getword(lab.labels.data() + at);
}

// Offset of record `number`, or npos.
size_t recordat(const labelstate& lab, int number) {
    size_t at = 0;
    for (int k = 1; k < number; ++k) {
        size_t len = recordlength(lab, at);
        if (len == 0) return std::string::npos;
        at += len;
    }
    return recordlength(lab, at) == 0 ? std::string::npos : at;
}

// Appends a record at `at` if it fits in the buffer (with room for the
// zero length behind it).
bool append(labelstate& lab, size_t at, const std::string& name, uint16_t marker, uint16_t offset) {
    size_t len = 6 + name.size() + 1;
    if (len > 0xFFFF || at + len + 2 > lab.labels.size()) return false;
    uint8_t* p = lab.labels.data() + at;
    common::putword(p, uint16_t(len));
    common::putword(p + 2, marker);
    common::putword(p + 4, offset);
    std::copy(name.begin(), name.end(), p + 6);
    p[6 + name.size()] = 0;
    common::putword(p + len, 0);
    return true;
}

// Generated names spell a 16-bit number as four letters A..P, high nibble first.
void nibbles(std::string& out, int number) {
    for (int shift = 12; shift >= 0; shift -= 4)
        out += char('A' + ((number >> shift) & 15));
}

} // namespace

int getlabel1(compilestate& cs, const std::string& wanted, int& address) {
    std::string name = cutname(wanted);
    size_t at = 0;
    int count = 0;
    for (size_t len; (len = recordlength(cs.labels, at)) != 0; at += len) {
        ++count;
        if (sameas(cs.labels, at, name)) {
            address = int16_t(common::getword(cs.labels.labels.data() + at + 4));
            return count;
        }
    }
    if (at > cs.labels.maxlabels || !append(cs.labels, at, name, undefined, undefined)) {
        fatalerror(cs, errlabelspace);
        address = 0;
        return 0;
    }
    address = 0;
    return count + 1;
}

void putlabel1(compilestate& cs, const std::string& wanted, int code) {
    std::string name = cutname(wanted);
    size_t at = 0;
    int count = 0;
    for (size_t len; (len = recordlength(cs.labels, at)) != 0; at += len) {
        if (at + 10 > cs.labels.maxlabels) {
            fatalerror(cs, errlabelspace);
            return;
        }
        ++count;
        if (sameas(cs.labels, at, name)) {
            // A stored offset means the label was defined before; only a
            // programmer's label is worth a warning, generated ones move.
            uint16_t old = common::getword(cs.labels.labels.data() + at + 4);
            if (old != undefined && code == 0) warning(cs, warnlabeltwice);
            common::putword(cs.labels.labels.data() + at + 4, uint16_t(cs.output.runpoint));
            return;
        }
    }
    if (at + 10 > cs.labels.maxlabels || !append(cs.labels, at, name, 0, uint16_t(cs.output.runpoint))) {
        fatalerror(cs, errlabelspace);
        return;
    }
}

int getlabela(const labelstate& lab, int number) {
    size_t at = recordat(lab, number);
    if (at == std::string::npos) return undefined;
    return common::getword(lab.labels.data() + at + 4);
}

std::string getlabelname1(const labelstate& lab, int number) {
    size_t at = recordat(lab, number);
    if (at == std::string::npos) return "";
    const char* p = reinterpret_cast<const char*>(lab.labels.data() + at + 6);
    return std::string(p, strnlen(p, lab.labels.size() - (at + 6)));
}

int findlabel(const labelstate& lab, const std::string& wanted) {
    std::string name = cutname(wanted);
    size_t at = 0;
    int count = 0;
    for (size_t len; (len = recordlength(lab, at)) != 0; at += len) {
        ++count;
        if (sameas(lab, at, name)) return count;
    }
    return 0;
}

// End of block IF number n: "|" and the four letters of n.
std::string generateiflabel(int ifnumber) {
    std::string s = "|";
    nibbles(s, ifnumber);
    return s;
}

// Branch b of block IF number n: "*", the four letters of n, those of b.
std::string generateelselabel(int ifnumber, int branch) {
    std::string s = "*";
    nibbles(s, ifnumber);
    nibbles(s, branch);
    return s;
}

// Exit of FOR number n: "^", the four letters of n and "3".
std::string generatelabel(char prefix, int number, char subnumber) {
    std::string s(1, prefix);
    nibbles(s, number);
    s += subnumber;
    return s;
}

// --- block IF and FOR state

bool openif(compilestate& cs) {
    if (cs.nesting.endiflevel >= maxiflevel) {
        error(cs, errif);
        return false;
    }
    int level = ++cs.nesting.endiflevel;
    cs.nesting.iflabelbase[size_t(level)] = cs.nesting.masteriflabel;
    cs.nesting.masteriflabel = (cs.nesting.masteriflabel + 1) & 0xFFFF;
    cs.nesting.elselevel[size_t(level)] = 0;
    cs.nesting.ifforlevel[size_t(level)] = cs.nesting.forlevel;
    cs.nesting.elseseen[size_t(level)] = false;
    cs.nesting.ifline[size_t(level)] = cs.source.einputline;
    cs.nesting.ifpos[size_t(level)] = cs.source.currentpos;
    return true;
}

bool inif(compilestate& cs) {
    // A classic program's FOR may open inside an IF and close after it.
    if (cs.nesting.endiflevel > 0 &&
        (cs.classic || cs.nesting.forlevel <= cs.nesting.ifforlevel[size_t(cs.nesting.endiflevel)]))
        return true;
    error(cs, errif);
    return false;
}

bool inifbeforeelse(compilestate& cs) {
    if (!inif(cs)) return false;
    if (!cs.nesting.elseseen[size_t(cs.nesting.endiflevel)]) return true;
    error(cs, errif); // a second ELSE, or an ELSEIF after the ELSE
    return false;
}

bool forclosesinorder(compilestate& cs) {
    if (cs.nesting.endiflevel <= cs.nesting.foriflevel[size_t(cs.nesting.forlevel)]) return true;
    error(cs, errfor);
    return false;
}

int referencebranchlabel(compilestate& cs) {
    size_t level = size_t(cs.nesting.endiflevel);
    int address = 0;
    int n =
        getlabel1(cs, generateelselabel(cs.nesting.iflabelbase[level], cs.nesting.elselevel[level]), address);
    nextbranch(cs.nesting);
    return n;
}

int referenceendlabel(compilestate& cs) {
    int address = 0;
    return getlabel1(cs, generateiflabel(cs.nesting.iflabelbase[size_t(cs.nesting.endiflevel)]), address);
}

void definebranchlabel(compilestate& cs) {
    size_t level = size_t(cs.nesting.endiflevel);
    putlabel1(cs, generateelselabel(cs.nesting.iflabelbase[level], cs.nesting.elselevel[level] - 1), 1);
}

void defineendlabel(compilestate& cs) {
    putlabel1(cs, generateiflabel(cs.nesting.iflabelbase[size_t(cs.nesting.endiflevel)]), 1);
}

void nextbranch(nestingstate& nest) {
    size_t level = size_t(nest.endiflevel);
    nest.elselevel[level] = (nest.elselevel[level] + 1) & 0xFFFF;
}

void closeif(nestingstate& nest) {
    if (nest.endiflevel > 0) --nest.endiflevel;
}

int openfor(compilestate& cs) {
    if (cs.nesting.forlevel >= maxfor) {
        error(cs, errforlimit);
        return 0;
    }
    cs.nesting.forlabels[size_t(cs.nesting.forlevel)] = cs.nesting.forcounter;
    cs.nesting.foriflevel[size_t(cs.nesting.forlevel)] = cs.nesting.endiflevel;
    int address = 0;
    int n = getlabel1(cs, generatelabel('^', cs.nesting.forcounter, '3'), address);
    ++cs.nesting.forlevel;
    cs.nesting.forcounter = (cs.nesting.forcounter + 1) & 0xFFFF;
    return n;
}

std::string forexitlabel(const nestingstate& nest) {
    return generatelabel('^', nest.forlabels[size_t(nest.forlevel)], '3');
}

} // namespace compiler
