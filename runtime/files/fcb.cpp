// The file control blocks: emptying the table, OPEN, CLOSE, the lookup of
// a channel by its file number, the names a program gives turned into host
// paths, and the closing of every channel when the program ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// APPEND writes over the end mark that CLOSE left at the end of the file.
// A file made elsewhere may end without one: its last byte is kept.
void toappendpoint(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0 || std::ftell(f) <= 0) return;
    if (std::fseek(f, -1, SEEK_END) != 0) return;
    int last = std::fgetc(f);
    std::fseek(f, last == endmark ? -1 : 0, SEEK_END);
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
    case modebinary:
    case modeappend: f = openreadwrite(path); break;
    default: return errcreate;
    }
    if (!f) return errcreate;
    // OUTPUT and APPEND streams write the end mark when they close.
    b.filenumber = channelstream(f, streamcloser{mode == modeoutput || mode == modeappend});
    if (mode == modeappend) toappendpoint(f);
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
