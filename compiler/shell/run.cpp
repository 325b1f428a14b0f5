// Listing and running compiled executables: wtw --list shows what an
// executable holds, wtw --run starts one after a clean compile.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

void printliteral(const common::programimage& img, uint16_t k) {
    uint16_t start, length;
    if (!common::getliteral(img, k, start, length)) return;
    std::printf("  %u: \"", unsigned(k));
    std::fwrite(img.sliteralbuf.data() + start, 1, length, stdout);
    std::printf("\"\n");
}

} // namespace

int listexecutable(const char* path) {
    std::vector<uint8_t> file;
    if (!readfile(path, file)) {
        std::fprintf(stderr, "wtw: cannot read %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    common::programimage img;
    if (file.size() < common::stubsize ||
        common::readimage(file.data() + common::stubsize, file.size() - common::stubsize, img) != 0) {
        std::fprintf(stderr, "wtw: %s is not a compiled program\n", path);
        return 1;
    }
    std::printf("caption \"%s\"\n", common::captionof(img).c_str());
    std::printf("window %u,%u to %u,%u; font cell %u x %u\n", img.leftcol, img.toprow, img.rightcol,
                img.bottomrow, img.charxsize, img.charysize);
    std::printf("variables: %u integer, %u float, %u string\n", img.intvarcount, img.floatvarcount,
                img.stringvarcount);
    std::printf("common: %u integer, %u float, %u array, %u string\n", img.endcomint, img.endcomfloat,
                img.endcomarray, img.endcomstring);
    std::printf("integer constants: %zu\n", img.intconsts.size());
    for (size_t i = 0; i < img.intconsts.size(); ++i) std::printf("  %zu: %d\n", i, int(img.intconsts[i]));
    std::printf("float constants: %zu\n", img.floatconsts.size());
    for (size_t i = 0; i < img.floatconsts.size(); ++i)
        std::printf("  %zu: %.7g\n", i, double(img.floatconsts[i]));
    std::printf("literals: %zu\n", img.sliteralpbuf.size() / common::literalentrysize);
    for (size_t k = 0; k < img.sliteralpbuf.size() / common::literalentrysize; ++k) printliteral(img, uint16_t(k));
    std::printf("first DATA: %u\n", img.firstdatapointer);
    std::printf("bytecode: %zu bytes\n", img.bytecode.size());
    std::string listing = common::listbytecode(img.bytecode.data(), img.bytecode.size(), &img);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return 0;
}

int runexecutable(const char* exepath, const char* wtwpath) {
    // The run time beside wtw comes first on PATH, so a program made by
    // this compiler runs with the run time that belongs to it.
    std::string dir = wtwpath ? wtwpath : "";
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : dir.substr(0, slash));
    const char* oldpath = std::getenv("PATH");
    std::string path = dir + (oldpath && *oldpath ? std::string(":") + oldpath : std::string());

    std::string program = exepath;
    if (program.find('/') == std::string::npos) program = "./" + program;
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "wtw: cannot start %s: %s\n", exepath, std::strerror(errno));
        return 127;
    }
    if (pid == 0) {
        setenv("PATH", path.c_str(), 1);
        char* args[] = {program.data(), nullptr};
        execv(program.c_str(), args);
        std::fprintf(stderr, "wtw: cannot start %s: %s\n", exepath, std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

} // namespace compiler
