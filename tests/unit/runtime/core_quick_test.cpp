// Quick forms against the handlers: random programs of number and string
// assignments, IFs (string comparisons among them), FOR/NEXT, GOTO,
// GOSUB/RETURN, DIM and a change of rules, their expressions with array
// elements and functions, run once with quick forms and once with every
// statement run by its handler. Both runs must end the same way, at the
// same offset, with every variable, temporary, array element and FOR level
// the same, bit for bit, and the string heap block for block: errors
// included, trapped or not. The host asks the program to end after so many
// polls, so a loop that never ends stops too, and both runs must have been
// polled the same number of times at the same statements.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

// Builds one random program into a.
struct generator {
    assembler& a;
    sequence& r;
    uint16_t nextlabel = 10;
    bool strings = false; // mostly string statements

    // Integer subscripts: mostly in range (F and J% have 0..4, I% 0..3 by 0..3).
    bytes intsub() {
        switch (r.next(40)) {
        case 0: return a.ic(int16_t(r.next(2) == 0 ? -1 : 5)); // outside: error 525
        case 1: return a.iv(uint16_t(r.next(5)));
        case 2:
        case 3: return a.iv(uint16_t(5 + r.next(2))); // a loop variable
        case 4: return a.fv(uint16_t(r.next(7)));     // truncated, or rounded in a classic program
        case 5:
        case 6:
        case 7: {
            static const float fractions[] = {0.5f, 1.5f, 2.5f, 2.49f, 0.2f};
            return a.fc(fractions[r.next(5)]);
        }
        default: return a.ic(int16_t(r.next(4)));
        }
    }
    bytes operand(bool functions = true) {
        static const float floats[] = {0.0f, -0.5f, 3.0f, 2.5f, 1e30f, 40000.5f, -7.25f, 0.1f, 65536.0f};
        static const int16_t ints[] = {0, 1, -1, 7, 2, 3, 32767, -32768, 1000};
        // INT, FIX, ABS and SGN have quick forms; SQR (error 2001 below 0) does not.
        static const uint16_t codes[] = {fnint, fnfix, fnabs, fnsgn, fnsqr};
        switch (r.next(functions ? 9 : 7)) {
        case 0: return a.fv(uint16_t(r.next(5)));
        case 1: return a.iv(uint16_t(r.next(5)));
        case 2: return a.fc(floats[r.next(9)]);
        case 3: return a.ic(ints[r.next(9)]);
        case 4:
            if (r.next(3) == 0) return assembler::el(otintarray, 4, {intsub()});
            return assembler::el(otfloatarray, 0, {intsub()});
        case 5: return assembler::el(otintarray, 1, {intsub(), intsub()});
        case 6:
            // rarely the float array read as an integer one (error 526)
            if (r.next(40) == 0) return assembler::el(otintarray, 0, {intsub()});
            return a.fv(uint16_t(r.next(5)));
        case 7: return assembler::fn(codes[r.next(5)], {operand(false)});
        case 8: return stringnumber();
        default: return a.fv(uint16_t(r.next(5)));
        }
    }
    static bool isint(const bytes& ref) {
        return ref[0] == otintvar || ref[0] == otintconst || ref[0] == otintarray;
    }
    // One or two operations; the result reference of the block.
    bytes block(bytes& ops, bool comparison) {
        static const uint8_t arith[] = {boadd, bosub, bomul, bodiv, boidiv, bopow, boand, boor};
        static const uint8_t compare[] = {bolt, boeq, bogt, boge, bole, bone};
        bytes x = operand(), y = operand();
        uint8_t op = comparison && r.next(2) == 0 ? compare[r.next(6)] : arith[r.next(8)];
        bool ints = isint(x) && isint(y);
        bool logical = op == boand || op == boor || (op >= bolt && op <= bone);
        for (uint8_t c : compare)
            if (op == c) logical = true;
        uint8_t mode = ints ? modeinteger : modefloat;
        bytes o = assembler::op(op, mode, 0, x, y);
        ops.insert(ops.end(), o.begin(), o.end());
        bool intresult = ints || logical;
        if (ints && op == bopow) intresult = r.next(2) == 0; // both temporaries are written
        bytes result = intresult ? assembler::it(0) : assembler::ft(0);
        if (r.next(3) == 0) {
            bytes z = operand();
            uint8_t op2 = arith[r.next(5)];
            bool ints2 = intresult && isint(z);
            bytes o2 = assembler::op(op2, ints2 ? modeinteger : modefloat, 1, result, z);
            ops.insert(ops.end(), o2.begin(), o2.end());
            result = ints2 ? assembler::it(1) : assembler::ft(1);
        }
        return result;
    }
    // One comparison of an element of F or J% with a plain number, small
    // values among them: the result reference.
    bytes elementcompare(bytes& ops) {
        static const uint8_t compare[] = {bolt, boeq, bogt, boge, bole, bone};
        bytes x = r.next(2) == 0 ? assembler::el(otfloatarray, 0, {intsub()})
                                 : assembler::el(otintarray, 4, {intsub()});
        bytes y;
        switch (r.next(4)) {
        case 0: y = a.iv(uint16_t(r.next(5))); break;
        case 1: y = a.fv(uint16_t(r.next(5))); break;
        case 2: y = a.fc(r.next(2) == 0 ? 0.5f : 1.0f); break;
        default: y = a.ic(int16_t(r.next(3)) - 1); break;
        }
        uint8_t mode = isint(x) && isint(y) ? modeinteger : modefloat;
        bytes o = assembler::op(compare[r.next(6)], mode, 0, x, y);
        ops.insert(ops.end(), o.begin(), o.end());
        return assembler::it(0);
    }
    // An expression block: a plain operand, or operations.
    bytes expression() {
        if (r.next(2) == 0) return assembler::E(operand());
        bytes ops;
        bytes result = block(ops, false);
        return assembler::E({ops}, result);
    }
    // A position or count for MID$ and INSTR: plain numbers, now and then
    // beyond the string or below 1, or an element.
    bytes position() {
        static const float floats[] = {0.0f, -1.0f, 1.0f, 2.5f, 3.0f, 7.9f, 2000.0f, 1e30f};
        switch (r.next(8)) {
        case 0: return a.fc(floats[r.next(8)]);
        case 1: return a.iv(uint16_t(r.next(5)));
        case 2: return a.fv(uint16_t(r.next(5)));
        case 3: return r.next(4) == 0 ? assembler::el(otintarray, 1, {intsub(), intsub()}) : a.ic(0);
        default: return a.ic(int16_t(1 + r.next(4)));
        }
    }
    // ASC, LEN or INSTR of string operands.
    bytes stringnumber() {
        switch (r.next(4)) {
        case 0: return assembler::fn(fnasc, {stringoperand()});
        case 1: return assembler::fn(fnlen, {stringoperand()});
        case 2: return assembler::fn(fninstr3, {position(), stringoperand(), stringoperand()});
        default:
            return assembler::fn(fninstr2, {stringoperand(), r.next(8) == 0 ? operand() : stringoperand()});
        }
    }
    // A plain string operand: a variable, a literal (several lengths, for
    // short, one-block and longer chains), an element of W$(4) or
    // V$(3, 3), or MID$ of one.
    bytes stringoperand() {
        static const char* texts[] = {"", "AB", "ABC", "ABCD", "ZZZZZZ", "ABCDEFG", "HELLO WORLD 12", "ABD"};
        if (r.next(6) == 0) return assembler::fn(fnmid, {stringoperand(), position(), position()});
        switch (r.next(7)) {
        case 0:
        case 1: return a.sv(uint16_t(r.next(4)));
        case 2:
        case 3: return a.lit(texts[r.next(8)]);
        case 4: return assembler::el(otstringarray, 3, {intsub(), intsub()});
        default: return assembler::el(otstringarray, 2, {intsub()});
        }
    }
    // A string target block: a variable, or an element whose subscript may
    // be computed.
    bytes stringtarget() {
        switch (r.next(4)) {
        case 0: return assembler::E(a.sv(uint16_t(r.next(4))));
        case 1: return assembler::E(assembler::el(otstringarray, 3, {intsub(), intsub()}));
        case 2:
            return assembler::E(
                {assembler::iop(boadd, 0, a.iv(uint16_t(r.next(5))), a.ic(int16_t(r.next(3))))},
                assembler::el(otstringarray, 2, {assembler::it(0)}));
        default: return assembler::E(assembler::el(otstringarray, 2, {intsub()}));
        }
    }
    // A comparison of two strings into integer temporary `slot`, sometimes
    // of a string with a number or in integer mode (left to the handler).
    bytes stringcompare(uint8_t slot) {
        static const uint8_t compare[] = {bolt, boeq, bogt, boge, bole, bone};
        uint8_t op = compare[r.next(6)];
        bytes x = stringoperand(), y = r.next(12) == 0 ? operand() : stringoperand();
        return assembler::op(op, r.next(12) == 0 ? modeinteger : modefloat, slot, x, y);
    }
    void stringstatement() {
        switch (r.next(6)) {
        case 5:
        case 0: { // IF a$ < b$ THEN (skip the next statement)
            bytes ops = stringcompare(1);
            uint16_t l = nextlabel++;
            a.emit(opif, {assembler::E({ops}, assembler::it(1)), assembler::L(l)});
            stringassign();
            a.mark(l);
            return;
        }
        case 1: // A$ = B$ + "..." (a concatenation, for longer and changing chains)
            a.let(
                assembler::E({assembler::fop(boadd, 0, stringoperand(), a.lit(r.next(2) ? "XY" : "PQRSTUV"))},
                             assembler::st(0)),
                stringtarget());
            return;
        case 4: { // S$ = S$ + X + Y ... (up to four terms; now and then on another variable)
            uint16_t v = uint16_t(r.next(4));
            bytes ops =
                assembler::fop(boadd, 0, a.sv(r.next(5) == 0 ? uint16_t(r.next(4)) : v), stringoperand());
            int terms = int(r.next(4));
            for (int k = 1; k <= terms; ++k) {
                bytes o = assembler::fop(boadd, uint8_t(k), assembler::st(uint16_t(k - 1)), stringoperand());
                ops.insert(ops.end(), o.begin(), o.end());
            }
            a.let(assembler::E({ops}, assembler::st(uint16_t(terms))), assembler::E(a.sv(v)));
            return;
        }
        case 2: // I% = (a$ = b$)
            a.let(assembler::E({stringcompare(0)}, assembler::it(0)),
                  assembler::E(a.iv(uint16_t(r.next(5)))));
            return;
        default: stringassign(); return;
        }
    }
    void stringassign() { a.let(assembler::E(stringoperand()), stringtarget()); }
    bytes target() {
        switch (r.next(4)) {
        case 0: return a.iv(uint16_t(r.next(5)));
        case 1: return assembler::el(otfloatarray, 0, {intsub()});
        case 2:
            if (r.next(3) == 0) return assembler::el(otintarray, 4, {intsub()});
            return assembler::el(otintarray, 1, {intsub(), intsub()});
        default: return a.fv(uint16_t(r.next(5)));
        }
    }
    void loop() {
        uint16_t top = nextlabel++;
        a.mark(top);
        uint16_t l = nextlabel++;
        bool integer = r.next(2) == 0;
        bytes var = integer ? a.iv(uint16_t(5 + r.next(2))) : a.fv(uint16_t(5 + r.next(2)));
        if (r.next(3) == 0) {
            // start, limit and step from any expressions, the variable
            // rarely an array element (error 523)
            if (r.next(20) == 0) var = assembler::el(otfloatarray, 0, {intsub()});
            a.emit(opfor, {expression(), expression(), expression(), var, assembler::L(l)});
        } else {
            // an integer or float variable, also near the limits (a
            // fractional step is only for a float variable: an integer one
            // would never move)
            struct range {
                int16_t start, limit, step;
            };
            static const range ranges[] = {
                {1, 5, 1},  {32765, 32767, 1},    {32764, 32767, 2}, {-32766, -32768, -1},
                {5, 1, -2}, {-32765, -32768, -3}, {1, 450, 1},       {300, -20, -2}};
            const range& g = ranges[r.next(8)];
            int16_t start = g.start, limit = g.limit, step = g.step;
            a.emit(opfor, {assembler::E(a.ic(start)), assembler::E(a.ic(limit)),
                           assembler::E(!integer && r.next(3) == 0 ? a.fc(0.5f * step) : a.ic(step)), var,
                           assembler::L(l)});
        }
        // An empty body (a delay loop) now and then: its NEXT steps itself
        // past several polls. Now and then the body leaves the loop (IF c
        // THEN, its false target behind the NEXT), or the statement behind
        // the loop goes back into the body or to the FOR (IF c THEN, its
        // false target there): jumps whose levels quick forms and handlers
        // must leave alike.
        uint16_t body = nextlabel++;
        a.mark(body);
        if (r.next(6) == 0) {
            bytes ops;
            bytes result = block(ops, true);
            a.emit(opif, {assembler::E({ops}, result), assembler::L(l)});
        }
        if (r.next(4) != 0) assign();
        a.emit(opnext);
        a.mark(l);
        if (r.next(12) == 0) {
            bytes ops;
            bytes result = block(ops, true);
            a.emit(opif, {assembler::E({ops}, result), assembler::L(r.next(2) ? body : top)});
        }
    }
    // FORs nested about as deep as the levels go (error 527 beyond).
    void nest() {
        int depth = 46 + int(r.next(5));
        std::vector<uint16_t> exits;
        for (int k = 0; k < depth; ++k) {
            exits.push_back(nextlabel++);
            a.emit(opfor, {assembler::E(a.ic(1)), assembler::E(a.ic(1)), assembler::E(a.ic(1)),
                           a.fv(uint16_t(5 + r.next(2))), assembler::L(exits.back())});
        }
        assign();
        for (int k = depth - 1; k >= 0; --k) {
            a.emit(opnext);
            a.mark(exits[size_t(k)]);
        }
    }
    void statement() {
        if (strings && r.next(4) != 0) {
            stringstatement();
            return;
        }
        switch (r.next(48)) {
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47: stringstatement(); return;
        case 0:
        case 1:
        case 2:
        case 3: { // IF c THEN (skip the next statement)
            bytes ops;
            bytes result = r.next(3) == 0 ? elementcompare(ops) : block(ops, true);
            uint16_t l = nextlabel++;
            a.emit(opif, {assembler::E({ops}, result), assembler::L(l)});
            assign();
            a.mark(l);
            return;
        }
        case 4:
        case 5:
        case 6:
        case 7: a.emit(opgosub, {assembler::L(2)}); return;
        case 8:
        case 9:
        case 10:
        case 11: { // GOTO over a statement
            uint16_t l = nextlabel++;
            a.emit(opgoto, {assembler::L(l)});
            assign();
            a.mark(l);
            return;
        }
        case 12:
        case 13:
        case 14:
        case 15:
        case 16: loop(); return;
        case 17: nest(); return;
        case 18: {                           // DIM again: another shape, or another type (error 526 on use)
            if (strings && r.next(3) == 0) { // a string array smaller or larger
                a.emit(opdim, {dimop(otstringarray, 2, {assembler::E(a.ic(int16_t(1 + r.next(6))))})});
                return;
            }
            uint16_t array = uint16_t(r.next(2));
            uint8_t type = r.next(8) == 0 ? (array == 0 ? otintarray : otfloatarray)
                                          : (array == 0 ? otfloatarray : otintarray);
            if (r.next(2) == 0)
                a.emit(opdim, {dimop(type, array, {assembler::E(a.ic(int16_t(2 + r.next(4))))})});
            else
                a.emit(opdim, {dimop(type, array,
                                     {assembler::E(a.ic(int16_t(2 + r.next(3)))),
                                      assembler::E(a.ic(int16_t(2 + r.next(3))))})});
            return;
        }
        case 20: { // ON E GOSUB: a handler's GOSUB, the quick RETURN
            static const int16_t selectors[] = {0, 1, 1, 2};
            a.emit(opongosub, {assembler::E(a.ic(selectors[r.next(4)])), {0}, {1}, assembler::L(2)});
            return;
        }
        case 19:
            // the rules of a classic program: subscripts rounded, new
            // arrays from 1, overflow reported
            if (r.next(3) == 0) a.emit(opclassic, {{uint8_t(r.next(2))}});
            return;
        default: assign(); return;
        }
    }
    void assign() {
        // now and then a plain operand, which needs no operations
        if (r.next(4) == 0) {
            a.let(assembler::E(operand()), assembler::E(target()));
            return;
        }
        bytes ops;
        bytes result = block(ops, false);
        a.let(assembler::E({ops}, result), assembler::E(target()));
    }
};

// Ends the program after so many polls.
constexpr int pollbudget = 3000;
struct budgethost : fakehost {
    int left;
    explicit budgethost(int polls) : left(polls) {}
    bool nextevent(event& ev, int waitms) override {
        fakehost::nextevent(ev, waitms);
        if (--left > 0) return false;
        ev = event{};
        ev.kind = evclose;
        return true;
    }
};

struct outcome {
    int rc = 0;
    uint32_t runpoint = 0;
    std::vector<int16_t> ints;
    std::vector<float> floats;
    std::vector<uint8_t> heap;
    std::array<float, maxtemps> ftemps{};
    std::array<int16_t, maxtemps> itemps{};
    int forindex = 0;
    std::array<forlevel, maxfor + 1> levels{};
    int gosubs = 0;
    int polls = 0;
    int count = 0; // statements since the last poll
    std::vector<uint8_t> svindex, ssvindex, svdata;
    std::vector<uint64_t> blockused;
    uint32_t firstemptyblock = 0, svdatamax = 0;
};

outcome runit(const bytes& image, bool quick) {
    budgethost host(pollbudget);
    runstate rt{host};
    outcome o;
    o.rc = readrtimage(rt, image.data(), image.size(), 0);
    if (o.rc != 0) return o;
    rt.core.quickforms = quick;
    try {
        startexecution(rt);
        execute(rt);
    } catch (const runend& e) {
        o.rc = e.code;
    }
    const corestate& c = rt.core;
    o.runpoint = c.runpoint;
    o.ints = c.runtimeintvars;
    o.floats = c.runtimedvars;
    o.heap = c.freespace;
    o.ftemps = c.statementarea;
    o.itemps = c.istatementarea;
    o.forindex = c.forindex;
    o.levels = c.forlevels;
    o.gosubs = c.runtimegosubp;
    o.polls = host.polls;
    o.count = rt.messagecheckcount;
    o.svindex = c.svindex;
    o.ssvindex = c.ssvindex;
    o.svdata = c.svdata;
    o.blockused = c.blockused;
    o.firstemptyblock = c.firstemptyblock;
    o.svdatamax = c.svdatamax;
    return o;
}

bool samebits(const void* a, const void* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

bool samelevel(const forlevel& a, const forlevel& b) {
    return a.foryes == b.foryes && a.forno == b.forno && a.fortype == b.fortype &&
           a.fornumber == b.fornumber && a.forarraypt == b.forarraypt && a.fortoptype == b.fortoptype &&
           a.fortopi == b.fortopi && samebits(&a.fortop, &b.fortop, sizeof a.fortop) &&
           a.forsteptype == b.forsteptype && a.forstepi == b.forstepi &&
           samebits(&a.forstep, &b.forstep, sizeof a.forstep);
}

TEST(QuickForms, RunAsTheHandlersDo) {
    int ended = 0, finished = 0, closed = 0;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        sequence r(seed);
        assembler a;
        for (uint16_t v = 0; v < 8; ++v) {
            a.iv(v);
            a.fv(v);
        }
        generator g{a, r};
        g.strings = seed % 2 == 0;
        a.emit(opseterrlevel, {assembler::E(a.ic(r.next(4) == 0 ? 7 : 5))});
        a.emit(opdim, {dimop(otfloatarray, 0, {assembler::E(a.ic(4))})});
        a.emit(opdim, {dimop(otintarray, 1, {assembler::E(a.ic(3)), assembler::E(a.ic(3))})});
        a.emit(opdim, {dimop(otintarray, 4, {assembler::E(a.ic(4))})});
        a.emit(opdim, {dimop(otstringarray, 2, {assembler::E(a.ic(4))})});
        a.emit(opdim, {dimop(otstringarray, 3, {assembler::E(a.ic(3)), assembler::E(a.ic(3))})});
        if (g.strings) {
            // The strings start with texts of 0 to 15 characters.
            for (uint16_t v = 0; v < 4; ++v)
                a.let(assembler::E(a.lit(r.text(r.next(16)))), assembler::E(a.sv(v)));
            for (int16_t k = 0; k <= 4; ++k)
                a.let(assembler::E(a.lit(r.text(r.next(16)))),
                      assembler::E(assembler::el(otstringarray, 2, {a.ic(k)})));
            for (int16_t k = 0; k < 16; ++k)
                a.let(assembler::E(a.lit(r.text(r.next(16)))),
                      assembler::E(
                          assembler::el(otstringarray, 3, {a.ic(int16_t(k / 4)), a.ic(int16_t(k % 4))})));
        }
        if (r.next(5) == 0) a.emit(opclassic, {{0}});
        // FOR I%(7) = 1 TO 3: statements: NEXT: GOTO 1: 2 statement RETURN: 1
        a.emit(opfor, {assembler::E(a.ic(1)), assembler::E(a.ic(3)), assembler::E(a.ic(1)), a.iv(7),
                       assembler::L(3)});
        for (int i = 0; i < 16; ++i)
            g.statement();
        a.emit(opnext);
        a.mark(3);
        a.emit(opgoto, {assembler::L(1)});
        a.mark(2);
        g.assign();
        a.emit(opreturn);
        a.mark(1);
        bytes image = a.image();
        outcome quick = runit(image, true), plain = runit(image, false);
        ASSERT_EQ(quick.rc, plain.rc) << "seed " << seed;
        EXPECT_EQ(quick.runpoint, plain.runpoint) << "seed " << seed;
        EXPECT_EQ(quick.ints, plain.ints) << "seed " << seed;
        ASSERT_EQ(quick.floats.size(), plain.floats.size());
        EXPECT_TRUE(samebits(quick.floats.data(), plain.floats.data(), quick.floats.size() * sizeof(float)))
            << "seed " << seed;
        EXPECT_EQ(quick.heap, plain.heap) << "seed " << seed;
        EXPECT_TRUE(samebits(quick.ftemps.data(), plain.ftemps.data(), sizeof quick.ftemps))
            << "seed " << seed;
        EXPECT_EQ(quick.itemps, plain.itemps) << "seed " << seed;
        EXPECT_EQ(quick.forindex, plain.forindex) << "seed " << seed;
        for (size_t k = 0; k < quick.levels.size(); ++k)
            EXPECT_TRUE(samelevel(quick.levels[k], plain.levels[k])) << "seed " << seed << " level " << k;
        EXPECT_EQ(quick.gosubs, plain.gosubs) << "seed " << seed;
        EXPECT_EQ(quick.polls, plain.polls) << "seed " << seed;
        EXPECT_EQ(quick.count, plain.count) << "seed " << seed;
        EXPECT_EQ(quick.svindex, plain.svindex) << "seed " << seed;
        EXPECT_EQ(quick.ssvindex, plain.ssvindex) << "seed " << seed;
        EXPECT_EQ(quick.svdata, plain.svdata) << "seed " << seed;
        EXPECT_EQ(quick.blockused, plain.blockused) << "seed " << seed;
        EXPECT_EQ(quick.firstemptyblock, plain.firstemptyblock) << "seed " << seed;
        EXPECT_EQ(quick.svdatamax, plain.svdatamax) << "seed " << seed;
        (quick.rc != 0 ? ended : quick.polls >= pollbudget ? closed : finished)++;
    }
    // Every kind of end occurs often enough to matter.
    EXPECT_GT(finished, 40) << ended << " " << closed;
    EXPECT_GT(ended, 40) << finished << " " << closed;
    EXPECT_GT(closed, 20) << finished << " " << ended;
}

// Quick string operands read long variables where they lie, in the flat
// copy of the variable read last, which MID$ of another variable takes
// over: each operand must still see its own string.
TEST(QuickForms, StringOperandsKeepTheirStringsWhenTheFlatCopyMoves) {
    assembler a;
    const std::string b = "JUMPS OVER THE LAZY DOG";
    auto take = [&](uint16_t v) { // I%(7) = ASC(MID$(v$, 1, 1)): v$ becomes the flat copy
        a.let(assembler::E(assembler::fn(fnasc, {assembler::fn(fnmid, {a.sv(v), a.ic(1), a.ic(1)})})),
              assembler::E(a.iv(7)));
    };
    auto compare = [&](uint16_t target, const bytes& x, const bytes& y) {
        a.let(assembler::E({assembler::fop(boeq, 0, x, y)}, assembler::it(0)), assembler::E(a.iv(target)));
    };
    a.let(assembler::E(a.lit("THE QUICK BROWN FOX")), assembler::E(a.sv(0)));
    a.let(assembler::E(a.lit(b)), assembler::E(a.sv(1)));
    a.let(assembler::E(a.lit("AA" + b + "BB")), assembler::E(a.sv(2)));
    take(0); // I%(0) = (A$ = MID$(B$, 1, 19))
    compare(0, a.sv(0), assembler::fn(fnmid, {a.sv(1), a.ic(1), a.ic(19)}));
    take(1); // I%(1) = INSTR(C$, B$)
    a.let(assembler::E(assembler::fn(fninstr2, {a.sv(2), a.sv(1)})), assembler::E(a.iv(1)));
    take(1); // I%(2) = (MID$(A$, 1, 5) = MID$(B$, 1, 5))
    compare(2, assembler::fn(fnmid, {a.sv(0), a.ic(1), a.ic(5)}),
            assembler::fn(fnmid, {a.sv(1), a.ic(1), a.ic(5)}));
    take(2); // I%(3) = (MID$(C$, 3, 23) = B$)
    compare(3, assembler::fn(fnmid, {a.sv(2), a.ic(3), a.ic(23)}), a.sv(1));
    // I%(4) = LEN(MID$(MID$(... C$ ...))): nested deeper than a quick form
    // takes, run by the handler.
    bytes nested = a.sv(2);
    for (int16_t k = 9; k >= 4; --k)
        nested = assembler::fn(fnmid, {nested, a.ic(1), a.ic(k)});
    a.let(assembler::E(assembler::fn(fnlen, {nested})), assembler::E(a.iv(4)));
    bytes image = a.image();
    outcome quick = runit(image, true), plain = runit(image, false);
    ASSERT_EQ(quick.rc, 0);
    ASSERT_EQ(plain.rc, 0);
    EXPECT_EQ(quick.ints, plain.ints);
    EXPECT_EQ(quick.ints[4], 4);
    EXPECT_EQ(quick.ints[0], 0);
    EXPECT_EQ(quick.ints[1], 3);
    EXPECT_EQ(quick.ints[2], 0);
    EXPECT_EQ(quick.ints[3], -1);
}

// E = E + X ... for an element at one integer subscript, and short strings
// assigned over short ones in their blocks (a swap through a variable), with
// a variable's chain freed below the element's now and then: the heap and
// the strings end as the handlers leave them, and a subscript outside the
// array is the handler's error.
TEST(QuickForms, ElementAppendsAndSwapsLeaveTheHeapAsTheHandlersDo) {
    using A = assembler;
    for (int16_t last : {3, 5}) { // 5 is outside W$(4)
        assembler a;
        a.emit(opdim, {dimop(otstringarray, 2, {A::E(a.ic(4))})});
        a.let(A::E(a.lit("ABCDEFGHIJKLMNOPQRSTUVWXYZ")), A::E(a.sv(0)));
        for (int16_t k = 0; k <= last; ++k) {
            a.let(A::E(a.ic(k)), A::E(a.iv(0)));
            a.let(A::E(a.ic(int16_t(k == 0 ? 0 : k - 1))), A::E(a.iv(1)));
            bytes e = A::el(otstringarray, 2, {a.iv(0)}), f = A::el(otstringarray, 2, {a.iv(1)});
            for (int16_t n = 1; n <= 4; ++n) {
                // W$(I%) = W$(I%) + MID$(A$, n, I% + 1): B$ = "XY" or "": W$(I%) = W$(I%) + "-" + A$
                a.let(A::E({A::fop(boadd, 0, e, A::fn(fnmid, {a.sv(0), a.ic(n), a.ic(int16_t(k + 1))}))},
                           A::st(0)),
                      A::E(e));
                a.let(A::E(a.lit(n % 2 != 0 ? "XY" : "")), A::E(a.sv(1)));
                if (n == 3)
                    a.let(A::E({A::fop(boadd, 0, e, a.lit("-")), A::fop(boadd, 1, A::st(0), a.sv(0))},
                               A::st(1)),
                          A::E(e));
            }
            // T$ = MID$(W$(I%), 1, 4): W$(J%) = MID$(A$, I% + 1, 5): C$ = W$(J%): W$(J%) = T$
            a.let(A::E(A::fn(fnmid, {e, a.ic(1), a.ic(4)})), A::E(a.sv(2)));
            a.let(A::E(A::fn(fnmid, {a.sv(0), a.ic(int16_t(k + 1)), a.ic(5)})), A::E(f));
            a.let(A::E(f), A::E(a.sv(3)));
            a.let(A::E(a.sv(2)), A::E(f));
        }
        bytes image = a.image();
        outcome quick = runit(image, true), plain = runit(image, false);
        EXPECT_EQ(quick.rc, last > 4 ? int(errsubscriptrange) : 0) << last;
        EXPECT_EQ(quick.rc, plain.rc) << last;
        EXPECT_EQ(quick.runpoint, plain.runpoint) << last;
        EXPECT_EQ(quick.heap, plain.heap) << last;
        EXPECT_EQ(quick.svindex, plain.svindex) << last;
        EXPECT_EQ(quick.ssvindex, plain.ssvindex) << last;
        EXPECT_EQ(quick.svdata, plain.svdata) << last;
        EXPECT_EQ(quick.blockused, plain.blockused) << last;
        EXPECT_EQ(quick.firstemptyblock, plain.firstemptyblock) << last;
        EXPECT_EQ(quick.svdatamax, plain.svdatamax) << last;
    }
}

} // namespace
} // namespace runtime::testing
