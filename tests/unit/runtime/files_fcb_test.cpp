// The file control blocks: ten of them, and an open channel closes itself
// with the end-of-file mark at the end of the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/core/core.h"
#include "runtime/files/files.h"
#include "tests/unit/runtime/asm.h"

namespace runtime::testing {
namespace {

// Binary mode keeps the carriage return and the end mark as they are on disk. A file that cannot
// be opened gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Fcbs, OpenChannelsCloseWithTheirEndMarkAtCleanup) {
    char out[] = "/tmp/fcbtestXXXXXX";
    int fd = mkstemp(out);
    ASSERT_GE(fd, 0);
    // Only the name is needed from mkstemp; the channel opens the file again through its own
    // stream.
    close(fd);
    machine m;
    EXPECT_EQ(m.rt.files.fcbs.size(), size_t(maxfcbs));
    fcblayout& b = m.rt.files.fcbs[3];
    // The channel owns the stream from here on, so the test never closes it itself.
    b.filenumber = channelstream(std::fopen(out, "wb"), streamcloser{true});
    b.opentype = modeoutput;
    b.usernumber = 7;
    std::fputs("text\r\n", b.filenumber.get());
    fcblayout& r = m.rt.files.fcbs[5]; // a RANDOM channel with its buffers
    r.filenumber = channelstream(std::tmpfile(), streamcloser{false});
    r.opentype = moderandom;
    r.usernumber = 2;
    r.fbuffer.assign(128, 0);
    r.myfields.resize(maxfields);
    // Must run before the file is read back: until the stream is closed, the text may still sit in
    // its buffer.
    cleanup(m.rt);
    // Six bytes were written by the test; the seventh, 0x1A, is added on closing.
    EXPECT_EQ(contents(out), "text\r\n\x1a");
    for (const fcblayout& f : m.rt.files.fcbs) {
        EXPECT_EQ(f.usernumber, 0);
        EXPECT_FALSE(f.filenumber);
        EXPECT_TRUE(f.fbuffer.empty());
        EXPECT_TRUE(f.myfields.empty());
    }
    std::remove(out);
}

TEST(Fcbs, TheFirstLoadEmptiesTheTableAndChainKeepsIt) {
    assembler a;
    bytes image = a.image();
    machine m;
    // No stream is attached; the number and the mode alone make the entry look used.
    m.rt.files.fcbs[0].usernumber = 4;
    m.rt.files.fcbs[0].opentype = modeinput;
    ASSERT_EQ(m.load(image), 0);
    EXPECT_EQ(m.rt.files.fcbs[0].usernumber, 0);
    EXPECT_EQ(m.rt.files.fcbs[0].opentype, modenone);
    EXPECT_EQ(m.rt.files.maxfcb, maxfcbs);
    m.rt.files.fcbs[1].usernumber = 9; // open across a CHAIN
    // The second argument, 1, makes this load a CHAIN, so the entry set just before has to survive
    // it.
    ASSERT_EQ(m.load(image, 1), 0);
    EXPECT_EQ(m.rt.files.fcbs[1].usernumber, 9);
}

} // namespace
} // namespace runtime::testing
