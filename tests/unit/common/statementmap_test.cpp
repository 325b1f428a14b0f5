// The statement map: lines that left no bytecode give way to the next, the
// text form reads back, and a lookup finds the line of a statement's offset.
#include <gtest/gtest.h>

#include "common/statementmap.h"

using namespace common;

namespace {

TEST(StatementMap, EntriesAndLookup) {
    statementmap m;
    addmapentry(m, 0, "p.bas", 1, "' a comment");
    addmapentry(m, 0, "p.bas", 2, "DIM A(5)"); // line 1 left no bytecode
    addmapentry(m, 10, "p.bas", 3, "IF X THEN A(7) = 1");
    addmapentry(m, 20, "p.bas", 3, "IF X THEN A(7) = 1"); // the same line goes on
    addmapentry(m, 35, "inc.bas", 1, "READ Z");
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_EQ(m.files, (std::vector<std::string>{"p.bas", "inc.bas"}));
    EXPECT_EQ(findmapentry(m, 0)->line, 2);
    EXPECT_EQ(findmapentry(m, 34)->line, 3);
    EXPECT_EQ(findmapentry(m, 35)->file, 1);
    EXPECT_EQ(findmapentry(m, 9999)->text, "READ Z");

    m.codesize = 40;
    statementmap back;
    ASSERT_TRUE(readmap(writemap(m), back));
    EXPECT_EQ(back.codesize, 40u);
    EXPECT_EQ(back.files, m.files);
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(back.entries[1].text, "IF X THEN A(7) = 1");
    EXPECT_EQ(back.entries[2].offset, 35u);
}

TEST(StatementMap, OtherTextIsNoMap) {
    statementmap m;
    for (const char* text : {"", "PRINT 1\n", "wtw statement map 1\nat 0 0 1 X\n",      // no file 0
                             "wtw statement map 1\nfile 0 p\nat 9 0 1 X\nat 3 0 2 Y\n", // offsets fall
                             "wtw statement map 1\ncode x\n"})
        EXPECT_FALSE(readmap(text, m)) << text;
    EXPECT_EQ(mappath("dir.x/PROG.EXE"), "dir.x/PROG.map");
    EXPECT_EQ(mappath("dir.x/prog"), "dir.x/prog.map");
}

} // namespace
