// Faults the fuzz targets found in the run time, each with the smallest
// program that showed it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/console/console.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

using namespace common;

TEST(FuzzRegress, ScrollingLoopStillSeesTheClose) {
    // 10 PRINT "X": GOTO 10 scrolls on every line; the scroll must not keep
    // the host from being polled, or a close request is never seen.
    assembler a;
    a.mark(1);
    a.emit(opprint, {a.E(a.lit("X"))});
    a.emit(opgoto, {a.L(1)});
    machine m;
    ASSERT_EQ(m.load(a.image()), 0);
    screenstart(m.rt);
    m.host.events.push_back(event{evclose});
    EXPECT_EQ(m.run(), 0);
    EXPECT_GT(m.host.polls, 0);
}

TEST(FuzzRegress, PathsLongerThan95CharactersLoad) {
    // The path of a program (first load or CHAIN) has no 95-character limit.
    char base[] = "/tmp/wtwlongpathXXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    std::string dir = base;
    std::vector<std::string> made;
    while (dir.size() < 150) {
        dir += "/a_folder_with_a_long_name";
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        made.push_back(dir);
    }
    std::string path = dir + "/program_with_a_long_name.EXE";
    assembler a;
    a.let(a.E(a.ic(7)), a.E(a.iv(0)));
    bytes file(stubsize, 0);
    bytes image = a.image();
    file.insert(file.end(), image.begin(), image.end());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);

    machine m;
    EXPECT_EQ(readrt(m.rt, path.c_str(), 0), 0);
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(m.intvar(0), 7);
    EXPECT_EQ(readrt(m.rt, (path + "x").c_str(), 1), errbadimage);

    std::remove(path.c_str());
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        rmdir(it->c_str());
    rmdir(base);
}

} // namespace
} // namespace runtime::testing
