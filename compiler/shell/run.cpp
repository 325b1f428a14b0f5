// Listing and running compiled executables: wtw --list shows what an
// executable holds, wtw --run runs one after a clean compile, and the
// window's RUN starts one and leaves it running.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "common/image.h"
#include "common/walk.h"
#include "compiler/shell/shell.h"

namespace compiler {

namespace {

bool readfile(const char* path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

void printliteral(const common::programimage& img, uint16_t k) {
    uint16_t start, length;
    if (!common::getliteral(img, k, start, length)) return;
    std::printf("  %u: \"", unsigned(k));
    // A control byte of the text shows as its picture: the listing goes to a terminal.
    std::string text = common::showncontrols(
        std::string_view(reinterpret_cast<const char*>(img.sliteralbuf.data() + start), length));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::printf("\"\n");
}

} // namespace

int loadexecutable(const char* path, common::programimage& img) {
    std::vector<uint8_t> file;
    if (!readfile(path, file)) {
        int e = errno;
        std::fprintf(stderr, "wtw: cannot read %s: %s\n", common::showncontrols(path).c_str(),
                     std::strerror(e));
        return 1;
    }
    if (file.size() < common::stubsize ||
        common::readimage(file.data() + common::stubsize, file.size() - common::stubsize, img) != 0) {
        std::fprintf(stderr, "wtw: %s is not a compiled program\n", common::showncontrols(path).c_str());
        return 1;
    }
    return 0;
}

int listexecutable(const char* path) {
    common::programimage img;
    if (loadexecutable(path, img) != 0) return 1;
    std::printf("caption \"%s\"\n", common::showncontrols(common::captionof(img)).c_str());
    std::printf("window %u,%u to %u,%u; font cell %u x %u\n", img.leftcol, img.toprow, img.rightcol,
                img.bottomrow, img.charxsize, img.charysize);
    std::printf("variables: %u integer, %u float, %u string\n", img.intvarcount, img.floatvarcount,
                img.stringvarcount);
    std::printf("common: %u integer, %u float, %u array, %u string\n", img.endcomint, img.endcomfloat,
                img.endcomarray, img.endcomstring);
    std::printf("integer constants: %zu\n", img.intconsts.size());
    for (size_t i = 0; i < img.intconsts.size(); ++i)
        std::printf("  %zu: %d\n", i, int(img.intconsts[i]));
    std::printf("float constants: %zu\n", img.floatconsts.size());
    for (size_t i = 0; i < img.floatconsts.size(); ++i)
        std::printf("  %zu: %.7g\n", i, double(img.floatconsts[i]));
    std::printf("literals: %zu\n", img.sliteralpbuf.size() / common::literalentrysize);
    for (size_t k = 0; k < img.sliteralpbuf.size() / common::literalentrysize; ++k)
        printliteral(img, uint16_t(k));
    std::printf("first DATA: %u\n", img.firstdatapointer);
    std::printf("bytecode: %zu bytes\n", img.bytecode.size());
    std::string listing = common::listbytecode(img.bytecode.data(), img.bytecode.size(), &img);
    listing = common::showncontrols(listing, true);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return 0;
}

namespace {

// How a compiled executable is started: its path, and PATH with the
// folder of wtw first, so a program made by this compiler runs with the
// run time that belongs to it.
struct launch {
    std::string program;
    std::string path;
};

// With wtwpath /opt/w/wtw and PATH /usr/bin, path becomes /opt/w:/usr/bin.
launch prepare(const char* exepath, const char* wtwpath) {
    std::string dir = wtwpath ? wtwpath : "";
    size_t slash = dir.rfind('/');
    // A bare name gives ".", and /wtw gives "/", where cutting at the slash would leave an empty
    // folder.
    dir = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : dir.substr(0, slash));
    const char* oldpath = std::getenv("PATH");
    launch l;
    // Without an old PATH no colon is added, since an empty element in PATH means the current
    // directory.
    l.path = dir + (oldpath && *oldpath ? std::string(":") + oldpath : std::string());
    l.program = exepath;
    if (l.program.find('/') == std::string::npos) l.program = "./" + l.program;
    // Text still buffered here would otherwise appear after the output of the started program.
    std::fflush(stdout);
    std::fflush(stderr);
    return l;
}

// In the child: replaces it with the program; returns the errno when that
// fails. The program's window stays at its end until the user has seen it
// (WTW_KEEPWINDOW): started from here, nobody else would see its result.
int execprogram(launch& l) {
    setenv("PATH", l.path.c_str(), 1);
    setenv("WTW_KEEPWINDOW", "1", 1);
    char* args[] = {l.program.data(), nullptr};
    execv(l.program.c_str(), args);
    return errno;
}

} // namespace

std::string selfpath(const char* argv0) {
    char buf[PATH_MAX];
    // readlink writes no terminating zero; one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return argv0;
    buf[n] = 0;
    return buf;
}

// Waits for the program and returns its exit code, 128 plus the signal number if a signal ended it
// (signal 11 gives 139), or 127 if it could not be started.
int runexecutable(const char* exepath, const char* wtwpath) {
    launch l = prepare(exepath, wtwpath);
    pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "wtw: cannot start %s: %s\n", exepath, std::strerror(errno));
        return 127;
    }
    if (pid == 0) {
        int e = execprogram(l);
        std::fprintf(stderr, "wtw: cannot start %s: %s\n", exepath, std::strerror(e));
        // _exit leaves out the exit handlers and stdio buffers the child inherited from the
        // compiler.
        _exit(127);
    }
    int status = 0;
    // A signal handled during the wait is no failure, so the wait is repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// Returns 0 once the exec has succeeded, without waiting for the program to end, or 127 if it
// could not be started.
int startexecutable(const char* exepath, const char* wtwpath) {
    launch l = prepare(exepath, wtwpath);
    // The child reports a failed exec through a pipe that closes by itself
    // when the exec succeeds.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "wtw: cannot start %s: %s\n", exepath, std::strerror(errno));
        return 127;
    }
    pid_t pid = fork();
    if (pid < 0) {
        // Saved first, because close may change errno.
        int e = errno;
        close(report[0]);
        close(report[1]);
        std::fprintf(stderr, "wtw: cannot start %s: %s\n", exepath, std::strerror(e));
        return 127;
    }
    if (pid == 0) {
        close(report[0]);
        setsid(); // the program outlives the compiler and its session
        int e = execprogram(l);
        (void)!write(report[1], &e, sizeof e);
        _exit(127);
    }
    // The parent's copy of the write end must go before the read, or the pipe would never reach
    // its end and the read would block after a successful exec.
    close(report[1]);
    int e = 0;
    ssize_t n;
    while ((n = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // A whole int means the exec failed, and the child is then collected; a successful exec closes
    // the pipe unwritten and read gives 0.
    if (n == ssize_t(sizeof e)) {
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "wtw: cannot start %s: %s\n", exepath, std::strerror(e));
        return 127;
    }
    return 0;
}

} // namespace compiler
