// Serial ports: the names and option text of OPEN and SETCOM, the line
// settings made on the device, sending and receiving bytes, the bytes
// waiting (LOC), the error status (COMSTATI) and the end of the line (EOF).
// COM1: to COM4: each open their own device, named by WTW_COM1 ... WTW_COM4
// (by default /dev/ttyS0 ... /dev/ttyS3; set but empty, none). The device is opened without
// waiting: reads take what has arrived, and output waits only while the
// line is busy, with the window kept alive meanwhile.
#include <fcntl.h>
#ifndef __EMSCRIPTEN__ // the web build has no serial devices, and no line counters
#include <linux/serial.h>
#endif
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/operands.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

namespace {

constexpr int16_t stoponeandhalf = 1; // the stop-bit code of a field such as 1.5
constexpr long stallms = 1000;        // output waits this long for a busy line to take a byte
constexpr long drainms = 500;         // CLOSE and SETCOM wait this long for output that does not move
constexpr int slicems = 20;           // output waits in slices this long, the window kept alive between

uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

long long msnow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1'000'000;
}

void sleepms(int ms) {
    timespec ts{0, long(ms) * 1'000'000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

struct speedlayout {
    uint32_t rate;
    speed_t code;
};
// The rates the system can set.
constexpr speedlayout speeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Output still waiting in the device: waits while it goes out, and gives
// up when it has not moved for a while (a line nobody reads).
void drain(int fd) {
    int last = -1;
    long long since = msnow();
    for (;;) {
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
        if (queued != last) {
            last = queued;
            since = msnow();
        } else if (msnow() - since >= drainms) {
            return;
        }
        sleepms(2);
    }
}

// DTR and RTS as the settings say, on a device that has them (a
// pseudo-terminal has none, which is no error).
void setlines(int fd, const fcblayout& b) {
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    (void)ioctl(fd, b.fdtr == '1' ? TIOCMBIS : TIOCMBIC, &dtr);
    (void)ioctl(fd, b.frts == '1' ? TIOCMBIS : TIOCMBIC, &rts);
}

// The device has hung up when its other end has gone.
void checkhangup(devicehandle& d) {
    if (d.line.hungup) return;
    pollfd p{d.fd, 0, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) d.line.hungup = true;
}

// The line errors the device counted since it was last asked; a device
// that counts none reports only a hang-up.
uint16_t deviceflags(devicehandle& d) {
    uint16_t flags = 0;
#ifndef __EMSCRIPTEN__
    serial_icounter_struct ic{};
    if (ioctl(d.fd, TIOCGICOUNT, &ic) == 0) {
        comlinelayout& l = d.line;
        if (ic.overrun + ic.buf_overrun != l.overruncount) flags |= 1;
        if (ic.parity != l.paritycount) flags |= 2;
        if (ic.frame != l.framecount) flags |= 4;
        if (ic.brk != l.breakcount) flags |= 8;
        l.overruncount = ic.overrun + ic.buf_overrun;
        l.paritycount = ic.parity;
        l.framecount = ic.frame;
        l.breakcount = ic.brk;
    }
#endif
    checkhangup(d);
    if (d.line.hungup) flags |= 8;
    return flags;
}

// Reads what has arrived into the receive buffer when it is empty; false
// when nothing is there.
bool fillbuffer(fcblayout& b) {
    devicehandle& d = b.fdevicenum;
    comlinelayout& l = d.line;
    if (l.rxfirst < l.rxlast) return true;
    l.rxfirst = l.rxlast = 0;
    if (d.fd < 0 || l.hungup || b.fbuffer.empty()) return false;
    for (;;) {
        ssize_t n = read(d.fd, b.fbuffer.data(), b.fbuffer.size());
        if (n > 0) {
            l.rxlast = size_t(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing has arrived (a device set to hand out what it has reads
        // nothing then, rather than refusing to wait), or the other end
        // has gone.
        if (n < 0 && errno == EIO)
            l.hungup = true;
        else
            checkhangup(d);
        return false;
    }
}

// Bytes the device holds beyond the receive buffer.
int devicewaiting(const devicehandle& d) {
    int n = 0;
    if (d.fd < 0 || ioctl(d.fd, FIONREAD, &n) != 0 || n < 0) return 0;
    return n;
}

// The line settings of a channel, kept while SETCOM tries new ones.
struct linesettings {
    uint32_t fspeed;
    int16_t fparity, fdata, fstop, fdtr, frts;
};
linesettings settingsof(const fcblayout& b) {
    return {b.fspeed, b.fparity, b.fdata, b.fstop, b.fdtr, b.frts};
}
void setsettings(fcblayout& b, const linesettings& s) {
    b.fspeed = s.fspeed;
    b.fparity = s.fparity;
    b.fdata = s.fdata;
    b.fstop = s.fstop;
    b.fdtr = s.fdtr;
    b.frts = s.frts;
}

} // namespace

void devicehandle::reset() {
    if (fd < 0) return;
    drain(fd);
    (void)tcsetattr(fd, TCSANOW, &line.saved);
    ::close(fd);
    fd = -1;
    line = comlinelayout{};
}

bool isserialname(std::string_view name, int& digit, std::string_view& options) {
    size_t i = 0;
    while (i < name.size() && name[i] == ' ')
        ++i;
    if (name.size() < i + 4) return false;
    if (upper(uint8_t(name[i])) != 'C' || upper(uint8_t(name[i + 1])) != 'O' ||
        upper(uint8_t(name[i + 2])) != 'M')
        return false;
    if (name[i + 3] < '0' || name[i + 3] > '9') return false;
    digit = name[i + 3] - '0';
    i += 4;
    while (i < name.size() && name[i] == ' ')
        ++i;
    if (i >= name.size() || name[i] != ':') return false;
    options = name.substr(i + 1);
    return true;
}

void comdefaults(fcblayout& b) {
    b.fspeed = 2400;
    b.fparity = 'E';
    b.fdata = '7';
    b.fstop = '0';
    b.fdtr = '1';
    b.frts = '1';
}

void getcomdata(std::string_view text, fcblayout& b) {
    int field = 0;
    std::string item; // the field's characters without its blanks
    auto store = [&]() {
        if (item.empty()) return;
        uint8_t first = uint8_t(item[0]);
        uint8_t second = item.size() > 1 ? uint8_t(item[1]) : 0;
        switch (field) {
        case 0: {
            // The digits at the field's start; a value beyond 32 bits stays
            // beyond every rate.
            uint64_t rate = 0;
            for (char c : item) {
                if (c < '0' || c > '9') break;
                rate = rate * 10 + uint64_t(c - '0');
                if (rate > UINT32_MAX) rate = UINT32_MAX;
            }
            b.fspeed = uint32_t(rate);
            break;
        }
        case 1: b.fparity = first; break;
        case 2: b.fdata = first; break;
        case 3: b.fstop = second == '.' ? stoponeandhalf : int16_t(first - 1); break;
        case 4: b.fdtr = second == '1' ? '1' : '0'; break;
        case 5: b.frts = second == '1' ? '1' : '0'; break;
        default: break; // fields after the sixth are ignored
        }
    };
    for (char c : text) {
        if (c == ',') {
            store();
            item.clear();
            ++field;
        } else if (c != ' ') {
            item.push_back(c);
        }
    }
    store();
}

int comtermios(const fcblayout& b, termios& t) {
    speed_t speed = 0;
    bool found = false;
    for (const speedlayout& s : speeds)
        if (s.rate == b.fspeed) {
            speed = s.code;
            found = true;
        }
    if (!found) return errserial;
    tcflag_t size;
    switch (b.fdata) {
    case '5': size = CS5; break;
    case '6': size = CS6; break;
    case '7': size = CS7; break;
    case '8': size = CS8; break;
    default: return errserial;
    }
    tcflag_t parity;
    switch (b.fparity) {
    case 'N': parity = 0; break;
    case 'E': parity = PARENB; break;
    case 'O': parity = PARENB | PARODD; break;
    case 'S': parity = PARENB | CMSPAR; break;
    default: parity = PARENB | CMSPAR | PARODD; break; // mark
    }
    // Raw bytes both ways: no echo, no line editing, no signals, no
    // translation of line ends, no flow control. With a parity, a byte
    // received with a parity or framing error is read as 0 (a break too);
    // a device that counts such errors reports them to COMSTATI.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                           IMAXBEL | IGNPAR | INPCK);
    if (parity != 0) t.c_iflag |= INPCK;
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // One stop bit for code 0; two for code 1, and for one and a half,
    // which the system makes as two.
    t.c_cflag |= CLOCAL | CREAD | size | parity | (b.fstop == '0' ? 0 : CSTOPB);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return errserial;
    return 0;
}

int startcom(fcblayout& b, int reconfigure) {
    devicehandle& d = b.fdevicenum;
    if (reconfigure == 0) {
        char var[] = "WTW_COM1";
        var[7] = char('1' + b.fcomnumber);
        // Set but empty, the variable says the port has no device.
        std::string path = "/dev/ttyS" + std::to_string(b.fcomnumber);
        if (const char* p = std::getenv(var)) path = p;
        if (path.empty()) return errserial;
        int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errserial;
        termios saved{};
        if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
            ::close(fd);
            return errserial;
        }
        d.reset();
        d.fd = fd;
        d.line.saved = saved;
        (void)deviceflags(d); // errors counted before the port was opened are not this program's
        d.line.hungup = false;
    }
    if (d.fd < 0) return errserial;
    termios t{};
    if (tcgetattr(d.fd, &t) != 0) return errserial;
    termios before = t;
    int rc = comtermios(b, t);
    if (rc != 0) return rc;
    drain(d.fd); // bytes already sent go out with the settings they were sent with
    if (tcsetattr(d.fd, TCSANOW, &t) != 0) return errserial;
    // A device that takes the settings but keeps another rate cannot make
    // them; it goes back to what it had.
    termios now{};
    if (tcgetattr(d.fd, &now) != 0 || cfgetospeed(&now) != cfgetospeed(&t)) {
        (void)tcsetattr(d.fd, TCSANOW, &before);
        return errserial;
    }
    setlines(d.fd, b);
    return 0;
}

int opencom(filesrun& rt, fcblayout& b, int digit, std::string_view options, int32_t length) {
    // A program confined to a folder of its own reaches no device.
    if (!rt.files.rootfolder.empty()) return errserial;
    if (digit < 1 || digit > maxports) return errserial;
    // A port serves one channel at a time.
    for (const fcblayout& other : rt.files.fcbs)
        if (other.usernumber != 0 && other.opentype == modeserial && other.fcomnumber == digit - 1)
            return errserial;
    comdefaults(b);
    getcomdata(options, b);
    if (length < 1) return errnomemory;
    b.fbuffer.assign(size_t(length), 0);
    b.fcomnumber = int16_t(digit - 1);
    b.comstat = 0;
    b.fin = 0;
    b.fout = 0;
    int rc = startcom(b, 0);
    if (rc != 0) b = fcblayout{};
    return rc;
}

void writecom(filesrun& rt, fcblayout& b, uint8_t c) {
    devicehandle& d = b.fdevicenum;
    comlinelayout& l = d.line;
    if (d.fd < 0) return;
    long long since = msnow();
    for (;;) {
        ssize_t n = write(d.fd, &c, 1);
        if (n == 1) {
            l.stalled = false;
            return;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return; // the line is gone
        // The line is busy. A line that took nothing for a while takes no
        // further waits until it takes a byte again.
        if (l.stalled || msnow() - since >= stallms) {
            l.stalled = true;
            return;
        }
        pollfd p{d.fd, POLLOUT, 0};
        (void)poll(&p, 1, slicems);
        if (messagepoll(rt, 0) > 0) throw runend{0}; // the window was closed
    }
}

int comloc(fcblayout& b) {
    devicehandle& d = b.fdevicenum;
    // The device's status is taken into the latched one, so a COMSTATI
    // after LOC still sees the errors.
    b.comstat |= deviceflags(d);
    return int(d.line.rxlast - d.line.rxfirst) + devicewaiting(d);
}

void cominput(filesrun& rt, int count, fcblayout& b, std::string& out) {
    out.clear();
    if (count > int(maxstringlen)) count = int(maxstringlen);
    comlinelayout& l = b.fdevicenum.line;
    for (int k = 0; k < count; ++k) {
        if (messagecheck(rt) > 0) throw runend{0}; // the window was closed
        if (!fillbuffer(b)) {
            b.comstat = getcomstat(b);
            return;
        }
        out.push_back(char(b.fbuffer[l.rxfirst++]));
    }
}

uint16_t getcomstat(fcblayout& b) {
    if (b.comstat != 0) {
        uint16_t r = b.comstat;
        b.comstat = 0;
        return r;
    }
    return deviceflags(b.fdevicenum);
}

bool comended(fcblayout& b) {
    devicehandle& d = b.fdevicenum;
    if (d.line.rxfirst < d.line.rxlast || devicewaiting(d) > 0) return false;
    checkhangup(d);
    return d.line.hungup;
}

// SETCOM: E file number, E settings. A channel that is not serial is left
// alone; settings the device refuses leave the old ones in force.
void rtsetcom(filesrun& rt, int rtcmd) {
    int16_t number = intexpression(rt, rtcmd);
    std::string options;
    stringexpression(rt, rtcmd, options);
    int i = findfcb(rt.files, number);
    if (i < 0) {
        displayrterror(rt, errfnnotopen);
        return;
    }
    fcblayout& b = rt.files.fcbs[size_t(i)];
    if (b.opentype != modeserial) return;
    linesettings old = settingsof(b);
    getcomdata(options, b);
    int rc = startcom(b, 1);
    if (rc == 0) return;
    setsettings(b, old);
    displayrterror(rt, rc);
}

// COMSTATI(n): the error status of serial channel n; 0 for any other channel.
void rtfcomstat(filesrun& rt, int, datum& out) {
    int i = channelargument(rt, out);
    if (i < 0) return;
    fcblayout& b = rt.files.fcbs[size_t(i)];
    if (b.opentype == modeserial) out.number = float(getcomstat(b));
}

} // namespace runtime
