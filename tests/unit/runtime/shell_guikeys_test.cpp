// What the window makes of key presses, and which host a run gets.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/operands.h"
#include "runtime/core/core.h"
#include "runtime/shell/host.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime {
namespace {

// The events of one press as "kind:code:flags" words.
std::string press(int sym, std::string_view text, bool shift = false, bool ctrl = false, bool alt = false) {
    keypress k;
    k.sym = sym;
    k.text = text;
    k.shift = shift;
    k.ctrl = ctrl;
    k.alt = alt;
    event evs[8];
    int n = translatekey(k, evs, 8);
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? " " : "") + std::to_string(evs[i].kind) + ":" + std::to_string(evs[i].code) + ":" +
               std::to_string(evs[i].flags);
    return out;
}

std::string chr(int c) { return std::to_string(int(evchar)) + ":" + std::to_string(c) + ":0"; }
std::string key(int k, int flags = 0) {
    return std::to_string(int(evkeydown)) + ":" + std::to_string(k) + ":" + std::to_string(flags);
}
std::string cmd(int c) { return std::to_string(int(evsyscommand)) + ":" + std::to_string(c) + ":0"; }

TEST(GuiKeys, CharactersAreTheirCodePage437Codes) {
    EXPECT_EQ(press('a', "a"), chr('a'));
    EXPECT_EQ(press('A', "A", true), chr('A'));
    EXPECT_EQ(press(0xFF0D, "\r"), chr(13));            // Enter
    EXPECT_EQ(press(0xFF8D, "\r"), chr(13));            // keypad Enter
    EXPECT_EQ(press(0xFF08, "\b"), chr(8));             // Backspace
    EXPECT_EQ(press(0xFF1B, "\x1b"), chr(27));          // Escape reaches the program
    EXPECT_EQ(press('a', "\x01", false, true), chr(1)); // Ctrl+A
    EXPECT_EQ(press(0xE9, "\xC3\xA9"), chr(130));       // e acute
    EXPECT_EQ(press(0xA3, "\xC2\xA3"), chr(156));       // pound sign
    EXPECT_EQ(press(0x20AC, "\xE2\x82\xAC"), "");       // the euro sign has no code
    EXPECT_EQ(press(0xFFE1, ""), "");                   // Shift alone types nothing
    EXPECT_EQ(press('x', "x", false, false, true), ""); // Alt+X is a system key
}

TEST(GuiKeys, SpecialKeysCarryShiftAndControl) {
    EXPECT_EQ(press(0xFFBE, ""), key(keyf1));
    EXPECT_EQ(press(0xFFBE, "", true), key(keyf1, keyshift));
    EXPECT_EQ(press(0xFF50, "", false, true), key(keyhome, keyctrl));
    EXPECT_EQ(press(0xFF51, ""), key(keyleft));
    EXPECT_EQ(press(0xFF56, ""), key(keypagedown));
    EXPECT_EQ(press(0xFFFF, "\x7f"), key(keydelete)); // Delete, not character 127
    EXPECT_EQ(press(0xFFC8, ""), "");                 // F11 has no code
    // F10 is a system key whatever else is held, and so is Alt+F10.
    EXPECT_EQ(press(0xFFC7, ""), key(keyf10, keysystem));
    EXPECT_EQ(press(0xFFC7, "", true, true), key(keyf10, keysystem));
    EXPECT_EQ(press(0xFFC7, "", false, false, true), key(keyf10, keysystem));
}

TEST(GuiKeys, ControlWithMinusPlusAndZeroAreTheFontCommands) {
    EXPECT_EQ(press('-', "\x1f", false, true), cmd(cmdsmallerfont));
    EXPECT_EQ(press(0xFFAD, "-", false, true), cmd(cmdsmallerfont)); // keypad
    EXPECT_EQ(press('=', "=", false, true), cmd(cmdlargerfont));
    EXPECT_EQ(press('+', "+", true, true), cmd(cmdlargerfont));
    EXPECT_EQ(press(0xFFAB, "+", false, true), cmd(cmdlargerfont));
    EXPECT_EQ(press('0', "0", false, true), cmd(cmdsavefont));
    EXPECT_EQ(press('-', "-"), chr('-'));              // without Control they type
    EXPECT_EQ(press('-', "-", false, true, true), ""); // Ctrl+Alt is no font command
}

TEST(GuiKeys, PressesReachTheKeyRingThroughTheWindowProcedure) {
    fakehost h;
    runstate rt{h};
    event evs[8];
    keypress k;
    k.sym = 0xFFBE; // Shift+F1
    k.shift = true;
    for (int i = 0, n = translatekey(k, evs, 8); i < n; ++i)
        WNDPROC(rt, evs[i]);
    k = keypress{};
    k.sym = 'a';
    k.text = "a";
    for (int i = 0, n = translatekey(k, evs, 8); i < n; ++i)
        WNDPROC(rt, evs[i]);
    ASSERT_EQ(rt.console.kbcount, 3);
    EXPECT_EQ(rt.console.kbbuf[0], 0);
    EXPECT_EQ(rt.console.kbbuf[1], 84);
    EXPECT_EQ(rt.console.kbbuf[2], 'a');
}

// WTW_DISPLAY decides; unset or empty, a desktop gets the window, else a
// terminal on stdin and stdout the terminal host, and pipes and files the
// headless one.
TEST(hosts, ChoiceFollowsWtwDisplayThenTheDesktopThenTheTerminal) {
    bool gui = std::string_view(hostnames).find("gui") != std::string_view::npos;
    EXPECT_EQ(hostchoice(nullptr, nullptr, nullptr, false), "headless");
    EXPECT_EQ(hostchoice("", "", "", false), "headless");
    EXPECT_EQ(hostchoice(nullptr, ":0", nullptr, false), gui ? "gui" : "headless");
    EXPECT_EQ(hostchoice(nullptr, nullptr, "wayland-0", false), gui ? "gui" : "headless");
    EXPECT_EQ(hostchoice("headless", ":0", nullptr, true), "headless");
    EXPECT_EQ(hostchoice("gui", nullptr, nullptr, false), "gui");
    EXPECT_EQ(hostchoice("tty", ":0", nullptr, false), "tty");
    EXPECT_EQ(hostchoice(nullptr, nullptr, nullptr, true), "tty");
    EXPECT_EQ(hostchoice("", "", "", true), "tty");
    EXPECT_EQ(hostchoice(nullptr, ":0", nullptr, true), gui ? "gui" : "tty");
}

TEST(hosts, WindowWithoutADisplayFallsBackToHeadlessAndSaysSo) {
    const char* old = std::getenv("DISPLAY");
    std::string saved = old ? old : "";
    setenv("DISPLAY", "/nonexistent/wtw-test-display:0", 1);
    ::testing::internal::CaptureStderr();
    std::unique_ptr<host> h = makehost("gui");
    std::string err = ::testing::internal::GetCapturedStderr();
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_NE(h, nullptr);
    // Run from a terminal, the program goes there instead.
    EXPECT_TRUE(err.find("running without a window") != std::string::npos ||
                (onterminal() && err.find("running in the terminal") != std::string::npos))
        << err;
}

} // namespace
} // namespace runtime
