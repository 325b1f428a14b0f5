// The serial ports without a device: device names, the option text of OPEN
// and SETCOM over the defaults, and the device settings made from them
// (data bits and parity, which a pseudo-terminal does not keep, are seen
// only here).
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fakehost.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {
namespace {

TEST(SerialName, PortDigitAndOptions) {
    struct {
        const char* name;
        bool serial;
        int digit;
        const char* options;
    } cases[] = {
        {"COM1:9600,N,8,1", true, 1, "9600,N,8,1"},
        {"  com2 :", true, 2, ""},
        {"Com7:x", true, 7, "x"},
        {"COM0:", true, 0, ""},
        {"COM1", false, 0, ""},
        {"COM:", false, 0, ""},
        {"COM12:", false, 0, ""},
        {"XCOM1:", false, 0, ""},
    };
    for (const auto& c : cases) {
        int digit = 0;
        std::string_view options;
        EXPECT_EQ(isserialname(c.name, digit, options), c.serial) << c.name;
        if (!c.serial) continue;
        EXPECT_EQ(digit, c.digit) << c.name;
        EXPECT_EQ(options, c.options) << c.name;
    }
}

struct settings {
    uint32_t speed;
    char parity, data;
    int16_t stop;
    char dtr, rts;
};

settings parse(const char* text) {
    fcblayout b;
    comdefaults(b);
    getcomdata(text, b);
    return {b.fspeed, char(b.fparity), char(b.fdata), b.fstop, char(b.fdtr), char(b.frts)};
}

TEST(SerialOptions, FieldsOverTheDefaults) {
    struct {
        const char* text;
        settings want;
    } cases[] = {
        {"", {2400, 'E', '7', '0', '1', '1'}},
        {"9600,N,8,1", {9600, 'N', '8', '0', '1', '1'}},
        {",,,2", {2400, 'E', '7', '1', '1', '1'}},
        {" 1 9 2 0 0 , o", {19200, 'o', '7', '0', '1', '1'}}, // blanks are dropped; o is kept as written
        {",,,1.5", {2400, 'E', '7', 1, '1', '1'}},
        {",,,,D0,R0", {2400, 'E', '7', '0', '0', '0'}},
        {",,,,D1,R1", {2400, 'E', '7', '0', '1', '1'}},
        {",,,,1", {2400, 'E', '7', '0', '0', '1'}}, // a field of 1 alone turns DTR off
        {"300,,,,,,99", {300, 'E', '7', '0', '1', '1'}},
        {"96k", {96, 'E', '7', '0', '1', '1'}},
        {"99999999999", {UINT32_MAX, 'E', '7', '0', '1', '1'}},
    };
    for (const auto& c : cases) {
        settings s = parse(c.text);
        EXPECT_EQ(s.speed, c.want.speed) << c.text;
        EXPECT_EQ(s.parity, c.want.parity) << c.text;
        EXPECT_EQ(s.data, c.want.data) << c.text;
        EXPECT_EQ(s.stop, c.want.stop) << c.text;
        EXPECT_EQ(s.dtr, c.want.dtr) << c.text;
        EXPECT_EQ(s.rts, c.want.rts) << c.text;
    }
}

TEST(SerialTermios, LineSettings) {
    struct {
        const char* text;
        speed_t speed;
        tcflag_t size, parity;
        bool twostop;
    } cases[] = {
        {"", B2400, CS7, PARENB, false},
        {"9600,N,8,1", B9600, CS8, 0, false},
        {"115200,O,5,2", B115200, CS5, PARENB | PARODD, true},
        {"50,S,6,1.5", B50, CS6, PARENB | CMSPAR, true}, // one and a half stop bits are made as two
        {"300,M,7", B300, CS7, PARENB | CMSPAR | PARODD, false},
        {"300,n,7", B300, CS7, PARENB | CMSPAR | PARODD, false}, // lower case is mark parity
    };
    for (const auto& c : cases) {
        fcblayout b;
        comdefaults(b);
        getcomdata(c.text, b);
        termios t{};
        t.c_iflag = ICRNL | IXON | BRKINT;
        t.c_oflag = OPOST | ONLCR;
        t.c_lflag = ICANON | ECHO | ISIG;
        t.c_cflag = CRTSCTS | HUPCL;
        ASSERT_EQ(comtermios(b, t), 0) << c.text;
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.text;
        EXPECT_EQ(cfgetispeed(&t), c.speed) << c.text;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.text;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << c.text;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twostop) << c.text;
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parity != 0) << c.text;
        // Raw, without flow control, the device's other settings kept.
        EXPECT_EQ(t.c_iflag & (ICRNL | IXON | BRKINT), 0u) << c.text;
        EXPECT_EQ(t.c_oflag & OPOST, 0u) << c.text;
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << c.text;
        EXPECT_EQ(t.c_cflag & (CRTSCTS | CLOCAL | CREAD | HUPCL), tcflag_t(CLOCAL | CREAD | HUPCL)) << c.text;
    }
}

TEST(SerialTermios, SettingsTheSystemCannotMake) {
    for (const char* text : {"12345", "0", "96k", "9600,N,9", "9600,N,4", "9600,N,X", "99999999999"}) {
        fcblayout b;
        comdefaults(b);
        getcomdata(text, b);
        termios t{};
        EXPECT_EQ(comtermios(b, t), errserial) << text;
    }
}

// INPUT$ never waits, but it lets the window handle its messages: a
// program polling a quiet line ends when the window is closed.
TEST(SerialInput, AWindowCloseEndsAPollingLoop) {
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    setenv("WTW_COM1", name, 1);
    fakehost h;
    runstate rt{h};
    fcblayout& b = rt.files.fcbs[0];
    ASSERT_EQ(opencom(rt, b, 1, "9600,N,8", 4), 0);
    unsetenv("WTW_COM1");
    ASSERT_EQ(write(master, "abcdef", 6), 6);
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    do
        clock_gettime(CLOCK_MONOTONIC, &now);
    while (comloc(b) < 6 && now.tv_sec - start.tv_sec < 10);
    std::string got;
    cominput(rt, 10, b, got); // more than the buffer holds at once
    EXPECT_EQ(got, "abcdef");

    h.events.push_back(event{evclose});
    int code = -1, calls = 0;
    try {
        for (; calls < 10 * pollinterval; ++calls)
            cominput(rt, 1, b, got);
    } catch (const runend& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_LT(calls, 10 * pollinterval);
    b = fcblayout{};
    close(master);
}

} // namespace
} // namespace runtime
