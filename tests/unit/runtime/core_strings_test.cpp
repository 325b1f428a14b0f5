// The string store: descriptors, heap blocks and their chains, block reuse,
// heap growth and its limit, and the reading cut.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using common::getword;

// A loaded program with `vars` string variables and the empty heaps.
struct store : machine {
    // Registers variables 0 to vars - 1 in the image, so the descriptor table is sized when it
    // loads. A failed load is only recorded by EXPECT_EQ and the test goes on.
    explicit store(uint16_t vars = 4) {
        assembler a;
        for (uint16_t i = 0; i < vars; ++i)
            a.sv(i);
        EXPECT_EQ(load(a.image()), 0);
    }
    // Bytes 1 and 2 of a descriptor hold the length. A short text follows from byte 3, while a
    // long one has its first block number at byte 4. The pointer goes straight into the table, so
    // it holds only while the table is not resized.
    const uint8_t* desc(uint16_t n) { return &rt.core.svindex[descriptorsize * n]; }
    // A block is 8 bytes: a two-byte link, then six characters. The link is 0 for a free block,
    // lastblock at the end of a chain, and otherwise the number of the next block.
    uint16_t link(uint32_t block) { return getword(&rt.core.svdata[8 * block]); }
    int usedblocks() {
        int n = 0;
        // Block 0 can be counted by its link like the others: block numbers rise along a chain, so
        // no link ever has to name block 0 and 0 can mean free.
        for (size_t k = 0; k < rt.core.svdata.size() / 8; ++k)
            n += link(uint32_t(k)) != 0;
        return n;
    }
};

TEST(StringStore, ShortStringsStayInTheDescriptor) {
    store s;
    putstring(s.rt, 0, "abc");
    EXPECT_EQ(s.usedblocks(), 0);
    EXPECT_EQ(getword(s.desc(0) + 1), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.desc(0) + 3), 3), "abc");
    EXPECT_EQ(s.stringvar(0), "abc");
}

TEST(StringStore, LongStringsTakeChainsOfSixCharacters) {
    struct blockcase {
        size_t length;
        int blocks;
    };
    // The count is the length divided by 6, rounded up: 2048 fills 341 blocks with 2046 characters
    // and puts the last 2 in block 342. Length 4 is the shortest that leaves the descriptor.
    for (blockcase k : {blockcase{4, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}, {2048, 342}}) {
        store s;
        std::string text;
        for (size_t i = 0; i < k.length; ++i)
            text.push_back(char('a' + i % 26));
        putstring(s.rt, 1, text);
        EXPECT_EQ(s.usedblocks(), k.blocks) << k.length;
        EXPECT_EQ(s.stringvar(1), text) << k.length;
        uint16_t first = getword(s.desc(1) + 4);
        uint32_t b = first;
        for (int i = 1; i < k.blocks; ++i) {
            uint16_t next = s.link(b);
            EXPECT_GT(next, b); // rising block numbers
            b = next;
        }
        EXPECT_EQ(s.link(b), lastblock);
        // The heap was empty, so the chain is one unbroken run and the hint points just past it.
        EXPECT_EQ(s.rt.core.firstemptyblock, b + 1);
    }
}

TEST(StringStore, ReassigningReleasesBlocksForReuse) {
    store s;
    putstring(s.rt, 0, std::string(20, 'x')); // blocks 0-3
    putstring(s.rt, 1, std::string(8, 'y'));  // blocks 4-5
    putstring(s.rt, 0, "hi");
    EXPECT_EQ(s.usedblocks(), 2);
    // Releasing a chain moves the hint back to its lowest block, or the gap would not be found
    // again.
    EXPECT_EQ(s.rt.core.firstemptyblock, 0u);
    putstring(s.rt, 2, std::string(30, 'z')); // reuses 0-3, skips 4-5, then 6
    uint16_t first = getword(s.desc(2) + 4);
    EXPECT_EQ(first, 0);
    // 30 characters need five blocks, so the fourth, block 3, must link over the other string to
    // block 6.
    EXPECT_EQ(s.link(3), 6);
    EXPECT_EQ(s.stringvar(1), std::string(8, 'y'));
    EXPECT_EQ(s.stringvar(2), std::string(30, 'z'));
    putstring(s.rt, 2, "");
    putstring(s.rt, 1, "");
    EXPECT_EQ(s.usedblocks(), 0);
    EXPECT_EQ(s.stringvar(1), "");
}

TEST(StringStore, ReadsAreCutTo2048) {
    store s;
    putstring(s.rt, 0, std::string(3000, 'q'));
    // The full length is stored; only reading cuts it.
    EXPECT_EQ(getword(s.desc(0) + 1), 3000);
    EXPECT_EQ(s.stringvar(0).size(), maxstringlen);
}

TEST(StringStore, ReadingAPartGivesThatPartOfTheWholeString) {
    // Short and long forms, temporaries, block edges and the 2,048 cut.
    store s;
    for (size_t length : {0, 1, 3, 4, 6, 7, 12, 13, 19, 2047, 2048, 2049, 2060}) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text.push_back(char('a' + i % 23));
        putstring(s.rt, 1, text);
        // A first argument of 0 sets the temporary afresh, and 1 appends to it.
        stringtosv(s.rt, 0, 3, text);
        for (bool temporary : {false, true}) {
            const uint8_t* d = temporary ? &s.rt.core.ssvindex[descriptorsize * 3] : s.desc(1);
            std::string whole, part;
            readdescriptor(s.rt, d, temporary, whole);
            // Each point serves as a start and as a count. 2046 is a block edge, 341 times 6, just
            // before the cut.
            std::vector<size_t> points = {0, 1, 2, 3, 5, 6, 7, 11, 12, 13, length, length + 1};
            if (length > 2000) points.insert(points.end(), {2041, 2042, 2046, 2047, 2048, 2050});
            for (size_t from : points)
                for (size_t count : points) {
                    readpart(s.rt, d, temporary, from, count, part);
                    // substr throws when the start lies beyond the end, so that case is handled
                    // first: with length 2060 the whole is 2048 characters, and a start of 2050
                    // must give an empty part.
                    EXPECT_EQ(part, from >= whole.size() ? "" : whole.substr(from, count))
                        << length << " " << temporary << " " << from << " " << count;
                }
        }
    }
}

TEST(StringStore, StringsMayHoldAnyByte) {
    store s;
    // The explicit length keeps the text whole; without it the constructor would stop at the zero
    // byte.
    std::string text("a\0b\xFF\x01zz", 7);
    putstring(s.rt, 0, text);
    EXPECT_EQ(s.stringvar(0), text);
}

TEST(StringStore, TemporariesAlwaysUseBlocksAndAppend) {
    store s;
    stringtosv(s.rt, 0, 5, "ab");
    EXPECT_EQ(s.usedblocks(), 1);
    // The block already holds 2 characters, so "cdef" fills it and "g" goes to the next.
    stringtosv(s.rt, 1, 5, "cdefg"); // fills the first block, then a second
    EXPECT_EQ(s.usedblocks(), 2);
    datum d;
    getdata(s.rt, {common::otstringtemp, 5}, d);
    EXPECT_EQ(d.text, "abcdefg");
    stringtosv(s.rt, 0, 5, "xyz"); // set again: the old chain is released
    EXPECT_EQ(s.usedblocks(), 1);
    getdata(s.rt, {common::otstringtemp, 5}, d);
    EXPECT_EQ(d.text, "xyz");
    EXPECT_EQ(s.rt.core.firstemptyblock, 0u); // temporaries leave the hint alone
}

TEST(StringStore, HeapGrowsInStepsAndStopsAtItsLimit) {
    store s(100);
    EXPECT_EQ(s.rt.core.svdatamax, 1000u);
    putstring(s.rt, 0, std::string(2000, 'g')); // 334 blocks, beyond 1000 bytes
    EXPECT_GE(s.rt.core.svdatamax, 6000u);
    // svdatamax counts units of two bytes: 1000 is room for 250 blocks, too few for 334, and 6000
    // is room for 1500.
    EXPECT_EQ(s.rt.core.svdata.size(), 2 * size_t(s.rt.core.svdatamax));
    EXPECT_EQ(s.stringvar(0), std::string(2000, 'g'));
    int code = 0;
    try {
        for (uint16_t i = 1; i < 100; ++i)
            putstring(s.rt, i, std::string(2000, char('a' + i % 26)));
    } catch (const runend& e) {
        code = e.code;
    }
    EXPECT_EQ(code, errstringheap);
    // The limit is a threshold that the size has passed by the time the error is raised, not the
    // largest size reached.
    EXPECT_GT(s.rt.core.svdatamax, heaplimit);
    EXPECT_EQ(s.stringvar(0), std::string(2000, 'g')); // earlier strings intact
}

TEST(StringStore, NumberGuards) {
    store s(2);
    struct guardcase {
        const char* name;
        int want;
        // A plain function pointer is enough because the lambdas capture nothing; they get the run
        // state as an argument.
        void (*action)(runstate&);
    };
    const guardcase cases[] = {
        {"assign beyond the table", errsvassign, [](runstate& rt) { putstring(rt, 3, "x"); }},
        {"read a variable beyond", errsvread,
         [](runstate& rt) {
             datum d;
             getdata(rt, {common::otstringvar, 3}, d);
         }},
        {"read a temporary beyond", errtempread,
         [](runstate& rt) {
             datum d;
             getdata(rt, {common::otstringtemp, 200}, d);
         }},
        {"build a temporary beyond", errtempbuild, [](runstate& rt) { stringtosv(rt, 0, 200, "x"); }},
        {"literal beyond", errliteral,
         [](runstate& rt) {
             datum d;
             getdata(rt, {common::otliteral, 0}, d);
         }},
    };
    for (const guardcase& k : cases) {
        // Reset for each case, so that an action that raises nothing fails instead of passing on
        // the code of the case before.
        int code = 0;
        try {
            k.action(s.rt);
        } catch (const runend& e) {
            code = e.code;
        }
        EXPECT_EQ(code, k.want) << k.name;
    }
}

TEST(StringStore, LsetPadsToTheOldLength) {
    store s;
    putstring(s.rt, 0, "abcdef");
    // Two characters go into a string of six, so four spaces are added.
    putsbuffer(s.rt, common::otstringvar, 0, 0, "xy");
    EXPECT_EQ(s.stringvar(0), "xy    ");
    // The old length is only a minimum here: 12 characters over 6 are stored whole.
    putsbuffer(s.rt, common::otstringvar, 0, 0, "longer value");
    EXPECT_EQ(s.stringvar(0), "longer value");
}

} // namespace
} // namespace runtime::testing
