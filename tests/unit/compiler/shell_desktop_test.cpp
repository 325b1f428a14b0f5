// The desktop entry's values: Exec arguments quoted so that no file name can
// add an argument or run a command, and string values escaped.
#include <gtest/gtest.h>

#include "compiler/shell/shell.h"

namespace {

TEST(desktopentry, ExecArgumentsAreQuotedWhereTheFormatReservesACharacter) {
    struct {
        const char* arg;
        const char* written;
    } cases[] = {
        {"/usr/bin/wtwlib11", "/usr/bin/wtwlib11"},
        {"/home/ann/GAME.EXE", "/home/ann/GAME.EXE"},
        {"", "\"\""},
        {"/tmp/my game.EXE", "\"/tmp/my game.EXE\""},
        {"/tmp/a;rm -rf ~.EXE", "\"/tmp/a;rm -rf ~.EXE\""},
        {"/tmp/$(touch x).EXE", "\"/tmp/\\\\$(touch x).EXE\""},
        {"/tmp/`id`.EXE", "\"/tmp/\\\\`id\\\\`.EXE\""},
        {"/tmp/say \"hi\".EXE", "\"/tmp/say \\\\\"hi\\\\\".EXE\""},
        {"/tmp/back\\slash", "\"/tmp/back\\\\\\\\slash\""},
        {"/tmp/it's", "\"/tmp/it's\""},
        {"/tmp/100%", "/tmp/100%%"},
        {"/tmp/%f here", "\"/tmp/%%f here\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compiler::desktopexecarg(c.arg), c.written) << c.arg;
}

TEST(desktopentry, ControlCharactersCannotBeWrittenIntoAnExecLine) {
    // The empty result means refusal. It can't be mistaken for an empty argument, which is written
    // as two quote marks.
    EXPECT_EQ(compiler::desktopexecarg("/tmp/a\nExec=evil"), "");
    EXPECT_EQ(compiler::desktopexecarg("/tmp/tab\there"), "");
}

TEST(desktopentry, StringValuesKeepToOneLine) {
    EXPECT_EQ(compiler::desktopstring("My Game", true), "My Game");
    EXPECT_EQ(compiler::desktopstring("two\nlines", true), "two lines");
    EXPECT_EQ(compiler::desktopstring("a\\b", false), "a\\\\b");
    // The flag chooses how high bytes are read: true turns 0x82 into é, false passes UTF-8 bytes
    // through unchanged.
    EXPECT_EQ(compiler::desktopstring("caf\x82 \xDB", true), "caf\u00e9 \u2588");    // code page 437
    EXPECT_EQ(compiler::desktopstring("/home/caf\u00e9", false), "/home/caf\u00e9"); // a UTF-8 path
}

} // namespace
