// The file system side of the channels: names turned into host paths (also
// inside a root folder, as the fuzz targets run programs), DIR$ patterns
// and the attribute bytes of directory entries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/files/files.h"

namespace runtime {
namespace {

// A refused name is reported without ending the test, since a function that returns a value cannot
// use ASSERT; the caller's comparison still runs.
std::string pathof(const filesstate& f, const std::string& name) {
    std::string path;
    EXPECT_TRUE(hostpath(f, name, path)) << name;
    return path;
}

TEST(FilesPath, BackslashIsAFolderSeparator) {
    filesstate f;
    EXPECT_EQ(pathof(f, "DATA\\NAMES.TXT"), "DATA/NAMES.TXT");
    EXPECT_EQ(pathof(f, "/tmp/x"), "/tmp/x");
    // The length is given because a string made from the literal alone would end at the zero byte
    // and be just "a".
    std::string path;
    EXPECT_FALSE(hostpath(f, std::string("a\0b", 3), path)); // would name another file
}

TEST(FilesPath, ARootFolderHoldsEveryName) {
    filesstate f;
    // Climbing stops at the root. In "a/../../b/./c" the first ".." takes back "a", the second has
    // nothing left to take back, and "b" and "c" then follow the root. A leading slash also starts
    // from the root.
    f.rootfolder = "/work/root";
    struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"x.txt", "/work/root/x.txt"},
        {"/etc/passwd", "/work/root/etc/passwd"},
        {"..\\..\\x", "/work/root/x"},
        {"a/../../b/./c", "/work/root/b/c"},
        {"a//b/", "/work/root/a/b"},
        {"..", "/work/root"},
        {"", "/work/root"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathof(f, c.name), c.path) << c.name;
}

// An ending of ".*" also fits a name without a dot, so "DATA.*" takes "data" but not "database". A
// "?" stands for exactly one character, which is why "bta.txt" fails.
TEST(FilesDir, PatternsMatchWithoutRegardToCase) {
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.TXT", "notes.txt", true},
        {"*.TXT", "notes.txt.bak", false},
        {"*.*", "README", true},
        {"*.*", ".hidden", true},
        {"*", "a.b.c", true},
        {"DATA.*", "data", true},
        {"DATA.*", "database", false},
        {"B?TA.TXT", "beta.txt", true},
        {"B?TA.TXT", "bta.txt", false},
        {"*A*B*", "xxAyyBzz", true},
        {"*A*B*", "xxByyAzz", false},
        {"NAME", "name", true},
        {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dirmatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FilesDir, AttributesMapOntoLinux) {
    const char* t = std::getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/wtwfiles.XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // closing zero.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    std::string dir = buf.data();
    // A failed ASSERT leaves only this lambda, not the test around it.
    auto make = [&](const std::string& name) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    };
    make("plain.txt");
    make("locked.txt");
    make(".hidden");
    make(".locked");
    chmod((dir + "/locked.txt").c_str(), 0444);
    chmod((dir + "/.locked").c_str(), 0444);
    mkdir((dir + "/sub").c_str(), 0755);
    struct {
        const char* name;
        // The values add up: read-only 1 and hidden 2 give 3 for ".locked". 32 appears only when
        // neither applies, so "locked.txt" is 1 and not 33. The folders "." and ".." are 16, not
        // hidden in spite of their leading dot.
        uint8_t attribute;
    } cases[] = {{"plain.txt", 32}, {"locked.txt", 1}, {".hidden", 2}, {".locked", 3},
                 {"sub", 16},       {".", 16},         {"..", 16}};
    for (const auto& c : cases) {
        // Cleared for each case so that a value left from the case before cannot pass.
        uint8_t a = 0;
        EXPECT_TRUE(dirattribute(dir + "/" + c.name, c.name, a)) << c.name;
        EXPECT_EQ(a, c.attribute) << c.name;
    }
    uint8_t a = 0;
    EXPECT_FALSE(dirattribute(dir + "/missing", "missing", a));
    EXPECT_FALSE(dirattribute("/dev/null", "null", a)); // neither a file nor a folder
    (void)!std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
} // namespace runtime
