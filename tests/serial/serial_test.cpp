// Serial ports on real devices: each test compiles a small program, points
// WTW_COMn at one end of a pseudo-terminal pair and talks on the other end
// while the program runs headless. The program says where it is by lines
// of its transcript; every wait has a deadline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int deadlinems = 10000;

long long msnow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1'000'000;
}

// One pseudo-terminal pair: the test holds the controlling end, the
// program opens the other by its name.
struct ptypair {
    int master = -1;
    std::string name;
    ptypair() {
        int slave = -1;
        char buf[128];
        if (openpty(&master, &slave, buf, nullptr, nullptr) != 0) return;
        name = buf;
        close(slave);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        fcntl(master, F_SETFD, FD_CLOEXEC); // a program started by the test must not hold it open
    }
    ~ptypair() { hangup(); }
    ptypair(const ptypair&) = delete;
    ptypair& operator=(const ptypair&) = delete;
    void hangup() {
        if (master >= 0) close(master);
        master = -1;
    }
    // The settings of the program's end.
    termios settings() const {
        termios t{};
        EXPECT_EQ(tcgetattr(master, &t), 0);
        return t;
    }
    void send(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Exactly n bytes the program sent, or what came before the deadline.
    std::string receive(size_t n) const {
        std::string got;
        long long end = msnow() + deadlinems;
        while (got.size() < n && msnow() < end) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, int(end - msnow())) <= 0) continue;
            char buf[256];
            ssize_t k = read(master, buf, std::min(sizeof buf, n - got.size()));
            if (k > 0) got.append(buf, size_t(k));
        }
        return got;
    }
    // Bytes the program sent that nobody read yet.
    std::string pending() const {
        std::string got;
        char buf[256];
        ssize_t k;
        while ((k = read(master, buf, sizeof buf)) > 0)
            got.append(buf, size_t(k));
        return got;
    }
};

std::string bindir() { return WTW_BIN; }

// A program compiled from its source and run headless with the given
// environment; stdin stays open, so the run never takes it as a close.
struct session {
    std::string folder;
    pid_t pid = -1;
    int out = -1, in = -1;
    std::string buffered;

    session(const std::string& source, const std::map<std::string, std::string>& env) {
        char tmpl[] = "/tmp/wtwserial.XXXXXX";
        folder = mkdtemp(tmpl);
        std::ofstream(folder + "/prog.bas") << source;
        std::string compile = bindir() + "/wtw -o " + folder + "/prog.EXE " + folder + "/prog.bas > " +
                              folder + "/compile.out 2>&1";
        if (std::system(compile.c_str()) != 0) {
            ADD_FAILURE() << "the program does not compile:\n" << slurp(folder + "/compile.out");
            return;
        }
        int o[2], i[2];
        if (pipe2(o, O_CLOEXEC) != 0 || pipe2(i, O_CLOEXEC) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(i[0], 0);
            dup2(o[1], 1);
            int err = open((folder + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            for (int fd : {o[0], o[1], i[0], i[1], err})
                close(fd);
            setenv("WTW_DISPLAY", "headless", 1);
            for (int n = 1; n <= 4; ++n)
                setenv(("WTW_COM" + std::to_string(n)).c_str(), "/nonexistent/tty", 1); // never a real port
            for (const auto& [k, v] : env)
                setenv(k.c_str(), v.c_str(), 1);
            std::string lib = bindir() + "/wtwlib11", exe = folder + "/prog.EXE";
            execl(lib.c_str(), lib.c_str(), exe.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(o[1]);
        close(i[0]);
        out = o[0];
        in = i[1];
    }
    ~session() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
        if (in >= 0) close(in);
        std::system(("rm -rf " + folder).c_str());
    }
    static std::string slurp(const std::string& path) {
        std::ifstream f(path);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // The next line of the transcript ("<none>" when none came in time).
    std::string line() {
        long long end = msnow() + deadlinems;
        for (;;) {
            size_t nl = buffered.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffered.substr(0, nl);
                buffered.erase(0, nl + 1);
                return l;
            }
            long long left = end - msnow();
            if (out < 0 || left <= 0) return "<none>";
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, int(left)) <= 0) continue;
            char buf[512];
            ssize_t k = read(out, buf, sizeof buf);
            if (k <= 0) return "<none>";
            buffered.append(buf, size_t(k));
        }
    }
    // The exit code once the program has ended; -1 when it did not end in time.
    int exitcode() {
        long long end = msnow() + deadlinems;
        while (pid > 0 && msnow() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            pollfd p{out, POLLIN, 0}; // wakes at the end of the transcript
            poll(&p, 1, 5);
        }
        return -1;
    }
    std::string errors() const { return slurp(folder + "/stderr"); }
};

void expectraw(const termios& t) {
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
}

TEST(Serial, BytesBothWaysAndTheSettingsPutBackAtClose) {
    ptypair com;
    ASSERT_GE(com.master, 0);
    termios before = com.settings();
    session run(R"(OPEN "COM1:9600,N,8,1" AS #1
PRINT "open"
PRINT #1, "hello"; 12
PRINT #1, "x", "y"
10 IF LOC(1) < 3 THEN GOTO 10
PRINT "got "; INPUT$(10, 1)
CLOSE #1
PRINT "closed"
)",
                {{"WTW_COM1", com.name}});
    ASSERT_EQ(run.line(), "open");
    termios t = com.settings();
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD | CMSPAR), 0u);
    expectraw(t);
    // A line end is the single byte 10; numbers and zones as PRINT # writes them.
    EXPECT_EQ(com.receive(26), "hello 12 \nx             y\n");
    com.send("abc");
    EXPECT_EQ(run.line(), "got abc");
    EXPECT_EQ(run.line(), "closed");
    termios after = com.settings();
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
    EXPECT_EQ(com.pending(), "");
}

TEST(Serial, SetcomChangesTheLineInPlace) {
    ptypair com;
    ASSERT_GE(com.master, 0);
    // Each step waits for a byte from the test before it goes on.
    session run(R"(SETERRLEVEL 5
OPEN "COM1:" FOR OUTPUT AS #1
GOSUB 100
SETCOM 1, "19200,O,,2"
GOSUB 100
SETCOM #1, ",S,,1"
GOSUB 100
SETCOM 1, ",n"
GOSUB 100
SETCOM 1, "12345"
PRINT "rate refused: ERR ="; ERR: ERR = 0
GOSUB 100
SETCOM 2, "300"
PRINT "not open: ERR ="; ERR
CLOSE
END
100 PRINT "step"
110 IF LOC(1) = 0 THEN GOTO 110
D$ = INPUT$(1, 1)
RETURN
)",
                {{"WTW_COM1", com.name}});
    struct {
        speed_t speed;
        tcflag_t flags; // of CSTOPB, PARODD, CMSPAR
    } steps[] = {
        {B2400, 0},                // the defaults: 2400 baud, one stop bit
        {B19200, PARODD | CSTOPB}, // odd parity, two stop bits
        {B19200, CMSPAR},          // space parity, one stop bit
        {B19200, CMSPAR | PARODD}, // mark parity
        {B19200, CMSPAR | PARODD}, // a rate the system cannot set changes nothing
    };
    for (const auto& s : steps) {
        if (&s == &steps[4]) {
            ASSERT_EQ(run.line(), "rate refused: ERR = 1021 ");
        }
        ASSERT_EQ(run.line(), "step");
        termios t = com.settings();
        EXPECT_EQ(cfgetospeed(&t), s.speed);
        EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD | CMSPAR), s.flags);
        expectraw(t);
        com.send("n");
    }
    EXPECT_EQ(run.line(), "not open: ERR = 1012 ");
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
}

TEST(Serial, LocCountsWaitingBytesAndInputNeverWaits) {
    ptypair com;
    ASSERT_GE(com.master, 0);
    session run(R"(OPEN "COM1:" AS #1 LEN = 2
PRINT "LOC ="; LOC(1); "INPUT$ = ["; INPUT$(5, 1); "]"
10 IF LOC(1) < 4 THEN GOTO 10
PRINT "LOC ="; LOC(1)
A$ = INPUT$(1, 1)
PRINT "took "; A$; ", LOC ="; LOC(1)
PRINT "INPUT$(10) = "; INPUT$(10, 1); ", LOC ="; LOC(1); "EOF ="; EOF(1); "COMSTATI ="; COMSTATI(1)
SETERRLEVEL 5
WRITE #1, "x"
PRINT "WRITE #: ERR ="; ERR: ERR = 0
INPUT #1, A$
PRINT "INPUT #: ERR ="; ERR
)",
                {{"WTW_COM1", com.name}});
    EXPECT_EQ(run.line(), "LOC = 0 INPUT$ = []");
    com.send("wxyz");
    EXPECT_EQ(run.line(), "LOC = 4 ");
    EXPECT_EQ(run.line(), "took w, LOC = 3 ");
    EXPECT_EQ(run.line(), "INPUT$(10) = xyz, LOC = 0 EOF = 0 COMSTATI = 0 ");
    EXPECT_EQ(run.line(), "WRITE #: ERR = 1011 ");
    EXPECT_EQ(run.line(), "INPUT #: ERR = 1010 ");
    EXPECT_EQ(com.pending(), "");
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
}

TEST(Serial, APollingLoopReceivesBytesThatArriveLater) {
    ptypair com;
    ASSERT_GE(com.master, 0);
    // Collects what arrives up to each point and answers with it; a
    // buffer of one byte (FOR INPUT) is enough for any amount.
    session run(R"(OPEN "COM1:9600,N,8" FOR INPUT AS #1
PRINT "ready"
10 A$ = A$ + INPUT$(LOC(1), 1)
IF RIGHT$(A$, 1) <> "." THEN GOTO 10
PRINT "piece "; A$
PRINT #1, A$
IF A$ = "end." THEN END
A$ = ""
GOTO 10
)",
                {{"WTW_COM1", com.name}});
    ASSERT_EQ(run.line(), "ready");
    for (std::string piece : {"first.", "a longer second piece.", "end."}) {
        com.send(piece.substr(0, 3));
        com.send(piece.substr(3));
        EXPECT_EQ(run.line(), "piece " + piece);
        EXPECT_EQ(com.receive(piece.size() + 1), piece + "\n");
    }
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
}

TEST(Serial, APeerThatClosesEndsTheLine) {
    ptypair com;
    ASSERT_GE(com.master, 0);
    session run(R"(OPEN "COM1:" AS #1
PRINT "ready"
10 IF LOC(1) = 0 THEN GOTO 10
PRINT "got "; INPUT$(5, 1)
20 IF EOF(1) = 0 THEN GOTO 20
PRINT "EOF ="; EOF(1); "LOC ="; LOC(1); "COMSTATI ="; COMSTATI(1)
PRINT #1, "nobody listens"
PRINT "INPUT$ = ["; INPUT$(5, 1); "]"
CLOSE #1
PRINT "closed"
)",
                {{"WTW_COM1", com.name}});
    ASSERT_EQ(run.line(), "ready");
    com.send("hi");
    ASSERT_EQ(run.line(), "got hi");
    com.hangup();
    EXPECT_EQ(run.line(), "EOF =-1 LOC = 0 COMSTATI = 8 ");
    EXPECT_EQ(run.line(), "INPUT$ = []");
    EXPECT_EQ(run.line(), "closed");
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
}

TEST(Serial, ADeviceThatDoesNotExist) {
    const char* program = R"(OPEN "COM1:9600" AS #1
PRINT "not reached"
)";
    session fatal(program, {});
    EXPECT_EQ(fatal.exitcode(), 1021 % 256); // what the system keeps of the exit code
    EXPECT_EQ(fatal.errors(), "Runtime Error:  runtime error 1021 at 19\n"
                              "  The serial port cannot be opened or set up\n"
                              "  at line 1 of prog.bas: OPEN \"COM1:9600\" AS #1\n");

    // Trapped, the channel stays closed. A file that is not a terminal
    // cannot be set up either, and an empty setting is no device at all
    // (not the default one).
    session trapped(R"(SETERRLEVEL 5
OPEN "COM1:9600" AS #1
PRINT "COM1: ERR ="; ERR: ERR = 0
PRINT "LOC(1) ="; LOC(1); "ERR ="; ERR: ERR = 0
OPEN "COM2:" AS #1
PRINT "COM2: ERR ="; ERR: ERR = 0
OPEN "COM3:" AS #1
PRINT "COM3: ERR ="; ERR: ERR = 0
OPEN "prog.bas" FOR INPUT AS #1
PRINT "the number is free: ERR ="; ERR
)",
                    {{"WTW_COM2", "/dev/null"}, {"WTW_COM3", ""}});
    EXPECT_EQ(trapped.line(), "COM1: ERR = 1021 ");
    EXPECT_EQ(trapped.line(), "LOC(1) = 0 ERR = 1012 ");
    EXPECT_EQ(trapped.line(), "COM2: ERR = 1021 ");
    EXPECT_EQ(trapped.line(), "COM3: ERR = 1021 ");
    EXPECT_EQ(trapped.exitcode(), 0) << trapped.errors();
}

TEST(Serial, EachPortOpensItsOwnDevice) {
    ptypair two, three;
    ASSERT_GE(two.master, 0);
    ASSERT_GE(three.master, 0);
    session run(R"(SETERRLEVEL 5
OPEN "COM3:" AS #1
OPEN "COM2:" AS #2
OPEN "com3:" AS #3
PRINT "COM3: a second time: ERR ="; ERR
PRINT #1, "three";
PRINT #2, "two";
10 IF LOC(1) = 0 THEN GOTO 10
PRINT "COM3 got "; INPUT$(9, 1); ", COM2 waiting"; LOC(2)
CLOSE
PRINT "closed"
)",
                {{"WTW_COM2", two.name}, {"WTW_COM3", three.name}});
    EXPECT_EQ(run.line(), "COM3: a second time: ERR = 1021 ");
    EXPECT_EQ(three.receive(5), "three");
    EXPECT_EQ(two.receive(3), "two");
    three.send("3");
    EXPECT_EQ(run.line(), "COM3 got 3, COM2 waiting 0 ");
    EXPECT_EQ(run.line(), "closed");
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
    EXPECT_EQ(two.pending(), "");
    EXPECT_EQ(three.pending(), "");
}

// Output to a line whose other side takes nothing waits a while, then is
// dropped: the program goes on and ends.
TEST(Serial, ALineNobodyReadsDoesNotHangTheProgram) {
    ptypair com;
    ASSERT_GE(com.master, 0);
    session run(R"(OPEN "COM1:" AS #1
FOR I = 1 TO 2000
PRINT #1, "a line of fifty characters, which nobody reads...."
NEXT I
CLOSE #1
PRINT "done"
)",
                {{"WTW_COM1", com.name}});
    EXPECT_EQ(run.line(), "done");
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
    std::string got = com.pending();
    EXPECT_GT(got.size(), 51u);
    EXPECT_LT(got.size(), 2000u * 51);
    EXPECT_EQ(got.substr(0, 51), "a line of fifty characters, which nobody reads....\n");
}

// The terminal program of the guide: a line that comes in is shown and
// echoed, keys typed go out, and "bye" ends it.
TEST(Serial, TheTerminalExampleEchoesALine) {
    ptypair com;
    ASSERT_GE(com.master, 0);
    session run(session::slurp(std::string(WTW_SOURCE) + "/examples/terminal.bas"), {{"WTW_COM1", com.name}});
    ASSERT_EQ(run.line(), "Waiting on COM1:");
    com.send("hel");
    com.send("lo\r\n");
    EXPECT_EQ(run.line(), "received: hello");
    EXPECT_EQ(com.receive(12), "echo: hello\n");
    ASSERT_EQ(write(run.in, "ok", 2), 2); // typed keys
    EXPECT_EQ(com.receive(2), "ok");
    com.send("bye\r");
    EXPECT_EQ(run.line(), "received: bye");
    EXPECT_EQ(run.line(), "Line closed");
    EXPECT_EQ(com.receive(10), "echo: bye\n");
    EXPECT_EQ(run.exitcode(), 0) << run.errors();
}

} // namespace
