// The file control blocks: emptying the table, OPEN, CLOSE, the lookup of
// a channel by its file number, the names a program gives turned into host
// paths, and the closing of every channel when the program ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/opcodes.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

namespace {

bool isdirectory(std::FILE* f) {
    struct stat st;
    return fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens an existing file for reading and writing, or creates it; an
// existing file is never emptied (also when it cannot be opened, say for
// want of permission, where a plain "create" would truncate it).
std::FILE* openreadwrite(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "r+b");
    if (!f) ::close(fd);
    return f;
}

// An APPEND channel is shared with any other run appending to the same
// file at the same time, through the file itself: the descriptor has
// O_APPEND, so every write lands at the end as it is then, and each write
// is one step under an advisory lock on the file (held only for that step,
// never while the program waits), which takes the end mark off the end,
// appends, and puts the end mark back. The file so has one end mark, at its
// end, however the writes of the runs interleave; and whole lines go in
// each step, so no line of one run is cut by another's. A file made
// elsewhere may end without an end mark: its last byte is kept.
//
// The stream's buffer hands its bytes to appendwrite; what follows the last
// line end is kept back until more comes or the channel closes.
struct appendfile {
    int fd = -1;
    int64_t position = 0; // where this stream's next byte goes, as LOC sees it
    std::string held;     // the bytes after the last line end, not yet written
};

// A line longer than this is written in pieces.
constexpr size_t maxheld = 65536;

// Holds (or, with lock false, gives up) the write lock on the whole file.
bool lockfile(int fd, bool lock) {
    struct flock l {};
    l.l_type = short(lock ? F_WRLCK : F_UNLCK);
    l.l_whence = SEEK_SET;
    while (fcntl(fd, lock ? F_SETLKW : F_SETLK, &l) != 0)
        if (errno != EINTR) return false;
    return true;
}

// The size of the file without its end mark; -1 when it cannot be read.
off_t endwithoutmark(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return -1;
    uint8_t last = 0;
    if (st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 && last == endmark) return st.st_size - 1;
    return st.st_size;
}

bool writeall(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

// One step under the lock: the end mark off, the bytes on, the mark back.
bool appendstep(int fd, const char* data, size_t n) {
    if (!lockfile(fd, true)) return false;
    off_t end = endwithoutmark(fd);
    bool ok = end >= 0 && ftruncate(fd, end) == 0 && writeall(fd, data, n);
    const char mark = char(endmark);
    ok = writeall(fd, &mark, 1) && ok;
    lockfile(fd, false);
    return ok;
}

ssize_t appendwrite(void* cookie, const char* data, size_t n) {
    appendfile& a = *static_cast<appendfile*>(cookie);
    a.held.append(data, n);
    size_t whole = a.held.rfind('\n');
    whole = whole == std::string::npos ? 0 : whole + 1;
    if (a.held.size() > maxheld) whole = a.held.size();
    if (whole > 0) {
        if (!appendstep(a.fd, a.held.data(), whole)) return -1;
        a.held.erase(0, whole);
    }
    a.position += int64_t(n);
    return ssize_t(n);
}

// ftell (LOC) asks with SEEK_CUR and 0; nothing else moves the stream.
int appendseek(void* cookie, off64_t* offset, int whence) {
    const appendfile& a = *static_cast<appendfile*>(cookie);
    if (whence != SEEK_CUR || *offset != 0) return -1;
    *offset = a.position;
    return 0;
}

// The held bytes and the end mark (also when nothing was written: CLOSE
// leaves the file with one).
int appendclose(void* cookie) {
    std::unique_ptr<appendfile> a(static_cast<appendfile*>(cookie));
    bool ok = appendstep(a->fd, a->held.data(), a->held.size());
    if (::close(a->fd) != 0) ok = false;
    return ok ? 0 : -1;
}

// Opens path for APPEND, creating it; null when it cannot be opened.
std::FILE* openappend(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    auto a = std::make_unique<appendfile>();
    a->fd = fd;
    a->position = std::max<off_t>(endwithoutmark(fd), 0);
    cookie_io_functions_t io{nullptr, appendwrite, appendseek, appendclose};
    std::FILE* f = fopencookie(a.get(), "w", io);
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    a.release(); // the stream owns it now: appendclose frees it
    return f;
}

// Opens block b's stream for the mode; 0 or the error number.
int openstream(fcblayout& b, const std::string& path, int mode) {
    std::FILE* f = nullptr;
    switch (mode) {
    case modeinput:
        f = std::fopen(path.c_str(), "rbe");
        if (f && isdirectory(f)) {
            std::fclose(f);
            f = nullptr;
        }
        if (!f) return erropeninput;
        b.filenumber = channelstream(f, streamcloser{false});
        {
            int c = std::fgetc(f);
            if (c == EOF || c == endmark)
                b.eofstatus = 1;
            else
                b.flastchar = uint8_t(c);
        }
        return 0;
    case modeoutput: f = std::fopen(path.c_str(), "wbe"); break;
    case moderandom:
    case modebinary: f = openreadwrite(path); break;
    case modeappend: f = openappend(path); break;
    default: return errcreate;
    }
    if (!f) return errcreate;
    // OUTPUT streams write the end mark when they close; APPEND streams
    // write it with every step.
    b.filenumber = channelstream(f, streamcloser{mode == modeoutput});
    return 0;
}

} // namespace

int findfcb(const filesstate& f, int n) {
    if (n == 0) return -1;
    for (int i = 0; i < f.maxfcb; ++i)
        if (f.fcbs[size_t(i)].usernumber == n) return i;
    return -1;
}

bool hostpath(const filesstate& f, std::string_view name, std::string& path) {
    path.clear();
    for (char c : name) {
        if (c == 0) return false;
        path.push_back(c == '\\' ? '/' : c);
    }
    if (f.rootfolder.empty()) return true;
    // Inside the root folder: the name's parts after "." and ".." are
    // resolved as text, never above the root.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string inside = f.rootfolder;
    for (const std::string& p : parts)
        inside += "/" + p;
    path = inside;
    return true;
}

void closefcb(fcblayout& b) {
    b.filenumber.reset(); // the closer writes the end mark of OUTPUT and APPEND
    b.fdevicenum.reset();
    b.fbuffer = {};
    b.myfields = {};
    b.usernumber = 0;
}

void initfcbs(filesstate& f) {
    for (fcblayout& b : f.fcbs) {
        closefcb(b);
        b.opentype = modenone;
    }
    f.maxfcb = maxfcbs;
}

void resetfiles(filesstate& f) { f.currentfile = 0; }

void releasefiles(filesstate& f) {
    for (fcblayout& b : f.fcbs)
        if (b.usernumber != 0) closefcb(b);
}

namespace {

// Closes block b as CLOSE does, and tells whether the stream took all its
// bytes and the end mark.
bool closechecked(fcblayout& b) {
    bool ok = true;
    if (std::FILE* f = b.filenumber.get()) {
        bool mark = b.filenumber.get_deleter().writemark;
        b.filenumber.release();
        if (mark && std::fputc(endmark, f) == EOF) ok = false;
        if (std::fclose(f) != 0) ok = false;
    }
    closefcb(b);
    return ok;
}

} // namespace

// OPEN: E name, E file number, E record length, the mode byte, 0, 0. Every
// operand is read before anything is checked, so a trapped error leaves
// runpoint behind the statement.
void rtopen(filesrun& rt, int rtcmd) {
    std::string name;
    stringexpression(rt, rtcmd, name);
    int16_t number = intexpression(rt, rtcmd);
    int32_t length = intexpression(rt, rtcmd);
    int mode = nextbyte(rt);
    nextbyte(rt);
    nextbyte(rt);
    filesstate& f = rt.files;
    int digit = 0;
    std::string_view options;
    bool serial = isserialname(name, digit, options);
    if (serial) mode = modeserial;
    int chosen = -1;
    for (int i = 0; i < f.maxfcb; ++i) {
        const fcblayout& b = f.fcbs[size_t(i)];
        if (b.usernumber == number) {
            displayrterror(rt, errinuse);
            return;
        }
        if (chosen < 0 && b.usernumber == 0) chosen = i;
    }
    if (chosen < 0) {
        displayrterror(rt, errnoblock);
        return;
    }
    if (mode == moderandom && (length < 1 || length > maxrecordlength)) displayrterror(rt, errrecordlength);
    fcblayout& b = f.fcbs[size_t(chosen)];
    b = fcblayout{};
    std::string path;
    int rc = 0;
    if (serial)
        rc = opencom(rt, b, digit, options, length); // the buffer's size is the length
    else
        rc = hostpath(f, name, path) ? openstream(b, path, mode)
                                     : (mode == modeinput ? erropeninput : errcreate);
    if (rc != 0) {
        b = fcblayout{};
        displayrterror(rt, rc);
        return;
    }
    if (mode == moderandom) {
        b.fbuffer.assign(size_t(length), ' ');
        b.myfields.assign(maxfields, fieldlayout{});
    }
    b.usernumber = number;
    b.opentype = int16_t(mode);
    b.flength = length;
}

// CLOSE: E file number. 0 closes every channel; a number that is not open,
// or a negative one, closes nothing.
void rtclose(filesrun& rt, int rtcmd) {
    int16_t number = intexpression(rt, rtcmd);
    rtfclose(rt, number);
}

void rtfclose(filesrun& rt, int fcbnumber) {
    if (fcbnumber < 0) return;
    bool ok = true;
    for (fcblayout& b : rt.files.fcbs) {
        if (b.usernumber == 0) continue;
        if (fcbnumber == 0 || b.usernumber == fcbnumber) ok = closechecked(b) && ok;
    }
    // The channel is closed all the same; the program learns that its
    // last bytes did not reach the file.
    if (!ok) displayrterror(rt, errwrite);
}

// #n E: selects the channel of the statement that follows.
void procfilenum(filesrun& rt, int rtcmd) { rt.files.currentfile = intexpression(rt, rtcmd); }

} // namespace runtime
