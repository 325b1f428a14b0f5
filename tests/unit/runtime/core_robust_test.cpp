// Random bytecode never makes the run time read or write outside its
// tables: every run ends with a number. (Run under the sanitizer build to
// see the difference.)
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

// Ends the run after a number of polls, and whenever the program waits for a key.
struct closinghost : fakehost {
    int left = 40;
    bool nextevent(event& ev, int waitms) override {
        if (waitms > 0 || --left <= 0) {
            ev = event{evclose};
            return true;
        }
        return false;
    }
};

// Statements that reach files, devices, the printer or other programs are
// left out: a random program must not become a KILL or a CHAIN. (Jumps into
// the middle of a statement are tested with fixed programs.)
const std::set<int> outside = {
    opchain,      opfield,   opfieldnext, opputrec,      opputrecx,    opgetrec,      opgetrecx, opsetcom,
    opopen,       opclose,   opfprint,    opfprintusing, opfprintsemi, opfprintcomma, opfinput,  oplprint,
    opflineinput, opgetfile, opputfile,   opmkdir,       oprmdir,      opkill,        opwrite,   opwritesep};

struct generator {
    std::mt19937 gen;
    explicit generator(unsigned seed) : gen(seed) {}
    int below(int n) { return int(gen() % unsigned(n)); }
    uint16_t number() { return uint16_t(below(6) == 0 ? gen() : unsigned(below(5))); }

    void ref(bytes& out, int depth) {
        static const uint8_t types[] = {
            otfloatconst, otstringvar, otfloatvar, otfloatarray, otstringarray, otintvar,
            otintarray,   otintconst,  otliteral,  otfloattemp,  otstringtemp,  otinttemp,
            otfunction,   0,           77};
        uint8_t t = types[below(sizeof types)];
        uint16_t n = number();
        if (t == otfunction) {
            static const uint16_t fns[] = {fnasc,   fnint,   fnlen,    fnval,    fnabs, fnfix,
                                           fnchr,   fnright, fnleft,   fnmid,    fnstr, fnstring,
                                           fnspace, fnucase, fninstr2, fninstr3, 999};
            n = fns[below(sizeof fns / sizeof fns[0])];
        }
        out.insert(out.end(), {t, uint8_t(n >> 8), uint8_t(n & 255)});
        int count = -1;
        if (isarraykind(t)) {
            count = below(4);
            out.push_back(uint8_t(count));
        } else if (t == otfunction) {
            count = getfunctioninfo(n).args;
        }
        for (int i = 0; i < count; ++i) {
            if (depth > 3)
                out.insert(out.end(), {otintconst, 0, 0});
            else
                ref(out, depth + 1);
        }
    }
    void expression(bytes& out) {
        out.push_back(exprbegin);
        static const uint8_t ops[] = {bomul, boadd, bosub, bodiv, bolt, boeq, bogt, boidiv,
                                      bopow, boor,  boge,  boand, bole, bone, 1};
        for (int i = below(4); i > 0; --i) {
            out.insert(out.end(), {ops[below(sizeof ops)], uint8_t(below(2)),
                                   uint8_t(below(8) == 0 ? below(256) : below(4))});
            ref(out, 0);
            ref(out, 0);
        }
        out.push_back(exprend);
        ref(out, 0);
    }
    bytes program(size_t statements) {
        bytes out;
        std::vector<size_t> labels;
        std::vector<size_t> starts;
        for (size_t s = 0; s < statements; ++s) {
            starts.push_back(out.size());
            int op;
            do
                op = below(256);
            while (!isknownopcode(uint8_t(op)) || op == opend || outside.count(op));
            out.push_back(uint8_t(op));
            for (const char* l = opcodetable[size_t(op)].layout; *l; ++l) {
                switch (*l) {
                case 'E': expression(out); break;
                case 'L':
                    labels.push_back(out.size());
                    out.insert(out.end(), {0, 0, 0, 0});
                    break;
                case 'V': ref(out, 4); break;
                case 'B':
                    out.push_back(
                        uint8_t(op == opdim ? std::vector<int>{4, 5, 7, 9}[size_t(below(4))] : below(256)));
                    break;
                case 'W': out.insert(out.end(), {0, uint8_t(below(4))}); break;
                case 'N': {
                    int n = below(3);
                    out.push_back(uint8_t(n));
                    for (int i = 0; i < n; ++i)
                        expression(out);
                    break;
                }
                case 'D':
                    out.insert(out.end(), {'1', ',', '"', 'x', '"', 0, 0, 0, 0, uint8_t(below(40))});
                    break;
                }
            }
        }
        out.push_back(opend);
        starts.push_back(out.size() - 1);
        starts.push_back(out.size() + 3);
        // Jumps go to statement starts only, so that no byte of an operand is
        // ever taken for one of the statements left out above.
        for (size_t at : labels)
            putword(&out[at + 2], uint16_t(starts[size_t(below(int(starts.size())))]));
        return out;
    }
};

TEST(Robust, RandomProgramsEndWithANumber) {
    generator g(2024);
    for (int i = 0; i < 3000; ++i) {
        assembler a;
        a.iv(3);
        a.fv(3);
        a.sv(3);
        a.ic(1);
        a.ic(-2);
        a.fc(0.5f);
        a.lit("text");
        closinghost h;
        runstate rt{h};
        bytes image = a.image();
        ASSERT_EQ(readrtimage(rt, image.data(), image.size(), 0), 0);
        // Installed without the image check: a jump can land anywhere.
        rt.core.runtime = g.program(size_t(g.below(12) + 1));
        int rc = 0;
        try {
            startexecution(rt);
            execute(rt);
        } catch (const runend& e) {
            rc = e.code;
        }
        EXPECT_GE(rc, 0);
    }
}

} // namespace
} // namespace runtime::testing
