// The key ring and its producers, INKEY$, the INPUT line editor and the
// terminal decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/operands.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/host.h"
#include "tests/unit/runtime/fakehost.h"

namespace runtime {
namespace {

// The order of the members matters: rt is built on the host and con refers into rt, so each must
// be declared after the one it needs.
struct keys : ::testing::Test {
    fakehost h;
    runstate rt{h};
    consolestate& con = rt.console;

    // Calls the run-time function directly, without a program. The text is empty when no key
    // waits, one byte for a character, and a zero byte plus a code for a special key.
    std::string inkey() {
        datum out;
        rtfinkey(rt, common::fninkey, out);
        return out.text;
    }
    event special(int key, int flags = 0) {
        event ev;
        ev.kind = evkeydown;
        ev.code = key;
        ev.flags = flags;
        return ev;
    }
    // Queues typed text (and special keys) as host events, then the end of input.
    void type(const std::string& text) {
        // The cast keeps characters above 127 positive: where char is signed, \x82 would otherwise
        // reach the event as -126 and not as 130.
        for (char c : text) {
            event ev;
            ev.kind = evchar;
            ev.code = uint8_t(c);
            h.events.push_back(ev);
        }
    }
    void press(int key) { h.events.push_back(special(key)); }
    // The close event bounds every script of keys: a read that finds no more input then ends by
    // throwing runend.
    void endinput() {
        event ev;
        ev.kind = evclose;
        h.events.push_back(ev);
    }
    // Reads the display of the fixture's own rt only. Rows and columns count from 1, and trailing
    // blanks are cut, so a blank typed at the end of a line doesn't show in the result.
    std::string row(int r) {
        std::string s;
        for (int c = 1; c <= screencols; ++c)
            s.push_back(char(con.backdisplay[size_t(r)][size_t(c)]));
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
};

// A special key takes two bytes, a zero and its code, and must go in whole or not at all. With 18
// bytes held, 18 + 2 exceeds 19 and the key is refused without changing the count.
TEST_F(keys, RingHoldsNineteenBytesAndNeverSplitsATwoByteKey) {
    for (int i = 0; i < 18; ++i)
        EXPECT_TRUE(keychar(rt, 'a'));
    EXPECT_FALSE(keyevent(rt, special(keyf1))); // 18 bytes: no room for two
    EXPECT_TRUE(keychar(rt, 'b'));              // but one more character fits
    EXPECT_EQ(con.kbcount, 19);
    EXPECT_FALSE(keychar(rt, 'c'));
    EXPECT_EQ(con.kbcount, 19);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(inkey(), "a");
    EXPECT_EQ(inkey(), "b");
    EXPECT_EQ(inkey(), "");
    // The ring wraps around its 20 slots.
    for (int round = 0; round < 3; ++round) {
        // Nine keys make 18 bytes and a tenth would make 20, so it is refused. Three rounds pass
        // 54 bytes through the ring, enough to go round it more than twice.
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(keyevent(rt, special(keyleft)));
        EXPECT_FALSE(keyevent(rt, special(keyleft)));
        // The length is given because the text starts with a zero byte. K is character 75, the
        // code of the Left key.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(inkey(), std::string("\0K", 2));
    }
}

TEST_F(keys, InkeyGivesExtendedCodesAfterAZero) {
    EXPECT_EQ(inkey(), "");
    // Ctrl wins over Shift: F1 with both gives 94, the code for Ctrl alone, and not 84. Keys
    // without a code of their own for a modifier keep the plain one, such as Delete with Shift
    // (83) and Up with Ctrl (72).
    struct {
        int key, flags, code;
    } cases[] = {
        {keyleft, 0, 75},          {keyf1, keyshift, 84},     {keyhome, keyctrl, 119},
        {keyf10, 0, 68},           {keyf10, keyctrl, 103},    {keyf1, keyctrl | keyshift, 94},
        {keypageup, keyctrl, 132}, {keydelete, keyshift, 83}, {keyup, keyctrl, 72},
    };
    for (auto& c : cases) {
        EXPECT_TRUE(keyevent(rt, special(c.key, c.flags)));
        EXPECT_EQ(inkey(), std::string(1, '\0') + char(c.code)) << c.key << "/" << c.flags;
    }
    EXPECT_FALSE(keyevent(rt, special(keynone))); // an ordinary key is left to the host
    EXPECT_TRUE(keyevent(rt, special(keyf10, keysystem | keyshift)));
    EXPECT_EQ(inkey(), std::string("\0D", 2)); // F10 as a system key is always 68
    // Of the two system keys tried, only F10 is taken. The refused one must leave nothing in the
    // ring, which the empty read after it confirms.
    EXPECT_FALSE(keyevent(rt, special(keyf1, keysystem)));
    EXPECT_EQ(inkey(), "");
}

TEST_F(keys, ButtonAndMenuCodesBecomeKeys) {
    // Codes above 1000 stand for special keys: 1059 becomes a zero and 59, which is the character
    // ";". A small code such as 65 is queued as a plain character.
    keycommand(rt, 1059);
    EXPECT_EQ(inkey(), std::string("\0;", 2));
    keycommand(rt, 65);
    EXPECT_EQ(inkey(), "A");
    // With this flag the event's code is already the extended code 59 and is not looked up as a
    // key name.
    event ev = special(59, keysynthetic);
    EXPECT_TRUE(keyevent(rt, ev));
    EXPECT_EQ(inkey(), std::string("\0;", 2));
}

TEST_F(keys, HostIsToldTheRoomLeft) {
    struct roomhost : fakehost {
        // The -1 can't be a real amount of room, so it would show if the host had never been
        // called. The room then goes 19 - 1 = 18, 18 - 2 = 16 and, after one byte is read, 17:
        // both adding and taking must report it.
        int room = -1;
        void keyroom(int bytes) override { room = bytes; }
    } rh;
    runstate r2{rh};
    keychar(r2, 'x');
    EXPECT_EQ(rh.room, 18);
    keyextended(r2, 75);
    EXPECT_EQ(rh.room, 16);
    datum out;
    rtfinkey(r2, common::fninkey, out);
    EXPECT_EQ(rh.room, 17);
}

struct editorcase {
    const char* name;
    // The sign separates the two kinds, so characters from the upper half have to be written as
    // positive numbers, like 130.
    std::vector<int> keys; // characters, or -keyname for a special key
    int stype;
    // The field is what the program receives and the screen is what was echoed. They differ where
    // a typed character is shown but not stored: a quote in a string, or the comma that ends a
    // field.
    const char* field;
    const char* screen;
};

TEST_F(keys, LineEditorCases) {
    // Typing overwrites, while Delete and Backspace close the gap. After "abcd" and two Lefts the
    // cursor is on c, so Backspace removes the b and leaves "acd".
    const editorcase cases[] = {
        {"overwrite after Left", {'A', 'B', -keyleft, 'C', 13}, 1, "AC", "AC"},
        {"Delete", {'H', 'e', 'l', 'l', 'o', -keyleft, -keyleft, -keydelete, 13}, 1, "Helo", "Helo"},
        {"Right at the end types a blank", {'a', -keyright, 'b', 13}, 1, "a b", "a b"},
        {"Right inside moves on", {'a', 'b', -keyleft, -keyleft, -keyright, 'X', 13}, 1, "aX", "aX"},
        {"Left at the start", {-keyleft, 'x', 13}, 1, "x", "x"},
        {"double quote for a string", {'a', '"', 'b', 13}, 1, "ab", "a\"b"},
        {"double quote for a number", {'1', '"', '2', 13}, 0, "1\"2", "1\"2"},
        {"comma ends the field", {'1', ',', '2', 13}, 0, "1", "1,"},
        {"Backspace at the end", {'a', 'b', 'c', 8, 13}, 1, "ab", "ab"},
        {"Backspace inside", {'a', 'b', 'c', 'd', -keyleft, -keyleft, 8, 13}, 1, "acd", "acd"},
        {"Backspace at the start", {8, 'z', 13}, 1, "z", "z"},
        {"other special keys are dropped", {'a', -keyup, -keyf1, 'b', 13}, 1, "ab", "ab"},
        {"upper half", {'a', 130, 13}, 1, "a\x82", "a\x82"},
    };
    for (const editorcase& c : cases) {
        // Every case gets a new run time, so its text starts in row 1 of an empty screen. The host
        // is shared, so events that an earlier case left unread must be cleared before new ones
        // are queued.
        runstate r{h};
        h.events.clear();
        for (int k : c.keys) {
            if (k < 0)
                press(-k);
            else
                type(std::string(1, char(k)));
        }
        endinput();
        std::string field = rtinputstring(r, c.stype);
        EXPECT_EQ(field, c.field) << c.name;
        std::string shown;
        // The row helper reads the fixture's rt, but this case ran in r, so its first row is
        // collected here in the same way.
        for (int col = 1; col <= screencols; ++col)
            shown.push_back(char(r.console.backdisplay[1][size_t(col)]));
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        EXPECT_EQ(shown, c.screen) << c.name;
    }
}

TEST_F(keys, FieldEndsAfter256Characters) {
    // The 300 characters split into 256 and 44. The first field ends by its length alone, without
    // Enter, and the carriage return ends the second, so the third read finds only the close
    // event.
    type(std::string(300, 'k') + "\r");
    endinput();
    std::string field = rtinputstring(rt, 1);
    EXPECT_EQ(field, std::string(256, 'k'));
    EXPECT_EQ(rtinputstring(rt, 1), std::string(44, 'k')); // the rest starts the next field
    EXPECT_THROW(
        {
            try {
                // EXPECT_THROW checks only the type of the exception. The inner handler looks at
                // its code and throws it on, so that the outer check still sees it.
                rtinputstring(rt, 1);
            } catch (const runend& e) {
                EXPECT_EQ(e.code, 0); // end of input ends the run like closing the window
                throw;
            }
        },
        runend);
}

TEST_F(keys, EnterIsNotEchoedAndControlCharactersAre) {
    // The text is joined from pieces because a hex escape takes in every hex digit that follows:
    // "\x0cb" would be the single character 0xCB. The expected literal below is split for the same
    // reason.
    type(std::string("a\x07") + "\x0c" + "b\r");
    endinput();
    EXPECT_EQ(rtinputstring(rt, 1), "a\x07\x0c"
                                    "b");
    EXPECT_EQ(h.beeps, 1);
    EXPECT_EQ(h.transcript, "ab"); // the form feed cleared the screen in between
    // The form feed also put the cursor back at the top left, so the b stands alone in row 1,
    // although the field still holds every character typed before it.
    EXPECT_EQ(row(1), "b");
}

TEST(ScanNumber, LeadingNumberOrZero) {
    // The syntax is narrower than strtod's, which would read "0x10" as 16 and "inf" as infinity;
    // both give 0 here. An exponent without digits is ignored, so "1e" is 1.
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {" 3.5", 3.5},  {"1e3", 1000},   {"abc", 0},  {"", 0},
        {"-.5", -0.5}, {"1e", 1},      {"2E-2x", 0.02}, {"0x10", 0}, {"+7", 7},
        {".", 0},      {"\t 42 ", 42}, {"1.5e+", 1.5},  {"inf", 0},  {"- 3", 0},
    };
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(scannumber(c.text), c.value) << c.text;
}

// Whole numbers are read without strtod: the result must be strtod's bit
// for bit, the sign of a minus zero included, up to the longest digit runs
// read that way and past them.
TEST(ScanNumber, WholeNumbersGiveStrtodsResult) {
    const std::vector<std::string> texts = {
        "0",    "-0",   "+0",  "-000",   "7 ",       "-12,3",           "00012",           "12e",
        "12E+", "12e2", "12.", "-65535", "16777217", "999999999999999", "-999999999999999"};
    // A double holds every whole number up to 2^53 = 9007199254740992, so 15 digits always fit
    // exactly. The second text here is 2^53 + 1, which has no exact double and must be rounded as
    // strtod does it.
    const std::vector<std::string> longer = {"1234567890123456", "9007199254740993",
                                             "123456789012345678901234567890"};
    for (const auto* list : {&texts, &longer})
        for (const std::string& t : *list) {
            double want = std::strtod(t.c_str(), nullptr), got = scannumber(t);
            EXPECT_EQ(got, want) << t;
            // Minus zero compares equal to zero, so the check above can't tell "-0" from "0"; only
            // the sign bit can.
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << t;
        }
}

std::vector<decodedkey> decode(const std::string& bytes, bool flush = true) {
    // One decoder has to see all the bytes, since it keeps an unfinished sequence between calls. A
    // single byte may release several keys, or none, so the count returned tells how much of the
    // buffer is valid.
    keydecoder d;
    std::vector<decodedkey> keys;
    decodedkey out[maxdecoded];
    for (char b : bytes) {
        int n = decodebyte(d, uint8_t(b), out);
        keys.insert(keys.end(), out, out + n);
    }
    // Flushing stands for the end of the input: a lone Escape is held back as a possible start of
    // a sequence and comes out as key 27 only here.
    if (flush) {
        int n = decodeflush(d, out);
        keys.insert(keys.end(), out, out + n);
    }
    return keys;
}

// Special keys are written with the code that INKEY$ would give, after modifiers, so Ctrl and F1
// show as k94. Kinds not tested by name end in the last branch and print as mouse moves.
std::string show(const std::vector<decodedkey>& keys) {
    std::string s;
    for (auto& k : keys) {
        if (!s.empty()) s += " ";
        if (k.kind == evchar)
            s += std::to_string(k.code);
        else if (k.kind == evkeydown)
            s += "k" + std::to_string(extendedcode(k.code, k.flags));
        else if (k.kind == evcommand)
            s += "menu" + std::to_string(k.code);
        else if (k.kind == evsyscommand)
            s += "font" + std::to_string(k.code);
        else
            s += std::string(k.kind == evmousedown ? "down"
                             : k.kind == evmouseup ? "up"
                                                   : "move") +
                 std::to_string(k.code) + "@" + std::to_string(k.col) + "," + std::to_string(k.row);
    }
    return s;
}

TEST(KeyDecoder, LinesAndEscapeSequences) {
    // A carriage return followed by a line feed is one Enter, but two of the same kind are two. A
    // sequence that isn't known is not lost: its bytes come out as characters, so Escape [ Z gives
    // 27 91 90. In the parameter after the semicolon, 2 means Shift and 5 means Ctrl.
    struct {
        std::string bytes;
        const char* keys;
    } cases[] = {
        {"ab\r\nc\nd\re", "97 98 13 99 13 100 13 101"},
        {"\n\n\r\r", "13 13 13 13"},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", "k72 k80 k77 k75"},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~", "k71 k79 k71 k79"},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "k82 k83 k73 k81"},
        {"\x1bOP\x1bOS\x1b[15~\x1b[21~", "k59 k62 k63 k68"},
        {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~", "k64 k65 k66 k67"},
        {"\x1b[1;2P\x1b[1;5P\x1b[15;2~\x1b[21;5~", "k84 k94 k88 k103"},
        {"\x1b[1;5H\x1b[1;5D\x1b[1;2D\x1b[6;5~", "k119 k115 k75 k118"},
        {"\x1bx", "27 120"},
        {"\x1b\x1b[B", "27 k80"},
        {"\x1b[Z", "27 91 90"},
        {"\x1b[12;\n", "27 91 49 50 59 13"},
        {"\x1b", "27"},
        {"\x1b[", "27 91"},
        {"\x1b[2222212221222~", "27 91 50 50 50 50 50 49 50 50 50 49 50 50 50 126"}, // no overflow
    };
    for (auto& c : cases)
        EXPECT_EQ(show(decode(c.bytes)), c.keys) << c.keys;
    EXPECT_EQ(show(decode("\x1b[", false)), ""); // still waiting for the rest
}

// The SGR mouse reports and the command strings of the window's menu and
// font commands.
TEST(KeyDecoder, MouseReportsAndCommands) {
    // In the first number of a report, 32 marks a move and the low two bits name the button: 34 is
    // 32 + 2, a move with button 2 held, and 35 is 32 + 3, a move with none. Buttons 0, 1 and 2
    // come out as 1, 4 and 2. A letter after a dropped command shows that normal decoding has
    // resumed.
    struct {
        std::string bytes;
        const char* keys;
    } cases[] = {
        {"\x1b[<0;10;3M\x1b[<0;10;3m", "down1@10,3 up1@10,3"},
        {"\x1b[<1;1;1M\x1b[<2;80;25M\x1b[<2;80;25m", "down4@1,1 down2@80,25 up2@80,25"},
        {"\x1b[<32;5;6M\x1b[<35;7;8M\x1b[<34;120;99M", "move1@5,6 move0@7,8 move2@120,99"},
        {"\x1b[<16;2;2M\x1b[<4;3;3m", "down1@2,2 up1@3,3"},                 // Control and Shift held
        {"\x1b[<64;2;2M\x1b[<3;2;2M\x1b[<0;0;2M\x1b[<0;2M\x1b[<0;;2M", ""}, // wheel, no button, bad cells
        {"\x1b[<0;12345678901;2M\x1b[<0;5;3M", "down1@5,3"},                // a number too long: dropped
        {"\x1b_menu 13\x1b\\\x1b_menu 1059\x1b\\\x1b_menu -5\x1b\\", "menu13 menu1059 menu-5"},
        {"\x1b_font smaller\x1b\\\x1b_font larger\x1b\\\x1b_font default\x1b\\",
         "font8000 font8001 font8002"},
        {"\x1b_menu\x1b\\\x1b_menu x\x1b\\\x1b_menu 99999\x1b\\\x1b_font huge\x1b\\a", "97"},
        {"\x1b_menu " + std::string(40, '1') + "\x1b\\b", "98"}, // too long: dropped
        {"\x1b_menu 1\x1b[A", "k72"},                            // cut off by another sequence
        {"\x1b_menu 1", ""},                                     // not ended when the input ends
    };
    for (auto& c : cases)
        EXPECT_EQ(show(decode(c.bytes)), c.keys) << c.keys;
}

} // namespace
} // namespace runtime
