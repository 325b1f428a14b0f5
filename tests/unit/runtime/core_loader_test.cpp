// The loader: image fields into the run time's tables, malformed images,
// bad references at run time, CHAIN with COMMON, and the shell's run.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "common/bytes.h"
#include "runtime/shell/shell.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

// Writes a compiled executable: a stub of 19,995 bytes, then the image.
std::string writeexe(const std::string& name, const bytes& image) {
    std::string path = ::testing::TempDir() + name;
    // The mode is binary, since a text mode on Windows would turn each 0x0A byte of the image into
    // two and shift what follows it.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bytes stub(stubsize, 'S');
    std::fwrite(stub.data(), 1, stub.size(), f);
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    return path;
}

// Fills a small program through the assembler, loads it and compares the run time's tables with
// it. Variable tables are one longer than their count: a.iv(2) means variables 0 to 2, so 3 + 1 =
// 4 slots, and a.sv(1) gives 2 + 1 = 3.
TEST(Loader, FieldsFillTheTables) {
    assembler a;
    a.img.leftcol = 2;
    a.img.toprow = 3;
    a.img.rightcol = 70;
    a.img.bottomrow = 20;
    a.img.charxsize = 9;
    a.img.charysize = 16;
    setcaption(a.img, std::string(30, 'C')); // exactly 30 characters: no terminator in the image
    a.iv(2);
    a.sv(1);
    a.ic(-32768);
    a.fc(0.1f);
    a.lit("HELLO");
    a.data("1");
    machine m;
    ASSERT_EQ(m.load(a.image()), 0);
    const corestate& c = m.rt.core;
    EXPECT_EQ(c.runtimeintvars.size(), 4u); // count + 1
    EXPECT_EQ(c.runtimedvars.size(), 2u);   // ERR + 1
    EXPECT_EQ(c.svindexmax, 3u);
    EXPECT_EQ(c.runtimeintc.at(0), -32768);
    // The first float constant is expected in slot 1, while the first integer constant is in slot
    // 0.
    EXPECT_EQ(c.runtimefloatc.at(1), 0.1f);
    EXPECT_EQ(std::string(c.sliteralbuf.begin(), c.sliteralbuf.end()), "HELLO");
    EXPECT_EQ(c.firstdatapointer, 1u);
    EXPECT_EQ(c.datapointer, 1u);
    ASSERT_GE(c.runtime.size(), 2u);
    // The loader puts two zero bytes behind the program's own bytecode, so the size checked below
    // is the image's plus 2.
    EXPECT_EQ(c.runtime[c.runtime.size() - 1], 0);
    EXPECT_EQ(c.runtime[c.runtime.size() - 2], 0);
    EXPECT_EQ(c.runtime.size(), a.img.bytecode.size() + 2);
    EXPECT_EQ(c.maxfreespace, 1000u);
    EXPECT_EQ(c.freespace.size(), 2000u);
    EXPECT_EQ(c.svdatamax, 1000u);
    EXPECT_EQ(m.rt.console.leftcol, 2);
    EXPECT_EQ(m.rt.console.bottomrow, 20);
    EXPECT_EQ(m.rt.shell.charxsize, 9);
    // Reading the name as a C string proves that the loader ended it itself: a missing terminator
    // would give more than 30 characters.
    EXPECT_EQ(std::string(m.rt.shell.windowname.data()), std::string(30, 'C'));
    EXPECT_EQ(c.debuglevel, 0);
}

TEST(Loader, EveryTruncationIsRefused) {
    assembler a;
    a.ic(5);
    a.fc(2.5f);
    // I%(0) = I%(0) + 5, with the source block before the target. Together with the constants and
    // the literal it gives the image several sections for a cut to fall into.
    a.let(a.E({a.iop(boadd, 0, a.iv(0), a.ic(1))}, a.it(0)), a.E(a.iv(0)));
    a.let(a.E(a.lit("text")), a.E(a.sv(0)));
    bytes image = a.image();
    // n runs from the empty image to one byte short of the whole, and a new machine for each cut
    // keeps one load from influencing the next.
    for (size_t n = 0; n < image.size(); ++n) {
        machine m;
        bytes cut(image.begin(), image.begin() + long(n));
        EXPECT_EQ(m.load(cut), errbadimage) << n << " of " << image.size();
        EXPECT_FALSE(m.rt.core.loaded);
    }
}

TEST(Loader, GarbageNeverCrashes) {
    // The fixed seed makes a failing image come up again on the next run. Lengths go from 0 to 399
    // bytes, and either result is accepted as long as the loader returns.
    std::mt19937 gen(12345);
    for (int i = 0; i < 300; ++i) {
        bytes junk(size_t(gen() % 400));
        for (uint8_t& b : junk)
            b = uint8_t(gen());
        machine m;
        int rc = m.load(junk);
        EXPECT_TRUE(rc == 0 || rc == errbadimage);
    }
}

TEST(Loader, ReferencesBeyondTheCountsAreRefused) {
    struct refcase {
        const char* name;
        bytes ref;
    };
    // Where a table has entries, the index is the first one past them: float variable 0 is ERR, so
    // 1 is already outside, and a.iv(0) below leaves 1 as the first missing integer variable.
    const refcase cases[] = {
        {"integer variable", ref(otintvar, 1)},   {"float variable", ref(otfloatvar, 1)},
        {"string variable", ref(otstringvar, 0)}, {"integer constant", ref(otintconst, 0)},
        {"float constant", ref(otfloatconst, 1)}, {"literal", ref(otliteral, 0)},
        {"temporary", ref(otinttemp, 99)},
    };
    for (const refcase& k : cases) {
        assembler a;
        a.iv(0);
        // The target, integer variable 0, exists, so a refusal can come only from the reference
        // under test.
        a.let(a.E(k.ref), a.E(ref(otintvar, 0)));
        machine m;
        EXPECT_EQ(m.load(a.image()), errbadimage) << k.name;
    }
}

TEST(Loader, BadReferencesReachedAtRunTimeAreErrors) {
    // A jump into the middle of a statement can meet references the image
    // check never saw as such: they are errors, never reads outside a table.
    struct refcase {
        const char* name;
        bytes ref;
        int want;
    };
    // The error depends on the kind of reference. Array number 500 is a bad reference, but 5 is a
    // usable number whose array was never dimensioned, so it fails on the count of its subscripts
    // instead.
    const refcase cases[] = {
        {"integer variable", ref(otintvar, 7), errbadreference},
        {"float variable", ref(otfloatvar, 7), errbadreference},
        {"integer constant", ref(otintconst, 7), errbadreference},
        {"float constant", ref(otfloatconst, 7), errbadreference},
        {"string variable", ref(otstringvar, 7), errsvread},
        {"string temporary", ref(otstringtemp, 300), errtempread},
        {"literal", ref(otliteral, 7), errliteral},
        {"array number", cat({ref(otintarray, 500), {0}}), errbadreference},
        {"undimensioned array", cat({ref(otintarray, 5), {0}}), errsubscriptcount},
        {"float temporary", ref(otfloattemp, 99), errbadreference},
    };
    for (const refcase& k : cases) {
        machine m;
        ASSERT_EQ(m.load(assembler().image()), 0);
        // An empty program is loaded first and its bytecode replaced afterwards, which takes the
        // statement past the image check. The target is ERR, float variable 0, which exists even
        // here, and the trailing zeros replace those the loader had appended.
        m.rt.core.runtime =
            cat({{opassign}, assembler::E(k.ref), assembler::E(ref(otfloatvar, 0)), {0, 0, 0}});
        EXPECT_EQ(m.run(), k.want) << k.name;
    }
    // The same holds for stores.
    machine m;
    ASSERT_EQ(m.load(assembler().image()), 0);
    m.rt.core.runtime =
        cat({{opassign}, assembler::E(ref(otfloatvar, 0)), assembler::E(ref(otintvar, 9)), {0, 0}});
    EXPECT_EQ(m.run(), errbadreference);
}

TEST(Loader, MissingFileIsInitializationError235) {
    fakehost h;
    runstate rt{h};
    EXPECT_EQ(runprogram(rt, "/nonexistent/prog.EXE"), errbadimage);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0], "Initialization Error: Error #235");
    EXPECT_EQ(h.ends, 0); // the program never ran
}

TEST(Loader, RunprogramReportsTheEnd) {
    struct endcase {
        const char* name;
        uint8_t op;
        int code;
    };
    for (endcase k : {endcase{"end", opend, 0}, endcase{"stop", opstop, errstop},
                      endcase{"bad opcode", 1, errbadopcode}}) {
        assembler a;
        a.emit(k.op);
        fakehost h;
        runstate rt{h};
        std::string path = writeexe(std::string("end_") + k.name + ".EXE", a.image());
        if (k.op == 1) {
            // A jump into the text of a DATA statement finds opcode 1 there.
            assembler b;
            b.emit(opgoto, {b.L(1)});
            // The label is set after the GOTO that uses it, because b.image() is what fills in
            // label offsets. One past the start of the DATA statement is its text, whose single
            // byte is 1.
            b.labels[1] = uint16_t(b.data("\x01") + 1);
            path = writeexe("end_bad.EXE", b.image());
        }
        int code = runprogram(rt, path.c_str());
        EXPECT_EQ(code, k.code) << k.name;
        // The host is told of the end once, whether the program ended normally or by an error,
        // unlike a file that could not be loaded.
        EXPECT_EQ(h.ends, 1) << k.name;
        std::remove(path.c_str());
    }
}

// The first program: COMMON I%, X, S$ and array 0 (in that order of kinds).
struct chaincase : machine {
    void loadfirst() {
        assembler a;
        a.iv(2);
        a.fv(2);
        a.sv(2);
        ASSERT_EQ(load(a.image()), 0);
    }
    // The four arguments are the ends of the COMMON ranges, counted from the first variable of a
    // kind: comint = 1 keeps I%(0) alone. The program has one more variable of each kind than the
    // first, so the tables must also grow.
    void loadsecond(uint16_t comint, uint16_t comfloat, uint16_t comarray, uint16_t comstring) {
        assembler b;
        b.iv(3);
        b.fv(3);
        b.sv(3);
        b.img.endcomint = comint;
        b.img.endcomfloat = comfloat;
        b.img.endcomarray = comarray;
        b.img.endcomstring = comstring;
        // The 1 asks for a chained load, which keeps COMMON data. A failed ASSERT here leaves this
        // helper but not the test that called it.
        ASSERT_EQ(load(b.image(), 1), 0);
    }
};

TEST(Chain, CommonVariablesSurviveAndTheRestIsCleared) {
    chaincase m;
    m.loadfirst();
    corestate& c = m.rt.core;
    c.runtimeintvars = {11, 12, 13};
    c.runtimedvars = {1005, 1.5f, 2.5f};
    putstring(m.rt, 0, "kept value");
    putstring(m.rt, 1, "ten chars!");
    putstring(m.rt, 2, "abc");
    c.debuglevel = 5;
    c.runtimegosubp = 3;
    // For floats the count leaves out ERR: 1 keeps slot 1 (1.5) besides slot 0, while for integers
    // and strings 1 keeps slot 0.
    m.loadsecond(1, 1, 0, 1);
    EXPECT_EQ(c.runtimeintvars, (std::vector<int16_t>{11, 0, 0, 0, 0}));
    EXPECT_EQ(c.runtimedvars, (std::vector<float>{1005, 1.5f, 0, 0, 0})); // ERR always kept
    EXPECT_EQ(m.stringvar(0), "kept value");
    EXPECT_EQ(m.stringvar(1), "");
    EXPECT_EQ(m.stringvar(2), "");
    EXPECT_EQ(c.svindexmax, 5u);
    EXPECT_EQ(c.debuglevel, 0);
    EXPECT_EQ(c.runtimegosubp, 0);
    // "kept value" was stored first and fills blocks 0 and 1, so block 2 is the lowest one freed.
    EXPECT_EQ(c.firstemptyblock, 2u); // the freed blocks come first for the next assignment
}

TEST(Chain, NoCommonClearsEverything) {
    chaincase m;
    m.loadfirst();
    corestate& c = m.rt.core;
    c.runtimeintvars = {11, 12, 13};
    putstring(m.rt, 2, "a long string value");
    m.loadsecond(0, 0, 0, 0);
    EXPECT_EQ(c.runtimeintvars, (std::vector<int16_t>{0, 0, 0, 0, 0}));
    // The string heap is made of 8-byte blocks, and a zero first word marks a free one.
    for (size_t k = 0; k < c.svdata.size(); k += 8)
        EXPECT_EQ(getword(&c.svdata[k]), 0) << k / 8;
    EXPECT_EQ(c.firstemptyblock, 0u);
}

TEST(Chain, CommonArraysMoveDownAndOthersBecomeUndefined) {
    // Arrays 0 and 1 are COMMON, array 2 is not; array 2 was made first, so
    // the COMMON arrays are not at the bottom of the heap.
    chaincase m;
    m.loadfirst();
    corestate& c = m.rt.core;
    assembler dims;
    // The operand bytes are type, 0, array number and number of subscripts, followed by one block
    // for each upper bound.
    dims.emit(opdim, {{otstringarray, 0, 2, 1}, dims.E(dims.ic(4))});
    dims.emit(opdim, {{otintarray, 0, 1, 1}, dims.E(dims.ic(9))});
    dims.emit(opdim, {{otfloatarray, 0, 0, 2}, dims.E(dims.ic(2)), dims.E(dims.ic(3))});
    dims.let(dims.E(dims.ic(77)), dims.E(dims.el(otintarray, 1, {dims.ic(9)})));
    dims.let(dims.E(dims.fc(2.5f)), dims.E(dims.el(otfloatarray, 0, {dims.ic(2), dims.ic(3)})));
    dims.let(dims.E(dims.lit("string element")), dims.E(dims.el(otstringarray, 2, {dims.ic(4)})));
    ASSERT_EQ(m.loadandrun(dims), 0);
    // Sizes in bytes: 3 of header per subscript plus the elements, whose bounds count from 0. The
    // string array takes 3 + 5 * 6 = 33, the integer array 3 + 10 * 2 = 23 and the float array 6 +
    // 3 * 4 * 4 = 54.
    uint32_t s2 = 3 + 5 * 6, i1 = 3 + 10 * 2, f0 = 6 + 12 * 4;
    ASSERT_EQ(c.arrayindex[1].apointer, s2);
    // With endcomarray 2, arrays 0 and 1 stay. They keep their order in the heap, not that of
    // their numbers: array 1 moves from 33 to 0, array 0 follows at 23, and free space starts at
    // 77.
    m.loadsecond(0, 0, 2, 0);
    EXPECT_EQ(c.arrayindex[1].apointer, 0u);
    EXPECT_EQ(c.arrayindex[1].aend, i1);
    EXPECT_EQ(c.arrayindex[0].apointer, i1);
    EXPECT_EQ(c.arrayindex[0].aend, i1 + f0);
    EXPECT_EQ(c.freepointer, i1 + f0);
    EXPECT_EQ(c.arrayindex[2].atype, 0);
    for (size_t k = 0; k < c.svdata.size(); k += 8)
        EXPECT_EQ(getword(&c.svdata[k]), 0); // the element's blocks returned
    // The values moved with their arrays; the undefined array refuses use.
    assembler after;
    after.iv(3);
    after.fv(3);
    after.sv(3);
    after.img.endcomarray = 2;
    // The elements read are the last of their arrays, so a move that stopped short would show. The
    // two reads that work come first, because the string array's error ends the run.
    after.let(after.E(after.el(otintarray, 1, {after.ic(9)})), after.E(after.iv(0)));
    after.let(after.E(after.el(otfloatarray, 0, {after.ic(2), after.ic(3)})), after.E(after.fv(1)));
    after.let(after.E(after.el(otstringarray, 2, {after.ic(4)})), after.E(after.sv(0)));
    ASSERT_EQ(m.load(after.image(), 1), 0);
    EXPECT_EQ(m.run(), errsubscriptcount);
    EXPECT_EQ(m.intvar(0), 77);
    EXPECT_EQ(m.floatvar(1), 2.5f);
}

TEST(Chain, ChainStatementLoadsTheNamedProgram) {
    // The second program adds 1 to the COMMON I% and ends.
    assembler second;
    second.img.endcomint = 1;
    second.let(second.E({second.iop(boadd, 0, second.iv(0), second.ic(1))}, second.it(0)),
               second.E(second.iv(0)));
    // The second program must be on disk before the first is assembled, whose CHAIN carries the
    // path as a literal.
    std::string path = writeexe("chain_second.EXE", second.image());
    assembler first;
    first.img.endcomint = 1;
    first.let(first.E(first.ic(41)), first.E(first.iv(0)));
    first.emit(opchain, {first.E(first.lit(path))});
    first.let(first.E(first.ic(0)), first.E(first.iv(0))); // never reached
    machine m;
    ASSERT_EQ(m.loadandrun(first), 0);
    // 41 from the first program plus 1 from the second. Without COMMON the result would be 1, and
    // had the statement behind CHAIN run last, 0.
    EXPECT_EQ(m.intvar(0), 42);
    std::remove(path.c_str());

    assembler missing;
    missing.emit(opchain, {missing.E(missing.lit("/nonexistent/x.EXE"))});
    machine n;
    // A CHAIN that fails to load ends the run with the loader's error and shows the same box as a
    // failed start.
    EXPECT_EQ(n.loadandrun(missing), errbadimage);
    EXPECT_EQ(n.host.boxes.at(0), "Initialization Error: Error #235");
}

} // namespace
} // namespace runtime::testing
