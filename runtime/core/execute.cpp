// The interpreter loop and the statements that steer it: the end of the
// program, assignment, GOTO, IF, FOR/NEXT, GOSUB/RETURN, STOP, DATA, READ,
// RESTORE, SETERRLEVEL, DIM and CHAIN.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/numconv.h"
#include "common/opcodes.h"
#include "common/walk.h"
#include "runtime/core/core.h"

namespace runtime {

using namespace common;

namespace {

// A target block with no operations: exprbegin, exprend and the target's
// reference, which is read into `target` without moving runpoint.
constexpr uint32_t plaintargetsize = 5;
bool plaintarget(const corestate& c, operandref& target) {
    uint32_t p = c.runpoint;
    if (size_t(p) + plaintargetsize > c.runtime.size() || c.runtime[p] != exprbegin ||
        c.runtime[p + 1] != exprend)
        return false;
    target = getref(&c.runtime[p + 2]);
    return true;
}

// Stores a string into a string target whose reference was just read.
void storestring(corerun& rt, int rtcmd, operandref target, std::string_view text) {
    if (target.type == otstringvar) {
        if (rtcmd == oplset)
            putsbuffer(rt, target.type, target.number, 0, text);
        else
            putstring(rt, target.number, text);
    } else if (target.type == otstringarray) {
        uint32_t at = pointtoarrayelement(rt, target.type, target.number);
        if (rtcmd == oplset)
            putsbuffer(rt, target.type, target.number, at, text);
        else
            putastring(rt, at, text);
    } else if (target.type == otfunction && target.number == fnmid) {
        rtsmid(rt, text);
    } else {
        skiplist(rt, target);
    }
}

} // namespace

size_t scanitem(const uint8_t* text, size_t size, size_t p, std::string& item, bool& more, bool* wasquoted) {
    auto at = [&](size_t i) -> uint8_t { return i < size ? text[i] : 0; };
    item.clear();
    while (at(p) == ' ')
        ++p;
    bool quoted = at(p) == '"';
    if (wasquoted) *wasquoted = quoted;
    if (quoted) ++p;
    for (;;) {
        uint8_t ch = at(p);
        if (ch == 0 || ch == '"' || (!quoted && ch == ',')) break;
        item.push_back(char(ch));
        ++p;
    }
    if (at(p) == '"') ++p;
    while (at(p) == ' ')
        ++p;
    more = at(p) == ',';
    return more ? p + 1 : p;
}

void skipoperands(corerun& rt, uint8_t op) {
    codecursor c{rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint};
    common::skipoperands(c, op);
    rt.core.runpoint = uint32_t(c.pos);
}

void skipref(corerun& rt) {
    codecursor c{rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint};
    common::skipref(c);
    rt.core.runpoint = uint32_t(c.pos);
}

void rtskip(corerun& rt, int rtcmd) { skipoperands(rt, uint8_t(rtcmd)); }

void badopcode(corerun& rt, int) { displayrterror(rt, errbadopcode); }

// 0: the end of the program.
void procend(corerun& rt, int) { rt.core.done = 1; }

// LET / LSET: E source, E target. The source is fetched before the target
// block computes its subscripts.
void procassign(corerun& rt, int rtcmd) {
    corestate& c = rt.core;
    evaluate(rt, rtcmd);
    operandref source = nextref(rt);
    bool isint = isintkind(source.type);
    int16_t ivalue = 0;
    float fvalue = 0;
    // A string source is read into a buffer kept from one assignment to the
    // next; a number leaves it empty, which a string target then receives.
    datum& d = c.assignsource;
    d.text.clear();
    // S$ = S$ + X ..., the temporary having been extended in place: S$ is
    // extended in place as well when that gives the same blocks.
    if (source.type == otstringtemp && rtcmd == opassign && c.append.valid) {
        operandref target;
        if (plaintarget(c, target) && target.type == otstringvar) {
            c.runpoint += plaintargetsize;
            if (assignappended(rt, target.number, source.number)) return;
            c.runpoint -= plaintargetsize;
        }
    }
    if (isint) {
        ivalue = fetchint(rt, source);
    } else if (!simplefloat(c, source.type, source.number, fvalue)) {
        d.number = 0;
        getdata(rt, source, d);
        fvalue = d.number;
    }
    // A plain variable target behind an empty block is stored at once.
    if (operandref target; plaintarget(c, target)) {
        if (target.type == otfloatvar && target.number < c.runtimedvars.size()) {
            c.runpoint += plaintargetsize;
            c.runtimedvars[target.number] = isint ? float(ivalue) : fvalue;
            return;
        }
        if (target.type == otintvar && target.number < c.runtimeintvars.size()) {
            c.runpoint += plaintargetsize;
            c.runtimeintvars[target.number] = isint ? ivalue : toint16(fvalue);
            return;
        }
    }
    evaluate(rt, rtcmd);
    operandref target = nextref(rt);
    switch (target.type) {
    case otintvar:
    case otintarray:
    case otfloatvar:
    case otfloatarray:
        if (isint)
            putint(rt, target, ivalue);
        else
            putdata(rt, target, fvalue);
        break;
    default:
        storestring(rt, rtcmd, target, d.text);
        if (source.type == otstringtemp && target.type == otstringvar && rtcmd == opassign)
            notecopy(rt, target.number, source.number);
        break;
    }
}

// GOTO L.
void procgoto(corerun& rt, int) { jump(rt.core, nextlabel(rt)); }

// ON E GOTO / ON E GOSUB: E selector, B range flag, T targets. The
// selector is rounded to the nearest whole number; target k is taken for
// k = 1..n. Out of range the statement does nothing, or (flag 1, a
// classic program) raises 1040 and then does nothing when it is trapped.
void procon(corerun& rt, int rtcmd) {
    corestate& c = rt.core;
    float v = floatexpression(rt, rtcmd);
    uint8_t strictrange = nextbyte(rt);
    int n = nextbyte(rt);
    double k = std::floor(double(v) + 0.5);
    uint32_t after = c.runpoint + uint32_t(n) * labelrefsize;
    if (!(k >= 1 && k <= n)) {
        c.runpoint = after;
        if (strictrange) displayrterror(rt, erronrange);
        return;
    }
    c.runpoint += uint32_t(k - 1) * labelrefsize;
    uint16_t t = nextlabel(rt);
    c.runpoint = after;
    if (rtcmd == opongosub) {
        if (!pushgosub(c, c.runpoint, quickat(c, c.runpoint), t)) displayrterror(rt, errgosuboverflow);
        return;
    }
    jump(c, t);
}

// IF E, L false target. Only -1 is true.
void procif(corerun& rt, int rtcmd) {
    int16_t v = intexpression(rt, rtcmd);
    uint16_t t = nextlabel(rt);
    if (!istrue(v)) jump(rt.core, t);
}

// The rules of a classic program: B the lowest subscript of the arrays
// dimensioned after it (OPTION BASE, bit 1); from here on subscripts are
// rounded to the nearest whole number and numbers print in the standard's
// forms. Bit 2 marks a program of the old books' kind (corestate::books).
void procclassic(corerun& rt, int) {
    uint8_t b = nextbyte(rt);
    rt.core.arraybase = b & 1;
    rt.core.books = (b & 2) != 0;
    rt.core.classic = true;
}

// DIM B type, W array, N upper bounds. A classic program's array has one
// DIM, before any use (ERASE takes its block away again).
void procdim(corerun& rt, int) {
    corestate& c = rt.core;
    if (c.books) {
        uint32_t p = c.runpoint + 1;
        uint16_t number = readword(c.runtime.data(), c.runtime.size(), p);
        if (number < maxarrays && c.arrayindex[number].atype != 0) {
            c.runpoint = p;
            for (int k = nextbyte(rt); k > 0; --k)
                (void)floatexpression(rt, opdim); // the bounds, stepped over
            displayrterror(rt, errdimtwice);
            return;
        }
    }
    int status = makedim(rt);
    if (status != 0) displayrterror(rt, status);
}

// ERASE W array (classic programs); an array with no DIM (never used, or
// erased already) is error 523.
void procerase(corerun& rt, int) {
    uint16_t n = nextword(rt);
    if (n >= maxarrays || rt.core.arrayindex[n].atype == 0) displayrterror(rt, errsubscriptcount);
    undimension(rt.core, n);
}

// GOSUB L: the return offset is the position after the label.
void procgosub(corerun& rt, int) {
    corestate& c = rt.core;
    uint16_t t = nextlabel(rt);
    if (!pushgosub(c, c.runpoint, quickat(c, c.runpoint), t)) displayrterror(rt, errgosuboverflow);
}

// RETURN: back behind the GOSUB, leaving the loops the subroutine started
// (popgosub).
void procreturn(corerun& rt, int) {
    const quickstmt* to;
    if (!popgosub(rt.core, to)) displayrterror(rt, errreturn);
}

// STOP: ends the run with exit code 200.
void procstop(corerun&, int) { throw runend{errstop}; }

// DATA: skipped when executed: the item text, its zero byte, then 0, 0 and
// the offset of the next DATA statement.
void procdata(corerun& rt, int) {
    corestate& c = rt.core;
    while (c.runpoint < c.runtime.size() && c.runtime[c.runpoint] != 0)
        ++c.runpoint;
    c.runpoint += 5;
}

// RESTORE L: reading starts again at the first item of that DATA statement.
void procrestore(corerun& rt, int) { rt.core.datapointer = uint32_t(nextlabel(rt)) + 1; }

// READ E target: the next DATA item into the target.
void rtfread(corerun& rt, int rtcmd) {
    corestate& c = rt.core;
    evaluate(rt, rtcmd);
    operandref target = nextref(rt);
    if (c.datapointer == 0) {
        skiplist(rt, target);
        displayrterror(rt, erroutofdata);
        return;
    }
    std::string item;
    bool more = false;
    bool quoted = false;
    size_t p = scanitem(c.runtime.data(), c.runtime.size(), c.datapointer, item, more, &quoted);
    // A classic program's unquoted item ends at its last non-blank.
    if (c.classic && !quoted)
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
    if (more) {
        c.datapointer = uint32_t(p);
    } else {
        // The rest of this statement's text, then the next DATA statement
        // from the label reference behind the text's zero byte.
        while (p < c.runtime.size() && c.runtime[p] != 0)
            ++p;
        size_t link = p + 1;
        uint16_t next = readlabel(c.runtime.data(), c.runtime.size(), link);
        c.datapointer = next == 0 ? 0 : uint32_t(next) + 1;
    }
    // A classic program reads into a number only a whole numeric constant
    // in the range of a single.
    if (c.classic && (target.type == otintvar || target.type == otintarray || target.type == otfloatvar ||
                      target.type == otfloatarray)) {
        char* end = nullptr;
        double v = quoted || item.empty() ? 0 : std::strtod(item.c_str(), &end);
        bool number = !quoted && !item.empty() && end && *end == 0 &&
                      item.find_first_of("xXpPnNiI") == std::string::npos;
        if (!number) {
            skiplist(rt, target);
            displayrterror(rt, errnotnumber);
            return;
        }
        if (!(std::fabs(v) <= 3.40282347e38)) {
            skiplist(rt, target);
            displayrterror(rt, 2003);
            return;
        }
    }
    switch (target.type) {
    case otintvar:
    case otintarray:
    case otfloatvar:
    case otfloatarray:
        if (!c.books)
            putdata(rt, target, float(scannumber(item))); // as VAL reads it
        else if (!putclassicdata(rt, target, float(scannumber(item))))
            displayrterror(rt, 2003);
        break;
    case otstringvar: putstring(rt, target.number, item); break;
    case otstringarray: putastring(rt, pointtoarrayelement(rt, target.type, target.number), item); break;
    default: skiplist(rt, target); break;
    }
}

// The operands of FOR: E start, E limit, E step, V loop variable, L exit;
// the loop variable takes the start value. Returns the start value.
static inline float readfor(corerun& rt, int rtcmd, forlevel& f) {
    corestate& c = rt.core;
    float start = floatexpression(rt, rtcmd);
    evaluate(rt, rtcmd);
    if (isintkind(peekref(rt).type)) {
        f.fortoptype = 1;
        f.fortopi = getintresult(rt);
    } else {
        f.fortop = getdresult(rt);
    }
    evaluate(rt, rtcmd);
    if (isintkind(peekref(rt).type)) {
        f.forsteptype = 1;
        f.forstepi = getintresult(rt);
    } else {
        f.forstep = getdresult(rt);
    }
    operandref v = nextref(rt);
    f.fortype = v.type;
    f.fornumber = v.number;
    f.forarraypt = c.runpoint;
    putdata(rt, v, start); // an array kind finds no subscript list here: error 523
    c.runpoint = f.forarraypt;
    f.forno = nextlabel(rt);
    f.foryes = c.runpoint;
    return start;
}

// FOR E start, E limit, E step, V loop variable, L exit.
void procfor(corerun& rt, int rtcmd) {
    corestate& c = rt.core;
    if (c.forindex >= maxfor) displayrterror(rt, errforoverflow);
    forlevel f;
    float start = readfor(rt, rtcmd, f);
    enterfor(c, f, start, quickat(c, f.foryes), quickat(c, f.forno));
}

// The innermost FOR level whose loop variable is (type, number), 0 where
// there is none.
static int levelof(const corestate& c, uint8_t type, uint16_t number) {
    for (int k = c.forindex; k > 0; --k) {
        const forlevel& f = c.forlevels[size_t(k)];
        if (f.fortype == type && f.fornumber == number) return k;
    }
    return 0;
}

// A classic loop whose body does not run leaves its variable one step past
// the start, as the NEXT it goes on behind would (FOR I = 5 TO 1 leaves 6),
// by the rule of a classic assignment (putclassicdata: an integer variable
// rounded, overflow 2003 beyond its range).
static void stepskipped(corerun& rt, const forlevel& f) {
    float step = f.forsteptype ? float(f.forstepi) : f.forstep;
    float now = f.fortype == otintvar ? float(intvar(rt, f.fornumber)) : floatvar(rt, f.fornumber);
    if (!putclassicdata(rt, operandref{f.fortype, f.fornumber}, now + step)) displayrterror(rt, 2003);
}

// FOR of a classic program, as FOR, but a level of the same loop variable
// is left first together with the levels inside it (a loop entered again
// from its start), and a GOTO or IF leaves none of its levels: the level's
// end lies beyond every offset, so that jump keeps it, and a NEXT finds it
// by its loop variable however the body was left and entered again.
void procclassicfor(corerun& rt, int rtcmd) {
    corestate& c = rt.core;
    forlevel f;
    float start = readfor(rt, rtcmd, f);
    if (int k = levelof(c, f.fortype, f.fornumber)) c.forindex = k - 1;
    if (c.forindex >= maxfor) displayrterror(rt, errforoverflow);
    if (enterfor(c, f, start, quickat(c, f.foryes), quickat(c, f.forno)))
        c.forlevels[size_t(c.forindex)].forno = UINT32_MAX;
    else
        stepskipped(rt, f);
}

bool nextlevel(corestate& c, const quickstmt*& to) {
    if (stepnext(c, to)) return true;
    int level = c.forindex;
    if (level <= 0) return false;
    // The quick view steps every float variable within its table and every
    // integer one with an integer step.
    const forlevel& f = c.forlevels[size_t(level)];
    bool ended = true; // no loop variable to step: array kinds were refused by FOR
    if (f.fortype == otfloatvar) return false;
    if (f.fortype == otintvar) {
        if (f.fornumber >= c.runtimeintvars.size()) return false;
        int16_t& v = c.runtimeintvars[f.fornumber]; // with a float step
        float next = float(v) + f.forstep;
        ended = f.fortoptype ? intnextended(v, next, f.fortopi, f.forstepi >= 0)
                             : intnextended(v, next, f.fortop, f.forstepi >= 0);
    }
    endnext(c, c.quickloops[size_t(level)], level, ended, to);
    return true;
}

// NEXT: steps the loop variable of the innermost FOR and tests it
// (nextlevel).
void procnext(corerun& rt, int) {
    corestate& c = rt.core;
    const quickstmt* to;
    if (!nextlevel(c, to)) displayrterror(rt, c.forindex <= 0 ? errnextwithoutfor : errbadreference);
}

// NEXT of a classic program, V loop variable: steps the innermost level of
// that variable (the innermost level for type 0), leaving the levels inside
// it, and goes back into its body, or on behind this NEXT when the loop has
// ended (NEXT J, I is two of them, the second reached as J's loop ends).
void procclassicnext(corerun& rt, int) {
    corestate& c = rt.core;
    operandref v = nextref(rt);
    uint32_t after = c.runpoint;
    int level = v.type == 0 ? c.forindex : levelof(c, v.type, v.number);
    if (level <= 0) {
        displayrterror(rt, errnextwithoutfor);
        return;
    }
    c.forindex = level;
    const quickstmt* to;
    if (!nextlevel(c, to))
        displayrterror(rt, errbadreference);
    else if (c.forindex < level)
        c.runpoint = after;
}

// SETERRLEVEL E: 5 traps errors from 1000 up; any other value is 7.
void procseterrlevel(corerun& rt, int rtcmd) {
    int16_t v = intexpression(rt, rtcmd);
    rt.core.debuglevel = v == 5 || v == 7 ? v : 7;
}

void resetcore(corestate& c) {
    c.debuglevel = 7;
    c.forindex = 0;
    c.arraybase = 0;
    c.classic = false;
    c.books = false;
    c.firstemptyblock = 0;
    c.runpoint = 0;
    c.done = 0;
}

const quickstmt* runhandler(corerun& rt, const quickstmt&) {
    corestate& c = rt.core;
    c.statementstart = c.runpoint;
    int op = nextbyte(rt);
    rt.optable[size_t(op)](rt, op);
    return c.done ? nullptr : gonext(rt, quickat(c, c.runpoint));
}

// Each statement runs its quick form (which may hand it to its handler);
// the form of the statement after it is known from the form, so a run of
// quick statements reads no bytecode and looks nothing up. The host is
// polled between statements as everywhere else (messagecheck); the forms go
// on to the next statement themselves between polls (gonext).
void execute(corerun& rt) {
    corestate& c = rt.core;
    struct chaining {
        corerun& rt;
        int before;
        ~chaining() { rt.chainlimit = before; }
    } keep{rt, rt.chainlimit};
    rt.chainlimit = c.watched || !chainforms ? 0 : pollinterval;
    const quickstmt* q = c.done ? nullptr : quickat(c, c.runpoint);
    while (q) {
        if (messagecheck(rt) > 0) {
            c.done = 1;
            break;
        }
        q = q->exec(rt, *q);
    }
}

} // namespace runtime
