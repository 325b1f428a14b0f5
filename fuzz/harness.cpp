// The fuzz host and the run of one executable, shared by the targets.
#include "fuzz/harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/shell.h"

// The sanitizer settings of the fuzz targets, below any ASAN_OPTIONS given.
// A freed block stays poisoned until 16 MB more have been freed: many runs'
// worth of the tables one run allocates, so a use after free within a run is
// still caught, while the memory is used again before it leaves the caches.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace fuzz {

namespace {

// Shows nothing, gives the keys of the input one at a time while the key
// ring has room for them, and closes the window when the keys are used up
// and the program waits for one, or when the statement budget is spent.
// The run time polls the host once every `pollinterval` statements.
struct fuzzhost final : quiethost {
    static constexpr int pollinterval = 256;
    std::vector<runtime::decodedkey> keys;
    size_t next = 0; // the first key not handed out yet
    int polls = 0;
    int maxpolls;
    int room = runtime::kbmaxone;

    fuzzhost(const uint8_t* data, size_t n, int budget) : maxpolls(budget / pollinterval + 1) {
        keys.reserve(n + runtime::maxdecoded);
        runtime::keydecoder d;
        runtime::decodedkey k[runtime::maxdecoded];
        for (size_t i = 0; i < n; ++i) {
            int count = runtime::decodebyte(d, data[i], k);
            keys.insert(keys.end(), k, k + count);
        }
        int count = runtime::decodeflush(d, k);
        keys.insert(keys.end(), k, k + count);
    }

    bool nextevent(runtime::event& ev, int waitms) override {
        bool wait = waitms > 0;
        ev = runtime::event{};
        // A program waiting for a key polls on every call, so waits count
        // against the budget as well.
        if (++polls > maxpolls) {
            ev.kind = runtime::evclose;
            return true;
        }
        if (next < keys.size() && room >= (keys[next].kind == runtime::evkeydown ? 2 : 1)) {
            ev.kind = uint8_t(keys[next].kind);
            ev.code = keys[next].code;
            ev.flags = keys[next].flags;
            // A mouse report's cell, as pixels of 8 x 16 cells.
            ev.col = keys[next].col;
            ev.row = keys[next].row;
            ev.x = (ev.col - 1) * 8 + 4;
            ev.y = (ev.row - 1) * 16 + 8;
            ++next;
            return true;
        }
        if (wait && next == keys.size()) {
            ev.kind = runtime::evclose;
            return true;
        }
        return false;
    }
    void keyroom(int bytes) override { room = bytes; }
};

// Removes a folder and everything in it (a fuzzed program may have made
// folders and files of its own there).
void removetree(const std::string& path) {
    nftw(
        path.c_str(),
        [](const char* p, const struct stat*, int, FTW*) {
            std::remove(p);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

std::string makeworkfolder() {
    // Nothing a fuzzed program writes (files, the printer) may reach the tree.
    unsetenv("WTW_PRINTER");
    unsetenv("WTW_COM1");
    unsetenv("WTW_COM2");
    unsetenv("WTW_SCREENDUMP");
    // Every run writes and reads its files there, so a folder in memory
    // (/dev/shm) is taken before /tmp, which may be on a disk.
    const char* env = std::getenv("TMPDIR");
    std::string base = env && *env ? env : access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    // One folder per process, named by its id; the folders of processes that
    // are gone (a crash leaves its folder behind) are removed here.
    if (DIR* d = opendir(base.c_str())) {
        while (dirent* e = readdir(d)) {
            long pid = 0;
            if (std::sscanf(e->d_name, "wtwfuzz.%ld", &pid) == 1 && pid > 0 && kill(pid_t(pid), 0) != 0 &&
                errno == ESRCH)
                removetree(base + "/" + e->d_name);
        }
        closedir(d);
    }
    std::string folder = base + "/wtwfuzz." + std::to_string(long(getpid()));
    removetree(folder);
    if (mkdir(folder.c_str(), 0700) != 0) {
        std::perror("wtw fuzz: cannot make a working folder");
        std::abort();
    }
    return folder;
}

} // namespace

const std::string& workfolder() {
    static const std::string folder = makeworkfolder();
    static const int removed = std::atexit([] { removetree(workfolder()); });
    (void)removed;
    return folder;
}

void absolutepaths(int* argc, char*** argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    std::string cwd;
    if (char* c = getcwd(nullptr, 0)) {
        cwd = c;
        std::free(c);
    }
    auto absolute = [&](const std::string& p) { return p.empty() || p[0] == '/' ? p : cwd + "/" + p; };
    constexpr const char* pathflags[] = {
        "-artifact_prefix=", "-exact_artifact_path=", "-merge_control_file=", "-features_dir=", "-dict="};
    texts.clear();
    for (int i = 0; i < *argc; ++i) {
        std::string a = (*argv)[i];
        if (i > 0 && !a.empty() && a[0] != '-') a = absolute(a);
        for (const char* f : pathflags)
            if (a.rfind(f, 0) == 0) a = f + absolute(a.substr(std::strlen(f)));
        texts.push_back(a);
    }
    args.clear();
    for (std::string& t : texts)
        args.push_back(t.data());
    args.push_back(nullptr);
    *argv = args.data();
}

inworkfolder::inworkfolder() : back(open(".", O_RDONLY | O_DIRECTORY)) {
    if (back < 0 || chdir(workfolder().c_str()) != 0) {
        std::perror("wtw fuzz: cannot enter the working folder");
        std::abort();
    }
}

inworkfolder::~inworkfolder() {
    if (fchdir(back) != 0) std::abort();
    close(back);
}

scratchfile::scratchfile(std::string filepath) : path(std::move(filepath)) { open(); }

scratchfile::~scratchfile() { close(fd); }

void scratchfile::open() {
    if (fd >= 0) close(fd);
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("wtw fuzz: cannot make a file in the working folder");
        std::abort();
    }
}

void scratchfile::write(const uint8_t* data, size_t size, size_t at) {
    struct stat named, held;
    if (stat(path.c_str(), &named) != 0 || fstat(fd, &held) != 0 || named.st_ino != held.st_ino ||
        named.st_dev != held.st_dev)
        open();
    for (size_t done = 0; done < size;) {
        ssize_t n = pwrite(fd, data + done, size - done, off_t(at + done));
        if (n <= 0) {
            std::perror("wtw fuzz: cannot write a file in the working folder");
            std::abort();
        }
        done += size_t(n);
    }
    if (ftruncate(fd, off_t(at + size)) != 0) std::abort();
}

std::vector<uint8_t> readwhole(const std::string& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

int inputpipe(const uint8_t* data, size_t size) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) std::abort();
    size = std::min<size_t>(size, 60000);
    for (size_t done = 0; done < size;) {
        ssize_t n = write(p[1], data + done, size - done);
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    close(p[1]);
    return p[0];
}

int runexecutable(const std::string& path, const uint8_t* keys, size_t nkeys, int budget) {
    // The program's files live in a folder of their own inside the working
    // folder, whatever names it gives (absolute ones, or ones with ".."),
    // and go after the run; the executables the targets write stay apart.
    static const std::string root = workfolder() + "/files";
    if (mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
        std::perror("wtw fuzz: cannot make the program's folder");
        std::abort();
    }
    fuzzhost h(keys, nkeys, budget);
    int rc;
    {
        runtime::runstate rt{h};
        rt.files.rootfolder = root;
        rc = runtime::runprogram(rt, path.c_str());
    }
    bool used = false;
    if (DIR* d = opendir(root.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) used = true;
        closedir(d);
    }
    if (used) removetree(root);
    return rc;
}

} // namespace fuzz
