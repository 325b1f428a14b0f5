// The string heap's block search against a plain model of the allocator:
// every block is looked at in turn from the search start, the lowest free
// block is taken first, chains rise, the heap grows by the same steps and
// runs out (error 501) at the same assignment. Long random runs of
// assignments, temporaries and concatenations must leave the heap, every
// descriptor and the bookkeeping byte for byte as the model does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using common::getword;
using common::putword;

constexpr uint16_t vars = 40;
constexpr uint16_t temps = 6;

// The allocator as it reads, one block at a time.
struct modelheap {
    std::vector<uint8_t> svdata = std::vector<uint8_t>(2000, 0);
    uint32_t svdatamax = 1000;
    uint32_t firstemptyblock = 0;
    std::vector<uint8_t> svindex = std::vector<uint8_t>(descriptorsize * (vars + 1), 0);
    std::vector<uint8_t> ssvindex = std::vector<uint8_t>(descriptorsize * ssvindexmax, 0);

    uint16_t link(uint32_t k) const { return getword(&svdata[8 * size_t(k)]); }
    void setlink(uint32_t k, uint16_t v) { putword(&svdata[8 * size_t(k)], v); }
    static uint32_t blockcount(size_t n) { return uint32_t((n + 5) / 6); }

    void grow(uint32_t need) {
        if (svdatamax > heaplimit) throw runend{errstringheap};
        uint32_t g = std::max<uint32_t>(need, 5000);
        if (size_t(svdatamax) + g > size_t(lastblock - 1) * blocksize) throw runend{errstringheap};
        svdata.resize(svdata.size() + 2 * size_t(g), 0);
        svdatamax += g;
    }
    void ensure(uint32_t k) {
        if (8 * k + 16 > svdatamax) grow(8 * k + 16 - svdatamax);
    }
    uint32_t freefrom(uint32_t k) {
        for (;;) {
            ensure(k);
            if (link(k) == 0) return k;
            ++k;
        }
    }
    void erase(uint32_t block, uint32_t length) {
        if (block < firstemptyblock) firstemptyblock = block;
        for (uint32_t i = blockcount(length); i > 0 && block < svdata.size() / 8; --i) {
            uint16_t next = link(block);
            setlink(block, 0);
            if (next == lastblock || next == 0) break;
            block = next;
        }
    }
    // Writes s after `used` characters of block `first` (lastblock: none)
    // and on into free blocks; returns the first new block.
    uint32_t write(uint32_t from, uint32_t first, size_t used, const std::string& s, uint32_t& last) {
        uint32_t head = lastblock, prev = first;
        size_t pos = 0;
        if (prev != lastblock && used < 6 && !s.empty()) {
            pos = std::min(6 - used, s.size());
            std::memcpy(&svdata[8 * size_t(prev) + 2 + used], s.data(), pos);
        }
        uint32_t b = prev != lastblock ? prev + 1 : from;
        while (pos < s.size()) {
            b = freefrom(b);
            if (prev != lastblock) setlink(prev, uint16_t(b));
            if (head == lastblock) head = b;
            size_t n = std::min<size_t>(6, s.size() - pos);
            std::memcpy(&svdata[8 * size_t(b) + 2], s.data() + pos, n);
            setlink(b, lastblock);
            pos += n;
            prev = b++;
        }
        last = prev;
        return head;
    }
    void assign(uint16_t n, const std::string& s) {
        uint8_t* d = &svindex[descriptorsize * n];
        uint16_t old = getword(d + 1);
        if (old > 3) erase(getword(d + 4), old);
        std::memset(d, 0, descriptorsize);
        putword(d + 1, uint16_t(s.size()));
        if (s.size() <= 3) {
            std::memcpy(d + 3, s.data(), s.size());
            return;
        }
        uint32_t last = lastblock;
        putword(d + 4, uint16_t(write(firstemptyblock, lastblock, 0, s, last)));
        firstemptyblock = last + 1;
    }
    // Reading: a variable of 3 characters or fewer from its descriptor,
    // everything else along its chain, at most 2,048 characters.
    std::string read(const uint8_t* d, bool temporary) const {
        size_t length = std::min<size_t>(getword(d + 1), maxstringlen);
        if (!temporary && getword(d + 1) <= 3)
            return std::string(reinterpret_cast<const char*>(d + 3), length);
        std::string s;
        for (uint32_t k = getword(d + 4); s.size() < length; k = link(k))
            s.append(reinterpret_cast<const char*>(&svdata[8 * size_t(k) + 2]),
                     std::min<size_t>(6, length - s.size()));
        return s;
    }
    std::string var(uint16_t n) const { return read(&svindex[descriptorsize * n], false); }
    std::string tempvalue(uint16_t t) const { return read(&ssvindex[descriptorsize * t], true); }
    void temp(int addnew, uint16_t t, const std::string& s) {
        uint8_t* d = &ssvindex[descriptorsize * t];
        uint16_t old = getword(d + 1);
        if (addnew == 0) {
            if (old > 0) erase(getword(d + 4), old);
            old = 0;
        }
        uint32_t first = lastblock;
        size_t used = 0;
        if (old > 0) {
            uint32_t k = getword(d + 4);
            for (uint32_t i = blockcount(old); i > 1; --i)
                k = link(k);
            first = k;
            used = old - 6 * (blockcount(old) - 1);
        }
        uint32_t last = lastblock;
        uint32_t head = write(firstemptyblock, first, used, s, last);
        d = &ssvindex[descriptorsize * t];
        putword(d + 1, uint16_t(old + s.size()));
        if (old == 0) putword(d + 4, uint16_t(old + s.size() > 0 ? head : 0));
    }
};

// The run time with `vars` string variables, beside the model.
struct heappair : machine {
    modelheap model;
    heappair() {
        assembler a;
        a.sv(vars - 1);
        EXPECT_EQ(load(a.image()), 0);
    }
    // Runs one step on both; returns the error it ended with (0 for none).
    template <typename real, typename modelled> int step(real r, modelled m) {
        int want = 0, got = 0;
        try {
            m(model);
        } catch (const runend& e) {
            want = e.code;
        }
        try {
            r(rt);
        } catch (const runend& e) {
            got = e.code;
        }
        EXPECT_EQ(got, want);
        return got;
    }
    bool same() const {
        const corestate& c = rt.core;
        return c.svdata == model.svdata && c.svdatamax == model.svdatamax &&
               c.firstemptyblock == model.firstemptyblock && c.svindex == model.svindex &&
               c.ssvindex == model.ssvindex;
    }
};

TEST(StringHeap, BlockSearchMatchesTheModelOverLongRuns) {
    for (uint32_t seed : {1u, 7u, 2024u}) {
        heappair h;
        sequence r(seed);
        for (int i = 0; i < 4000 && !::testing::Test::HasFailure(); ++i) {
            // Mostly short strings, now and then a long one, so the heap
            // fragments, grows and is reused.
            size_t length = r.next(10) == 0 ? r.next(400) : r.next(40);
            std::string a = r.text(length), b = r.text(r.next(30));
            uint16_t v = uint16_t(r.next(vars)), t = uint16_t(r.next(temps));
            switch (r.next(4)) {
            case 0:
            case 1:
                h.step([&](runstate& rt) { putstring(rt, v, a); }, [&](modelheap& m) { m.assign(v, a); });
                break;
            case 2:
                h.step([&](runstate& rt) { stringtosv(rt, int(r.state & 1), t, a); },
                       [&](modelheap& m) { m.temp(int(r.state & 1), t, a); });
                break;
            default:
                h.step([&](runstate& rt) { concatenate(rt, t, a, b); },
                       [&](modelheap& m) {
                           m.temp(0, t, a);
                           m.temp(1, t, b);
                       });
                break;
            }
            ASSERT_TRUE(h.same()) << "seed " << seed << ", step " << i;
        }
    }
}

TEST(StringHeap, RunsOutAtTheSameAssignment) {
    heappair h;
    sequence r(99);
    int code = 0;
    for (uint16_t i = 0; i < vars && code == 0; ++i) {
        std::string s = r.text(1500 + r.next(500));
        code = h.step([&](runstate& rt) { putstring(rt, i, s); }, [&](modelheap& m) { m.assign(i, s); });
        // Temporaries in between leave holes the next variable skips.
        std::string t = r.text(50);
        if (code == 0)
            code = h.step([&](runstate& rt) { stringtosv(rt, 0, uint16_t(i % temps), t); },
                          [&](modelheap& m) { m.temp(0, uint16_t(i % temps), t); });
        ASSERT_TRUE(h.same()) << i;
    }
    EXPECT_EQ(code, errstringheap);
}

// LET V$ = W$ + X as the compiler writes it: the concatenation into
// temporary t, then the temporary assigned to V$. With W$ = V$ the run
// time extends both chains in place when that gives the same blocks.
struct appendstep {
    uint16_t v, w, t;
    std::string x; // a literal, or empty for V$ = X alone
    bool concat;
};

// Runs the statements, the first `count` of them, and compares the heap
// with the model's.
void expectappendsasmodel(const std::vector<appendstep>& steps, size_t count, const std::string& what) {
    assembler a;
    a.sv(vars - 1);
    modelheap m;
    for (size_t i = 0; i < count; ++i) {
        const appendstep& st = steps[i];
        if (st.concat) {
            a.let(assembler::E({assembler::fop(common::boadd, uint8_t(st.t), a.sv(st.w), a.lit(st.x))},
                               assembler::st(st.t)),
                  assembler::E(a.sv(st.v)));
            std::string w = m.var(st.w);
            m.temp(0, st.t, w);
            m.temp(1, st.t, st.x);
            m.assign(st.v, m.tempvalue(st.t));
        } else {
            a.let(assembler::E(a.lit(st.x)), assembler::E(a.sv(st.v)));
            m.assign(st.v, st.x);
        }
    }
    machine mc;
    ASSERT_EQ(mc.loadandrun(a), 0);
    const corestate& c = mc.rt.core;
    EXPECT_TRUE(c.svdata == m.svdata && c.svdatamax == m.svdatamax &&
                c.firstemptyblock == m.firstemptyblock && c.svindex == m.svindex && c.ssvindex == m.ssvindex)
        << what << ", " << count << " statements";
}

TEST(StringHeap, AppendingInPlaceMatchesTheModel) {
    for (uint32_t seed : {3u, 11u, 500u}) {
        sequence r(seed);
        std::vector<appendstep> steps;
        for (int i = 0; i < 1500; ++i) {
            appendstep st{uint16_t(r.next(3)), 0, uint16_t(r.next(2)), {}, true};
            switch (r.next(10)) {
            case 0: // another variable first: the pairing of V$ and t ends
                st.w = uint16_t(3 + r.next(3));
                st.x = r.text(r.next(20));
                break;
            case 1: // a plain assignment frees or takes blocks below the chains
                st.concat = false;
                st.x = r.text(r.next(3) == 0 ? r.next(60) : 0);
                st.v = uint16_t(r.next(6));
                break;
            default: // mostly one character, sometimes several or none
                st.w = st.v;
                st.x = r.text(r.next(4) == 0 ? r.next(14) : 1);
                break;
            }
            steps.push_back(st);
        }
        // Several lengths of the same run, each compared at its end.
        for (size_t count : {size_t(40), size_t(300), steps.size()})
            expectappendsasmodel(steps, count, "seed " + std::to_string(seed));
    }
    // A block freed between the temporary's last block and the variable's:
    // the temporary still grows in place, the variable is built afresh.
    auto let = [](uint16_t v, const char* x) { return appendstep{v, 0, 0, x, false}; };
    auto append = [](uint16_t v, const char* x) { return appendstep{v, v, 0, x, true}; };
    std::vector<appendstep> between = {
        let(3, "1111"),           let(4, "2222"), let(5, "3333"), let(6, "4444"),
        let(7, "5555"),           let(3, ""),     let(5, ""),     let(7, ""),
        append(0, "abcdefghijk"), let(6, ""),     append(0, "l"), append(0, "m"),
    };
    for (size_t count = 9; count <= between.size(); ++count)
        expectappendsasmodel(between, count, "a block freed between the chains");
}

// LET V$ = W$ + X1 + X2 ... as the compiler writes it: temporary 0 is W$
// followed by X1, temporary k the one before followed by Xk+1, the last is
// assigned to V$. Several such statements take turns, as in a loop that
// builds two strings, with plain assignments in between that free or take
// blocks below the chains.
struct termstep {
    uint16_t v, w;
    std::vector<std::string> terms; // none: V$ = "" (or a literal in w's place)
    std::string plain;
};

void expecttermsasmodel(const std::vector<termstep>& steps, const std::string& what) {
    assembler a;
    a.sv(vars - 1);
    modelheap m;
    for (const termstep& st : steps) {
        if (st.terms.empty()) {
            a.let(assembler::E(a.lit(st.plain)), assembler::E(a.sv(st.v)));
            m.assign(st.v, st.plain);
            continue;
        }
        bytes ops; // the operations one after the other
        for (size_t k = 0; k < st.terms.size(); ++k) {
            bytes first = k == 0 ? a.sv(st.w) : assembler::st(uint8_t(k - 1));
            bytes o = assembler::fop(common::boadd, uint8_t(k), first, a.lit(st.terms[k]));
            ops.insert(ops.end(), o.begin(), o.end());
            m.temp(0, uint16_t(k), k == 0 ? m.var(st.w) : m.tempvalue(uint16_t(k - 1)));
            m.temp(1, uint16_t(k), st.terms[k]);
        }
        a.let(assembler::E({ops}, assembler::st(uint8_t(st.terms.size() - 1))), assembler::E(a.sv(st.v)));
        m.assign(st.v, m.tempvalue(uint16_t(st.terms.size() - 1)));
    }
    machine mc;
    ASSERT_EQ(mc.loadandrun(a), 0);
    const corestate& c = mc.rt.core;
    EXPECT_TRUE(c.svdata == m.svdata && c.svdatamax == m.svdatamax &&
                c.firstemptyblock == m.firstemptyblock && c.svindex == m.svindex && c.ssvindex == m.ssvindex)
        << what;
}

TEST(StringHeap, AppendingSeveralTermsInPlaceMatchesTheModel) {
    for (uint32_t seed : {5u, 17u, 900u}) {
        sequence r(seed);
        std::vector<termstep> steps;
        for (int i = 0; i < 1200; ++i) {
            termstep st{uint16_t(r.next(2)), 0, {}, {}};
            switch (r.next(12)) {
            case 0: // a plain assignment to some variable
                st.v = uint16_t(r.next(6));
                st.plain = r.text(r.next(3) == 0 ? r.next(60) : 0);
                break;
            case 1: // another variable first
                st.w = uint16_t(3 + r.next(3));
                st.terms = {r.text(r.next(8)), r.text(1)};
                break;
            default: // V$ = V$ + two to five terms, mostly one character each
                st.w = st.v;
                for (uint32_t k = 2 + r.next(4); k > 0; --k)
                    st.terms.push_back(r.text(r.next(5) == 0 ? r.next(9) : 1));
                break;
            }
            steps.push_back(st);
        }
        for (size_t count : {size_t(30), size_t(250), steps.size()})
            expecttermsasmodel(std::vector<termstep>(steps.begin(), steps.begin() + long(count)),
                               "seed " + std::to_string(seed) + ", " + std::to_string(count) + " statements");
    }
}

TEST(StringHeap, AppendingInPlaceRunsOutAtTheSameStatement) {
    // Variable after variable grown to 1,998 characters, nine at a time in
    // a loop, until the heap cannot grow; the error must come in the same
    // part of the same statement, in the same round of the loop.
    constexpr uint16_t count = 30;
    assembler a;
    modelheap m;
    int want = 0;
    size_t wantpoint = 0;
    int wantround = 0;
    std::string x = "ABCDEFGHI";
    for (uint16_t v = 0; v < count; ++v) {
        a.let(assembler::E(a.ic(0)), assembler::E(a.iv(0)));
        a.mark(v);
        size_t at =
            a.let(assembler::E({assembler::fop(common::boadd, 4, a.sv(v), a.lit(x))}, assembler::st(4)),
                  assembler::E(a.sv(v)));
        a.let(assembler::E({assembler::iop(common::boadd, 0, a.iv(0), a.ic(1))}, assembler::it(0)),
              assembler::E(a.iv(0)));
        a.emit(common::opif,
               {assembler::E({assembler::iop(common::boge, 1, a.iv(0), a.ic(222))}, assembler::it(1)),
                assembler::L(v)});
        for (int i = 0; i < 222 && want == 0; ++i) {
            try {
                // The error offset is just past the second operand while
                // concatenating, just past the target while assigning.
                wantpoint = at + 11;
                m.temp(0, 4, m.var(v));
                m.temp(1, 4, x);
                wantpoint = at + 20;
                m.assign(v, m.tempvalue(4));
            } catch (const runend& e) {
                want = e.code;
                wantround = i;
            }
        }
    }
    ASSERT_EQ(want, errstringheap);
    machine mc;
    EXPECT_EQ(mc.loadandrun(a), want);
    EXPECT_EQ(mc.rt.core.runpoint, wantpoint);
    EXPECT_EQ(mc.intvar(0), wantround);
    EXPECT_EQ(mc.rt.core.svdatamax, m.svdatamax);
}

TEST(StringHeap, ConcatenationOfEmptyParts) {
    heappair h;
    struct parts {
        const char* a;
        const char* b;
    };
    for (parts p : {parts{"", ""}, {"", "abcdefgh"}, {"abcdefgh", ""}, {"abcdef", "ghijkl"}, {"abc", "d"}}) {
        h.step([&](runstate& rt) { concatenate(rt, 2, p.a, p.b); },
               [&](modelheap& m) {
                   m.temp(0, 2, p.a);
                   m.temp(1, 2, p.b);
               });
        EXPECT_TRUE(h.same()) << p.a << "+" << p.b;
        datum d;
        getdata(h.rt, {common::otstringtemp, 2}, d);
        EXPECT_EQ(d.text, std::string(p.a) + p.b);
    }
}

} // namespace
} // namespace runtime::testing
