// The image writer: the compiled executable is the stub file tw11.stb,
// copied byte for byte, followed by the program image made from the
// compile's tables.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/image.h"
#include "compiler/core/compiler.h"

#ifndef WTW_DATADIR
#define WTW_DATADIR "/usr/local/share/wtw"
#endif

namespace compiler {

namespace {

constexpr const char* stubname = "tw11.stb";

std::string folderof(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string runningprogram() {
    char p[4096];
    ssize_t n = readlink("/proc/self/exe", p, sizeof p - 1);
    return n > 0 ? std::string(p, size_t(n)) : std::string();
}

bool readwhole(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[900];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace

// The stub file is looked for in the current folder, then beside the
// running compiler, then in the data folder of an installation that holds
// the compiler (bin/../share/wtw), then in the folder it was built to be
// installed in. Returns the path found, or an empty string.
std::string findstubfile() {
    std::vector<std::string> places{stubname};
    std::string self = runningprogram();
    if (!self.empty()) {
        std::string bin = folderof(self);
        places.push_back(bin + "/" + stubname);
        places.push_back(folderof(bin) + "/share/wtw/" + stubname);
    }
    places.push_back(std::string(WTW_DATADIR) + "/" + stubname);
    for (const std::string& p : places)
        if (access(p.c_str(), R_OK) == 0) return p;
    return {};
}

namespace {

// The first n entries of a table, or all of it when it holds fewer.
template <typename T> std::vector<T> used(const std::vector<T>& table, size_t n) {
    return std::vector<T>(table.begin(), table.begin() + std::min(n, table.size()));
}

} // namespace

// The image, field by field, from the compile's tables.
common::programimage makeimage(const compilestate& cs) {
    const outputstate& out = cs.output;
    common::programimage img;
    img.leftcol = uint16_t(out.leftcol);
    img.toprow = uint16_t(out.toprow);
    img.rightcol = uint16_t(out.rightcol);
    img.bottomrow = uint16_t(out.bottomrow);
    common::setcaption(img, out.windowname);
    img.endcomint = uint16_t(cs.names.endcomint);
    img.endcomfloat = uint16_t(cs.names.endcomfloat);
    img.endcomarray = uint16_t(cs.names.endcomarray);
    img.endcomstring = uint16_t(cs.names.endcomstring);
    img.intvarcount = uint16_t(findnumtype1(cs.names, common::otintvar));
    img.floatvarcount = uint16_t(findnumtype1(cs.names, common::otfloatvar));
    img.stringvarcount = uint16_t(findnumtype1(cs.names, common::otstringvar));
    img.intconsts = used(out.runtimeintc, size_t(out.runintcpoint));
    img.floatconsts = used(out.runtimefloatc, size_t(out.runfloatcpoint));
    if (img.floatconsts.empty()) img.floatconsts.push_back(0.0f);
    img.floatconsts[0] = 0.0f; // the reserved entry
    img.sliteralbuf = used(out.sliteralbuf, out.sliteralbufp);
    img.sliteralpbuf = used(out.sliteralpbuf, out.sliteralpbufp);
    img.firstdatapointer = uint16_t(out.firstdatapointer);
    img.bytecode = used(out.runtime, out.runpoint);
    return img;
}

// The size of a compiled executable: the stub, 106 bytes of fixed fields,
// 10 bytes per integer constant, 13 per float constant entry, the literal
// text, the literal directory and the bytecode.
size_t executablesize(const common::programimage& img) {
    return common::stubsize + 106 + 10 * img.intconsts.size() + 13 * img.floatconsts.size() +
           img.sliteralbuf.size() + img.sliteralpbuf.size() + img.bytecode.size();
}

// Writes all of data to fd; false with errno set when it cannot.
static bool writeall(int fd, const uint8_t* data, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w == 0) errno = ENOSPC;
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

std::string writetemporary(const std::string& path, const std::vector<uint8_t>& data, bool executable) {
    struct stat old {};
    bool exists = ::stat(path.c_str(), &old) == 0;
    // A device or a FIFO (-o /dev/null) is written as it is: it cannot be
    // replaced, and nothing of it is left half-written.
    if (exists && !S_ISREG(old.st_mode)) {
        int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return "";
        bool ok = writeall(fd, data.data(), data.size());
        int e = errno;
        if (::close(fd) != 0 && ok) return "";
        errno = e;
        return ok ? path : "";
    }
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return "";
    // The file gets the mode the old one had, else what the umask leaves of
    // rw for all (rwx for an executable); an executable can be run wherever
    // it can be read.
    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = (executable ? 0777 : 0666) & ~mask;
    }
    if (executable) mode |= (mode & 0444) >> 2;
    bool ok = writeall(fd, data.data(), data.size()) && ::fchmod(fd, mode) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = e;
        return "";
    }
    return temp;
}

bool committemporary(const std::string& temp, const std::string& path) {
    if (temp == path) return true;
    if (::rename(temp.c_str(), path.c_str()) == 0) return true;
    int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    return false;
}

void droptemporary(const std::string& temp, const std::string& path) {
    if (!temp.empty() && temp != path) ::unlink(temp.c_str());
}

int makerun(compilestate& cs, std::string& temp) {
    temp.clear();
    if (cs.ofile.empty()) cs.ofile = pathstem(cs.sourcefile) + ".EXE";
    std::string stubpath = findstubfile();
    std::vector<uint8_t> stub;
    if (stubpath.empty() || !readwhole(stubpath, stub)) return errnostub;
    // A stub of another length would put the image where the run time
    // does not look for it.
    if (stub.size() != common::stubsize) return -1;

    // Reports 213 for each float constant that does not print in exponent
    // form (the file is still written).
    common::programimage img = makeimage(cs);
    std::vector<uint8_t> out = stub;
    int badfloats = common::writeimage(img, out);
    for (int i = 0; i < badfloats; ++i)
        error(cs, errnoexecutable);
    if (out.size() != executablesize(img)) return -1;
    temp = writetemporary(cs.ofile, out, true);
    return temp.empty() ? -1 : 0;
}

} // namespace compiler
