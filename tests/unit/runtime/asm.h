// A tiny bytecode assembler for run-time tests: builds operand references,
// expression blocks and statements into a program image, which the tests
// write with common::writeimage and load with readrtimage.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/image.h"
#include "common/opcodes.h"
#include "common/operands.h"
#include "common/walk.h"
#include "runtime/core/core.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime::testing {

using bytes = std::vector<uint8_t>;

inline bytes cat(std::initializer_list<bytes> parts) {
    bytes out;
    for (const bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline bytes ref(uint8_t type, uint16_t n) { return {type, uint8_t(n >> 8), uint8_t(n & 255)}; }
inline bytes label(uint16_t target) { return {0, 0, uint8_t(target >> 8), uint8_t(target & 255)}; }
// A DIM operand: the array's type and number, then its bound blocks.
inline bytes dimop(uint8_t type, uint16_t array, std::initializer_list<bytes> bounds) {
    return cat({{type, uint8_t(array >> 8), uint8_t(array & 255), uint8_t(bounds.size())}, cat(bounds)});
}

struct assembler {
    common::programimage img;

    // Operand references; using a variable makes the image declare it.
    bytes iv(uint16_t n) {
        if (img.intvarcount <= n) img.intvarcount = uint16_t(n + 1);
        return ref(common::otintvar, n);
    }
    bytes fv(uint16_t n) {
        if (img.floatvarcount <= n) img.floatvarcount = uint16_t(n + 1);
        return ref(common::otfloatvar, n);
    }
    bytes sv(uint16_t n) {
        if (img.stringvarcount <= n) img.stringvarcount = uint16_t(n + 1);
        return ref(common::otstringvar, n);
    }
    bytes ic(int16_t v) {
        img.intconsts.push_back(v);
        return ref(common::otintconst, uint16_t(img.intconsts.size() - 1));
    }
    bytes fc(float v) {
        img.floatconsts.push_back(v);
        return ref(common::otfloatconst, uint16_t(img.floatconsts.size() - 1));
    }
    bytes lit(const std::string& s) {
        uint16_t k = uint16_t(img.sliteralpbuf.size() / common::literalentrysize);
        common::addliteral(img, reinterpret_cast<const uint8_t*>(s.data()), s.size());
        return ref(common::otliteral, k);
    }
    static bytes it(uint16_t n) { return ref(common::otinttemp, n); }
    static bytes ft(uint16_t n) { return ref(common::otfloattemp, n); }
    static bytes st(uint16_t n) { return ref(common::otstringtemp, n); }
    // Array element: type 4, 5 or 7, then the subscript references.
    static bytes el(uint8_t type, uint16_t array, std::initializer_list<bytes> subs) {
        bytes out = ref(type, array);
        out.push_back(uint8_t(subs.size()));
        for (const bytes& s : subs)
            out.insert(out.end(), s.begin(), s.end());
        return out;
    }
    static bytes fn(uint16_t code, std::initializer_list<bytes> args) {
        bytes out = ref(common::otfunction, code);
        for (const bytes& a : args)
            out.insert(out.end(), a.begin(), a.end());
        return out;
    }

    // Expression blocks: E(result) is the empty block; E({ops}, result).
    static bytes E(const bytes& result) { return cat({{common::exprbegin, common::exprend}, result}); }
    static bytes E(std::initializer_list<bytes> ops, const bytes& result) {
        bytes out{common::exprbegin};
        for (const bytes& o : ops)
            out.insert(out.end(), o.begin(), o.end());
        out.push_back(common::exprend);
        out.insert(out.end(), result.begin(), result.end());
        return out;
    }
    static bytes op(uint8_t oper, uint8_t mode, uint8_t slot, const bytes& a, const bytes& b) {
        return cat({{oper, mode, slot}, a, b});
    }
    static bytes iop(uint8_t oper, uint8_t slot, const bytes& a, const bytes& b) {
        return op(oper, common::modeinteger, slot, a, b);
    }
    static bytes fop(uint8_t oper, uint8_t slot, const bytes& a, const bytes& b) {
        return op(oper, common::modefloat, slot, a, b);
    }

    // Statements.
    size_t here() const { return img.bytecode.size(); }
    size_t emit(uint8_t opcode, std::initializer_list<bytes> operands = {}) {
        size_t at = here();
        img.bytecode.push_back(opcode);
        for (const bytes& o : operands)
            img.bytecode.insert(img.bytecode.end(), o.begin(), o.end());
        return at;
    }
    // LET target = source.
    size_t let(const bytes& sourceblock, const bytes& targetblock) {
        return emit(common::opassign, {sourceblock, targetblock});
    }
    // Labels: L(k) is a reference to label k, mark(k) puts label k here;
    // image() replaces the label numbers by their offsets, as the link pass does.
    static bytes L(uint16_t k) { return label(k); }
    void mark(uint16_t k) { labels[k] = uint16_t(here()); }
    std::map<uint16_t, uint16_t> labels;
    // DATA with its item text; returns the offset of the opcode. The next
    // offset is linked later with linkdata.
    size_t data(const std::string& text) {
        size_t at = emit(common::opdata);
        img.bytecode.insert(img.bytecode.end(), text.begin(), text.end());
        img.bytecode.insert(img.bytecode.end(), {0, 0, 0, 0, 0});
        if (img.firstdatapointer == 0) img.firstdatapointer = uint16_t(at + 1);
        if (lastdata) common::putword(&img.bytecode[lastdataend - 2], uint16_t(at));
        lastdata = true;
        lastdataend = here();
        return at;
    }
    void link() {
        struct linker : common::walkvisitor {
            assembler& a;
            explicit linker(assembler& x) : a(x) {}
            void label(size_t at, uint16_t value) override {
                auto it = a.labels.find(value);
                if (it != a.labels.end()) common::putword(&a.img.bytecode[at + 2], it->second);
            }
        } v{*this};
        common::codecursor c{img.bytecode.data(), img.bytecode.size()};
        while (common::walkstatement(c, v) == common::walkok) {
        }
    }
    bool ended = false; // the final 0 has been written
    bool lastdata = false;
    size_t lastdataend = 0;

    bytes image() {
        if (!ended) {
            img.bytecode.push_back(common::opend);
            link();
        }
        ended = true;
        bytes out;
        (void)common::writeimage(img, out);
        return out;
    }
};

// A fixed pseudo-random sequence, the same on every run.
struct sequence {
    uint32_t state;
    explicit sequence(uint32_t seed) : state(seed) {}
    uint32_t next(uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    }
    std::string text(size_t length) {
        std::string s(length, ' ');
        for (char& ch : s)
            ch = char('A' + next(26));
        return s;
    }
};

// A fresh run time with a recording host.
struct machine {
    fakehost host;
    runstate rt{host};

    // Loads the image; returns 0 or the initialization error.
    int load(const bytes& image, int readtype = 0) {
        return readrtimage(rt, image.data(), image.size(), readtype);
    }
    // Runs the loaded program as the shell does (a fatal error is shown);
    // returns 0, 200 after STOP or the error number.
    int run() { return runloaded(rt); }
    int loadandrun(assembler& a) {
        int rc = load(a.image());
        return rc ? rc : run();
    }
    int16_t intvar(uint16_t n) const { return rt.core.runtimeintvars.at(n); }
    float floatvar(uint16_t n) const { return rt.core.runtimedvars.at(n); }
    std::string stringvar(uint16_t n) {
        std::string s;
        readdescriptor(rt, &rt.core.svindex.at(descriptorsize * n), false, s);
        return s;
    }
};

} // namespace runtime::testing
