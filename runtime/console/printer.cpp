// The printer device LPRINT writes to: a file (WTW_PRINTER=FILE, appended
// to) or a command (WTW_PRINTER=|COMMAND), such as a print spooler, that
// reads the bytes on its standard input. The command starts at the first
// byte and its input is closed at the end of the run, so a spooler gets one
// job per run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/console/console.h"
#include "runtime/core/core.h"

extern char** environ;

namespace runtime {

namespace {

// Runs f with SIGPIPE held back: when the printer command has ended before
// reading everything, the write fails (and the bytes are dropped) instead of
// the signal ending the whole run. A SIGPIPE the write raised is taken off
// before the mask is put back.
template <class F> void withoutsigpipe(F f) {
    sigset_t pipeset, old;
    sigemptyset(&pipeset);
    sigaddset(&pipeset, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeset, &old);
    f();
    if (!sigismember(&old, SIGPIPE)) {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            timespec zero{};
            sigtimedwait(&pipeset, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
}

// Starts /bin/sh -c command with its standard input on a pipe whose write
// end is returned as a file; its standard output goes to our standard
// error, so nothing it says enters the screen transcript. Null (after a
// message on stderr) when it cannot start.
std::FILE* startprinter(const char* command, int& pid) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "wtwlib11: cannot start the printer command: %s\n", std::strerror(errno));
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The program's own files stay its own.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, pipeset;
    sigemptyset(&none);
    sigemptyset(&pipeset);
    sigaddset(&pipeset, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &pipeset);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char sh[] = "/bin/sh", dashc[] = "-c";
    char* argv[] = {sh, dashc, const_cast<char*>(command), nullptr};
    pid_t child = 0;
    int err = posix_spawn(&child, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (err != 0) {
        close(fds[1]);
        std::fprintf(stderr, "wtwlib11: cannot start the printer command: %s\n", std::strerror(err));
        return nullptr;
    }
    std::FILE* f = fdopen(fds[1], "wb");
    if (!f) {
        close(fds[1]);
        waitpid(child, nullptr, 0);
        return nullptr;
    }
    pid = int(child);
    return f;
}

// Opens the printer file for appending, created when it is not there. A
// FIFO is opened without waiting: one that nobody reads fails at once
// (ENXIO) instead of holding the run at its first LPRINT.
std::FILE* openprinterfile(const char* path, bool& fifo) {
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    fifo = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
    std::FILE* f = nullptr;
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) f = fdopen(fd, "ab");
    if (!f) {
        int e = errno;
        close(fd);
        errno = e;
    }
    return f;
}

// Says once that the printer file cannot be written, and drops what the
// program prints from then on.
void printerfailure(consolestate& con, const char* path, int err) {
    con.printer.reset();
    if (con.printerfailed) return;
    con.printerfailed = true;
    const char* why = err == ENXIO ? "it is a FIFO that nobody reads" : std::strerror(err);
    std::fprintf(stderr, "wtwlib11: cannot write the printer file %s: %s; LPRINT output is dropped\n", path,
                 why);
    std::fflush(stderr);
}

} // namespace

void printercloser::operator()(std::FILE* f) const {
    if (!f) return;
    if (pid <= 0) {
        std::fclose(f);
        return;
    }
    withoutsigpipe([f] { std::fclose(f); });
    // The command has its whole input now; the run ends once it has taken it.
    int status = 0;
    while (waitpid(pid_t(pid), &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "wtwlib11: the printer command ended with exit code %d\n", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        std::fprintf(stderr, "wtwlib11: the printer command ended by signal %d\n", WTERMSIG(status));
}

void pprint(consolerun& rt, uint8_t c) {
    consolestate& con = rt.console;
    con.pcurrentcol++;
    if (!con.printeropened) {
        con.printeropened = true;
        const char* setting = std::getenv("WTW_PRINTER");
        if (setting && setting[0] == '|') {
            int pid = 0;
            std::FILE* f = startprinter(setting + 1, pid);
            con.printer = std::unique_ptr<std::FILE, printercloser>(f, printercloser{pid});
        } else if (setting && *setting) {
            bool fifo = false;
            std::FILE* f = openprinterfile(setting, fifo);
            if (!f) printerfailure(con, setting, errno);
            con.printer = std::unique_ptr<std::FILE, printercloser>(f, printercloser{0, fifo});
        }
    }
    std::FILE* f = con.printer.get();
    if (!f) return;
    // A finished line is on paper (or with the command) at once. A command
    // that stops reading loses the rest quietly (it says why itself); a
    // file that stops taking bytes is reported.
    const printercloser& how = con.printer.get_deleter();
    bool ok = true;
    auto put = [f, c, &ok] { ok = std::fputc(c, f) != EOF && (c != 10 || std::fflush(f) == 0); };
    if (how.pid > 0 || how.fifo)
        withoutsigpipe(put);
    else
        put();
    if (!ok && how.pid <= 0) printerfailure(con, std::getenv("WTW_PRINTER"), errno);
}

bool printerwritten(consolestate& con) {
    std::FILE* f = con.printer.get();
    if (f && con.printer.get_deleter().pid <= 0) {
        bool ok = true;
        withoutsigpipe([f, &ok] { ok = std::fflush(f) == 0; });
        if (!ok) printerfailure(con, std::getenv("WTW_PRINTER"), errno);
    }
    return !con.printerfailed;
}

} // namespace runtime
