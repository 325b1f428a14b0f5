// The adapter's session: the requests of the debug adapter protocol, the
// program's run with a check before every statement, and what a stop shows
// (frames, scopes, variables). The client's messages are read between
// statements: on every poll of the host while the program runs, and
// waiting for them while it is stopped.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/dap.h"
#include "runtime/console/console.h"
#include "runtime/files/files.h"
#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"

namespace debugger {

namespace {

using namespace runtime;

constexpr int threadid = 1;
// Variables references: the three scopes, then one per array (arrayref +
// the array's number).
constexpr int scopevariables = 1;
constexpr int scopearrays = 2;
constexpr int scopefiles = 3;
constexpr int arrayref = 100;
constexpr uint32_t nowhere = UINT32_MAX;
// The bytecode offsets the check before a statement covers by a table; a
// statement from here on is always checked.
constexpr uint32_t watchsize = 1 << 17;
// The transcript goes out as an output event when this much has gathered,
// when the program waits for input or stops, and at a poll once this long
// has passed since the last.
constexpr size_t outputsize = 4096;
constexpr long long outputnanoseconds = 20'000'000;
// While the program runs, the client is looked at on a poll of the host
// once this long has passed since the last look (and on every poll while
// the program waits for input): a look is a system call, a poll comes
// every hundred statements.
constexpr long long clientnanoseconds = 10'000'000;

long long nanosecondsnow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return (long long)ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

struct breakpoint {
    int id = 0;
    std::string path; // the source as the client named it
    int asked = 0;    // the line asked for
    int file = -1;    // the map's file index of path; -1: not a source of the program loaded
    int line = 0;     // where it stands: the first statement line from the line asked for on
    uint32_t offset = nowhere;
    bool verified = false;
    std::string condition;    // an expression of the dialect; stops when IF would take it
    std::string hitcondition; // N or >= N, > N, == N, % N: of the times the condition held
    long hits = 0;
};

enum stepmode { stepnone, stepover, stepin, stepout };

struct session;

// The run, with the session its poll reaches.
struct debugrun : runstate {
    debugrun(runtime::host& h, session& s) : runstate(h), owner(s) {}
    session& owner;
};

// The program's host seen through the debugger: everything goes to the
// host the program runs on, and the transcript is kept for output events
// as well.
struct debughost final : host {
    debughost(host& h, session& s) : inner(h), owner(s) {}
    host& inner;
    session& owner;
    cellsize openwindow(const windowlayout& l, const screenview& v) override { return inner.openwindow(l, v); }
    bool nextevent(event& ev, int waitms) override { return inner.nextevent(ev, waitms); }
    void drawcells(int row, int col, const uint8_t* text, uint16_t color, int n) override {
        inner.drawcells(row, col, text, color, n);
    }
    void scrollup(int top, int left, int bottom, int right) override { inner.scrollup(top, left, bottom, right); }
    void caret(int row, int col, bool shown) override { inner.caret(row, col, shown); }
    void beep() override { inner.beep(); }
    void messagebox(const char* caption, const char* text) override;
    void setbutton(int slot, const buttonlayout* b) override { inner.setbutton(slot, b); }
    void setmenu(const menulayout& m) override { inner.setmenu(m); }
    void wrote(uint8_t c) override;
    void wrotetext(const uint8_t* text, size_t n) override;
    void linefeed() override;
    void flush() override;
    void endofrun() override { inner.endofrun(); }
    void keyroom(int bytes) override { inner.keyroom(bytes); }
    bool mousepresent() override { return inner.mousepresent(); }
};

struct session {
    explicit session(channel& c) : ch(c) {}
    channel& ch;
    int seq = 1;
    std::unique_ptr<host> inner;
    std::unique_ptr<debughost> shown;
    std::unique_ptr<debugrun> rt;
    std::string program;
    bool hasmap = false;
    common::statementmap map;
    std::vector<std::string> paths; // the map's files as absolute paths
    std::vector<int> entryof;       // per bytecode offset: the map entry it belongs to, -1 none
    // Per bytecode offset: check the statement there (a breakpoint starts
    // there, or every offset while attention is set). Made once and never
    // moved, so the run's loop keeps its address.
    std::vector<uint8_t> watch = std::vector<uint8_t>(watchsize);
    std::vector<breakpoint> breakpoints;
    int nextid = 1;
    programnames names;
    // The statement table of the run: the run time's, with CHAIN followed
    // by a new look at the program it loaded.
    std::array<handler, 256> optable{};
    std::string transcript;
    long long sentat = 0;
    long long lookedat = 0; // when the client was last looked at
    bool launched = false;
    bool configured = false;
    bool stoponentry = false;
    bool stoponerror = true;
    bool stopontrapped = false;
    // Every statement is checked while set (setattention): a step, a pause,
    // or the first statement after a stop.
    bool attention = false;
    bool pauserequested = false;
    stepmode step = stepnone;
    int stepdepth = 0;
    long stepline = 0;
    bool stopped = false;
    uint32_t stoppedat = 0;
    uint32_t resumeat = nowhere;
    bool resume = false;
    bool ending = false; // terminate or disconnect: the run ends
    bool disconnected = false;
    std::string stoppedtext;
};

void respond(session& s, const json& request, bool ok, const json& body = json::object(),
             const std::string& message = "") {
    json r = {{"seq", s.seq++},
              {"type", "response"},
              {"request_seq", numberfield(request, "seq")},
              {"success", ok},
              {"command", textfield(request, "command")}};
    if (!body.empty()) r["body"] = body;
    if (!ok) r["message"] = message;
    writemessage(s.ch, r);
}

void sendevent(session& s, const char* name, const json& body = json::object()) {
    json e = {{"seq", s.seq++}, {"type", "event"}, {"event", name}};
    if (!body.empty()) e["body"] = body;
    writemessage(s.ch, e);
}

void sendtranscript(session& s) {
    if (!s.transcript.empty()) sendevent(s, "output", {{"category", "stdout"}, {"output", s.transcript}});
    s.transcript.clear();
    s.sentat = nanosecondsnow();
}

void debughost::wrote(uint8_t c) {
    appendcp437(owner.transcript, c);
    inner.wrote(c);
}
void debughost::wrotetext(const uint8_t* text, size_t n) {
    for (size_t i = 0; i < n; ++i)
        appendcp437(owner.transcript, text[i]);
    inner.wrotetext(text, n);
}
void debughost::linefeed() {
    owner.transcript.push_back('\n');
    if (owner.transcript.size() >= outputsize) sendtranscript(owner);
    inner.linefeed();
}
void debughost::flush() {
    sendtranscript(owner);
    inner.flush();
}
void debughost::messagebox(const char* caption, const char* text) {
    sendtranscript(owner);
    sendevent(owner, "output", {{"category", "stderr"}, {"output", std::string(caption) + ": " + text + "\n"}});
    inner.messagebox(caption, text);
}

// ---- where the program is

// The map entry of the statement at offset p; -1 without one.
int entryat(const session& s, uint32_t p) { return p < s.entryof.size() ? s.entryof[p] : -1; }
// The line of offset p: its source line, or without a map the offset itself.
long lineat(const session& s, uint32_t p) {
    if (!s.hasmap) return long(p);
    int e = entryat(s, p);
    return e < 0 ? -1 : s.map.entries[size_t(e)].line;
}

std::string sourcename(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

json sourceof(const session& s, int file) {
    if (file < 0 || size_t(file) >= s.paths.size()) return json::object();
    return {{"name", sourcename(s.paths[size_t(file)])}, {"path", s.paths[size_t(file)]}};
}

struct frame {
    std::string name;
    uint32_t at;
};

// The frames of a stop: where the program is, then from the innermost out
// each FOR loop and each GOSUB level, at the line of its FOR or GOSUB. A
// FOR frame is named for its loop variable, the others by their line.
std::vector<frame> framesof(const session& s) {
    const corestate& c = s.rt->core;
    std::vector<frame> frames;
    frames.push_back({"", s.stoppedat});
    int f = c.forindex;
    for (int k = c.runtimegosubp - 1; k >= -1; --k) {
        int floor = k >= 0 ? c.gosubforindex[size_t(k)] : 0;
        for (; f > floor; --f) {
            const forlevel& l = c.forlevels[size_t(f)];
            frames.push_back({"FOR " + variablename(s.names, l.fortype, l.fornumber), l.foryes - 1});
        }
        if (k >= 0) frames.push_back({"", c.runtimegosubs[size_t(k)] - 1});
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].name.empty()) continue;
        int e = entryat(s, frames[i].at);
        std::string text = s.hasmap && e >= 0 ? s.map.entries[size_t(e)].text : "";
        size_t lead = text.find_first_not_of(" \t");
        frames[i].name = lead == std::string::npos ? "statement at " + std::to_string(frames[i].at) : text.substr(lead);
    }
    return frames;
}

json stacktrace(const session& s) {
    json list = json::array();
    std::vector<frame> frames = framesof(s);
    for (size_t i = 0; i < frames.size(); ++i) {
        json f = {{"id", i + 1}, {"name", frames[i].name}, {"line", lineat(s, frames[i].at)}, {"column", 1}};
        int e = entryat(s, frames[i].at);
        if (s.hasmap && e >= 0) f["source"] = sourceof(s, s.map.entries[size_t(e)].file);
        list.push_back(f);
    }
    return {{"stackFrames", list}, {"totalFrames", frames.size()}};
}

// ---- variables

// The elements of array n: their count, and the subscripts of element k.
struct arrayshape {
    int dims = 0;
    std::array<int, 8> lower{}, upper{};
    long count = 0;
};
arrayshape shapeof(const corestate& c, int n) {
    arrayshape sh;
    const arrayheader& a = c.arrayindex[size_t(n)];
    if (a.atype == 0 || a.adimensions == 0 || a.adimensions > 8 || a.apointer + 3 * a.adimensions > c.freespace.size())
        return sh;
    sh.dims = a.adimensions;
    sh.count = 1;
    for (int k = 0; k < sh.dims; ++k) {
        const uint8_t* d = &c.freespace[a.apointer + 3 * size_t(k)];
        sh.lower[size_t(k)] = d[0];
        sh.upper[size_t(k)] = int16_t(common::getword(d + 1));
        // Storage runs from subscript 0 in every dimension.
        sh.count *= long(sh.upper[size_t(k)]) + 1;
    }
    return sh;
}
std::string subscripts(const arrayshape& sh, long k) {
    std::array<long, 8> sub{};
    for (int d = sh.dims - 1; d >= 0; --d) {
        long span = long(sh.upper[size_t(d)]) + 1;
        sub[size_t(d)] = k % span;
        k /= span;
    }
    std::string t = "(";
    for (int d = 0; d < sh.dims; ++d)
        t += (d ? "," : "") + std::to_string(sub[size_t(d)]);
    return t + ")";
}
// The heap offset of element k of array n; nowhere when the element does
// not lie within the array's block.
uint32_t elementat(const corestate& c, int n, long k) {
    const arrayheader& a = c.arrayindex[size_t(n)];
    size_t size = a.atype == common::otfloatarray ? 4 : a.atype == common::otintarray ? 2 : descriptorsize;
    size_t at = a.apointer + 3 * size_t(a.adimensions) + size_t(k) * size;
    return at + size <= a.aend && a.aend <= c.freespace.size() ? uint32_t(at) : nowhere;
}

std::string elementtext(debugrun& rt, int n, long k) {
    corestate& c = rt.core;
    const arrayheader& a = c.arrayindex[size_t(n)];
    uint32_t at = elementat(c, n, k);
    if (at == nowhere) return "?";
    if (a.atype == common::otfloatarray) {
        float v;
        std::memcpy(&v, &c.freespace[at], sizeof v);
        return numbertext(v);
    }
    if (a.atype == common::otintarray) {
        int16_t v;
        std::memcpy(&v, &c.freespace[at], sizeof v);
        return std::to_string(v);
    }
    std::string text;
    readdescriptor(rt, &c.freespace[at], false, text);
    return quotedtext(text);
}

const char* kindname(int type) {
    switch (type) {
    case common::otstringvar:
    case common::otstringarray: return "string";
    case common::otintvar:
    case common::otintarray: return "integer";
    default: return "number";
    }
}

std::string scalartext(debugrun& rt, int type, int number) {
    corestate& c = rt.core;
    if (type == common::otfloatvar && size_t(number) < c.runtimedvars.size())
        return numbertext(c.runtimedvars[size_t(number)]);
    if (type == common::otintvar && size_t(number) < c.runtimeintvars.size())
        return std::to_string(c.runtimeintvars[size_t(number)]);
    if (type == common::otstringvar && uint32_t(number) < c.svindexmax) {
        std::string text;
        readdescriptor(rt, &c.svindex[descriptorsize * size_t(number)], false, text);
        return quotedtext(text);
    }
    return "?";
}

const char* modename(int16_t mode) {
    switch (mode) {
    case moderandom: return "RANDOM";
    case modeinput: return "INPUT";
    case modeoutput: return "OUTPUT";
    case modebinary: return "BINARY";
    case modeappend: return "APPEND";
    case modeserial: return "serial";
    default: return "?";
    }
}

json variablesof(session& s, long ref, long start, long count) {
    debugrun& rt = *s.rt;
    corestate& c = rt.core;
    json list = json::array();
    if (ref == scopevariables) {
        for (const namedvariable& n : s.names.variables) {
            if (common::isarraykind(uint8_t(n.type))) continue;
            list.push_back({{"name", n.name},
                            {"value", scalartext(rt, n.type, n.number)},
                            {"type", kindname(n.type)},
                            {"variablesReference", 0}});
        }
    } else if (ref == scopearrays) {
        for (int n = 0; n < maxarrays; ++n) {
            arrayshape sh = shapeof(c, n);
            if (sh.dims == 0) continue;
            int type = c.arrayindex[size_t(n)].atype;
            std::string dims;
            for (int d = 0; d < sh.dims; ++d)
                dims += (d ? ", " : "") + std::to_string(sh.lower[size_t(d)]) + " TO " +
                        std::to_string(sh.upper[size_t(d)]);
            list.push_back({{"name", variablename(s.names, type, n)},
                            {"value", std::string(kindname(type)) + " array (" + dims + ")"},
                            {"variablesReference", arrayref + n},
                            {"indexedVariables", sh.count}});
        }
    } else if (ref == scopefiles) {
        for (const fcblayout& b : rt.files.fcbs) {
            if (b.usernumber == 0) continue;
            std::string value = modename(b.opentype);
            if (b.opentype == moderandom || b.opentype == modebinary)
                value += ", position " + std::to_string(b.fposition);
            else if (b.filenumber)
                value += ", position " + std::to_string(std::ftell(b.filenumber.get()));
            if (b.opentype == moderandom) value += ", record length " + std::to_string(b.flength);
            if (b.eofstatus) value += ", at its end";
            list.push_back({{"name", "#" + std::to_string(b.usernumber)}, {"value", value}, {"variablesReference", 0}});
        }
    } else if (ref >= arrayref && ref < arrayref + maxarrays) {
        int n = int(ref - arrayref);
        arrayshape sh = shapeof(c, n);
        long from = std::max(0L, start);
        long to = count > 0 ? std::min(sh.count, from + count) : sh.count;
        for (long k = from; k < to; ++k)
            list.push_back({{"name", subscripts(sh, k)}, {"value", elementtext(rt, n, k)}, {"variablesReference", 0}});
    }
    return {{"variables", list}};
}

// The value text of setVariable for a variable of kind `type`: a string
// with or without its quotes, a number as VAL reads it.
std::string unquoted(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        std::string s;
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            s += v[i];
            if (v[i] == '"' && v[i + 1] == '"') ++i;
        }
        return s;
    }
    return v;
}

// Sets a variable or array element from the text of the client; false
// with the reason when it cannot.
bool setvariable(session& s, long ref, const std::string& name, const std::string& value, std::string& shown) {
    debugrun& rt = *s.rt;
    corestate& c = rt.core;
    float number = float(scannumber(value));
    if (ref == scopevariables) {
        for (const namedvariable& n : s.names.variables) {
            if (n.name != name || common::isarraykind(uint8_t(n.type))) continue;
            if (n.type == common::otstringvar)
                putstring(rt, uint16_t(n.number), unquoted(value));
            else if (n.type == common::otintvar && size_t(n.number) < c.runtimeintvars.size())
                c.runtimeintvars[size_t(n.number)] = common::toint16(number);
            else if (n.type == common::otfloatvar && size_t(n.number) < c.runtimedvars.size())
                c.runtimedvars[size_t(n.number)] = number;
            shown = scalartext(rt, n.type, n.number);
            return true;
        }
        shown = "no variable " + name;
        return false;
    }
    if (ref >= arrayref && ref < arrayref + maxarrays) {
        int n = int(ref - arrayref);
        arrayshape sh = shapeof(c, n);
        for (long k = 0; k < sh.count; ++k) {
            uint32_t at = elementat(c, n, k);
            if (subscripts(sh, k) != name || at == nowhere) continue;
            int type = c.arrayindex[size_t(n)].atype;
            if (type == common::otstringarray) {
                putastring(rt, at, unquoted(value));
            } else if (type == common::otintarray) {
                int16_t v = common::toint16(number);
                std::memcpy(&c.freespace[at], &v, sizeof v);
            } else {
                std::memcpy(&c.freespace[at], &number, sizeof number);
            }
            shown = elementtext(rt, n, k);
            return true;
        }
    }
    shown = "no element " + name;
    return false;
}

// ---- breakpoints

// Where a breakpoint on line `line` of file `file` stands: the first
// statement of the nearest line from it on that has one.
int fileindex(const session& s, const std::string& path);

void placebreakpoint(const session& s, breakpoint& b) {
    b.verified = false;
    b.line = b.asked;
    b.offset = nowhere;
    b.file = s.hasmap ? fileindex(s, b.path) : 0;
    if (b.file < 0) return;
    if (!s.hasmap) {
        // By statement offsets: the line is the offset of a statement.
        if (b.line >= 0 && size_t(b.line) < s.entryof.size()) {
            b.offset = uint32_t(b.line);
            b.verified = true;
        }
        return;
    }
    const common::mapentry* best = nullptr;
    for (const common::mapentry& e : s.map.entries)
        if (e.file == b.file && e.line >= b.line && (!best || e.line < best->line)) best = &e;
    if (!best) return;
    b.line = best->line;
    b.offset = best->offset;
    b.verified = true;
}

void rewatch(session& s) {
    std::fill(s.watch.begin(), s.watch.end(), s.attention ? 1 : 0);
    for (const breakpoint& b : s.breakpoints)
        if (b.verified && b.offset < watchsize) s.watch[b.offset] = 1;
}

void setattention(session& s, bool on) {
    if (s.attention == on) return;
    s.attention = on;
    rewatch(s);
}

int fileindex(const session& s, const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    std::string wanted = real ? real : path;
    std::free(real);
    for (size_t k = 0; k < s.paths.size(); ++k)
        if (s.paths[k] == wanted) return int(k);
    for (size_t k = 0; k < s.paths.size(); ++k)
        if (sourcename(s.paths[k]) == sourcename(wanted)) return int(k);
    return -1;
}

bool hitmatches(const std::string& condition, long hits) {
    size_t i = condition.find_first_not_of(" ");
    if (i == std::string::npos) return true;
    std::string op;
    while (i < condition.size() && std::strchr("<>=%!", condition[i]))
        op += condition[i++];
    long n = std::strtol(condition.c_str() + i, nullptr, 10);
    if (op == "==" || op == "=") return hits == n;
    if (op == ">") return hits > n;
    if (op == "%") return n > 0 && hits % n == 0;
    return hits >= n; // N alone, or >= N
}

// ---- stopping

void handle(session& s, const json& request);

// Stops the program before the statement at `at` and serves the client
// until it resumes the run or ends it.
void stop(session& s, const char* reason, uint32_t at, const std::string& text = "") {
    sendtranscript(s);
    s.rt->host.flush();
    s.stopped = true;
    s.stoppedat = at;
    s.step = stepnone;
    s.pauserequested = false;
    s.resume = false;
    json body = {{"reason", reason}, {"threadId", threadid}, {"allThreadsStopped", true}};
    if (!text.empty()) {
        body["text"] = text;
        body["description"] = text;
    }
    sendevent(s, "stopped", body);
    while (!s.resume && !s.ending) {
        json m;
        if (readmessage(s.ch, m, -1))
            handle(s, m);
        else if (s.ch.ended)
            s.ending = true;
    }
    s.stopped = false;
    s.resumeat = at;
    setattention(s, true);
}

// Whether the condition of breakpoint b holds now (an expression that
// cannot be evaluated stops, with the reason as an output).
bool conditionholds(session& s, const breakpoint& b) {
    if (b.condition.find_first_not_of(" ") == std::string::npos) return true;
    std::string result;
    bool isstring = false;
    float number = 0;
    if (!evaluateexpression(*s.rt, s.names, b.condition, result, isstring, number)) {
        sendevent(s, "output", {{"category", "console"}, {"output", "condition " + b.condition + ": " + result + "\n"}});
        return true;
    }
    return !isstring && istrue(common::toint16(number));
}

// The check before the statement at p, made when s.attention is set or a
// breakpoint starts at p (or p lies beyond the table).
[[gnu::noinline]] void checkstatement(session& s, uint32_t p) {
    const corestate& c = s.rt->core;
    bool resumed = p == s.resumeat;
    s.resumeat = nowhere;
    setattention(s, s.step != stepnone || s.pauserequested);
    if (s.pauserequested) {
        stop(s, "pause", p);
        return;
    }
    if (s.step != stepnone) {
        int depth = c.runtimegosubp;
        long line = lineat(s, p);
        bool there = false;
        switch (s.step) {
        case stepover: there = depth < s.stepdepth || (depth == s.stepdepth && line != s.stepline); break;
        case stepin: there = depth != s.stepdepth || line != s.stepline; break;
        case stepout: there = depth < s.stepdepth; break;
        default: break;
        }
        // A statement without a line of its own (the end) is not a place to stop.
        if (there && line >= 0) {
            stop(s, "step", p);
            return;
        }
    }
    if (resumed) return;
    for (breakpoint& b : s.breakpoints) {
        if (!b.verified || b.offset != p || !conditionholds(s, b)) continue;
        ++b.hits;
        if (!hitmatches(b.hitcondition, b.hits)) continue;
        stop(s, "breakpoint", p);
        return;
    }
}

// Reads what the client has sent, without waiting, and serves it.
void serveclient(session& s) {
    json m;
    while (readmessage(s.ch, m, 0))
        handle(s, m);
    if (s.ch.ended) s.ending = true;
}

// The run's poll of the host, with the client served first. A pause that
// comes while the program waits for input stops it in the waiting
// statement.
int debugpoll(corerun& r, int waitms) {
    session& s = static_cast<debugrun&>(r).owner;
    long long now = nanosecondsnow();
    if (waitms > 0 || now - s.lookedat > clientnanoseconds) {
        s.lookedat = now;
        serveclient(s);
    }
    if (s.pauserequested && waitms > 0 && !s.ending) {
        s.pauserequested = false;
        stop(s, "pause", r.core.statementstart);
        s.resumeat = nowhere;
    }
    if (s.ending) return 1;
    if (!s.transcript.empty() && now - s.sentat > outputnanoseconds) sendtranscript(s);
    return pollhost(r, waitms);
}

// A run-time error trapped into ERR: with the filter on, the program stops
// in the statement that raised it, which then carries on as trapped.
void trapped(corerun& r, int n) {
    session& s = static_cast<debugrun&>(r).owner;
    if (!s.stopontrapped || s.ending) return;
    std::string where = errorsourceline(*s.rt);
    stop(s, "exception", r.core.statementstart,
         "trapped run-time error " + std::to_string(n) + (where.empty() ? "" : " " + where));
    s.resumeat = nowhere;
}

// The loop of execute with the check before a statement the watch table
// marks; kept apart from the rest of the run so that it stays as tight.
[[gnu::noinline]] void runstatements(corerun& rt, session& s, const uint8_t* watch) {
    corestate& c = rt.core;
    const quickstmt* q = c.done ? nullptr : quickat(c, c.runpoint);
    while (q) {
        if (messagecheck(rt) > 0) {
            c.done = 1;
            return;
        }
        uint32_t p = c.runpoint;
        if (p >= watchsize || watch[p]) [[unlikely]] {
            checkstatement(s, p);
            if (s.ending) {
                c.done = 1;
                return;
            }
        }
        q = q->exec(rt, *q);
    }
}

// The run: the loop of execute, with the check before every statement
// that has a breakpoint or while a step or a pause is on. A fatal error
// stops the program before its message is shown.
int run(session& s) {
    debugrun& rt = *s.rt;
    corestate& c = rt.core;
    int code = 0;
    // The one place the debugger catches the end of a run, as the shell's
    // run loop does.
    try {
        startexecution(rt);
        if (s.stoponentry) stop(s, "entry", c.runpoint);
        runstatements(rt, s, s.watch.data());
    } catch (const runend& e) {
        if (e.report && s.stoponerror && !s.ending) {
            std::string where = errorsourceline(rt);
            std::string text = "run-time error " + std::to_string(e.code) + (where.empty() ? "" : " " + where);
            stop(s, "exception", c.statementstart, text);
        }
        if (e.report) showrterror(rt, e.code);
        code = e.code;
    }
    return code;
}

// ---- the requests

void resumewith(session& s, stepmode m) {
    const corestate& c = s.rt->core;
    s.step = m;
    s.stepdepth = c.runtimegosubp;
    s.stepline = lineat(s, s.stoppedat);
    s.resume = true;
}

bool readtext(const std::string& path, std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return true;
}

std::string absolute(const std::string& path, const std::string& base) {
    std::string p = path;
    if (!p.empty() && p[0] != '/' && access(p.c_str(), F_OK) != 0) {
        size_t slash = base.rfind('/');
        if (slash != std::string::npos) p = base.substr(0, slash + 1) + p;
    }
    char* real = realpath(p.c_str(), nullptr);
    std::string r = real ? real : p;
    std::free(real);
    return r;
}

// Puts file `path` on descriptor fd (reading or writing); false when it
// cannot be opened.
bool redirect(const std::string& path, int fd, int flags) {
    int f = open(path.c_str(), flags, 0644);
    if (f < 0) return false;
    dup2(f, fd);
    close(f);
    return true;
}

// A breakpoint as the client is shown it. One in a source of another
// program stays, unverified, for a CHAIN to that program.
json breakpointjson(const session& s, const breakpoint& b) {
    json j = {{"id", b.id}, {"verified", b.verified}, {"line", b.line}};
    if (!b.verified)
        j["message"] = b.file < 0 ? "not a source of the program loaded" : "no statement on or after this line";
    if (s.hasmap && b.file >= 0) j["source"] = sourceof(s, b.file);
    return j;
}

// Takes in the program now loaded (the first, or the one a CHAIN loaded):
// its statement map, the names from a compile of its source (`source`, or
// the one the map names), and the breakpoints placed in it.
void loadview(session& s, const std::string& source) {
    const corestate& c = s.rt->core;
    const std::string& program = c.programfile;
    std::string maptext;
    s.map = {};
    s.paths.clear();
    s.hasmap = readtext(common::mappath(program), maptext) && common::readmap(maptext, s.map);
    size_t size = c.runtime.size();
    // A map left from another compile of the program would name wrong lines.
    if (s.hasmap && (size < 2 || s.map.codesize != size - 2)) s.hasmap = false;
    for (size_t k = 0; s.hasmap && k < s.map.files.size(); ++k)
        s.paths.push_back(absolute(s.map.files[k], program));
    s.entryof.assign(size, -1);
    for (size_t i = 0; s.hasmap && i < s.map.entries.size(); ++i) {
        size_t from = s.map.entries[i].offset;
        size_t to = i + 1 < s.map.entries.size() ? s.map.entries[i + 1].offset : size;
        for (size_t p = from; p < to && p < size; ++p)
            s.entryof[p] = int(i);
    }
    std::string from = !source.empty() ? source : s.paths.empty() ? "" : s.paths[0];
    s.names = programnames{};
    if (!from.empty())
        compilenames(s.names, absolute(from, program));
    else
        s.names.why = "no source is known for " + program;
    for (breakpoint& b : s.breakpoints)
        placebreakpoint(s, b);
    rewatch(s);
    if (!s.hasmap)
        sendevent(s, "output",
                  {{"category", "console"},
                   {"output", "No statement map belongs to " + program +
                                  ": debugging by statement offsets (a line is a statement's offset).\n"}});
    if (!s.names.known)
        sendevent(s, "output", {{"category", "console"}, {"output", "Variables have no names: " + s.names.why + "\n"}});
}

// CHAIN: the run time's, then a look at the program it loaded, whose
// breakpoints the client is told of again.
void chained(corerun& r, int rtcmd) {
    session& s = static_cast<debugrun&>(r).owner;
    runtime::optable[common::opchain](r, rtcmd);
    sendtranscript(s);
    loadview(s, "");
    sendevent(s, "output", {{"category", "console"}, {"output", "CHAIN: now running " + r.core.programfile + "\n"}});
    for (const breakpoint& b : s.breakpoints)
        sendevent(s, "breakpoint", {{"reason", "changed"}, {"breakpoint", breakpointjson(s, b)}});
}

// launch: program (the executable), stopOnEntry, host (headless, tty or
// gui; otherwise chosen as wtwlib11 chooses), input (a file of keys for
// the headless host; without it the keyboard stays quiet), transcript (a
// file for the headless host's transcript), terminal (the device of the
// terminal host), source (the program's source when the map's is elsewhere).
void launch(session& s, const json& request) {
    const json& args = request.contains("arguments") ? request["arguments"] : json::object();
    s.program = textfield(args, "program");
    s.stoponentry = flagfield(args, "stopOnEntry");
    if (s.program.empty()) {
        respond(s, request, false, json::object(), "launch needs the program (its executable)");
        return;
    }
    std::string input = textfield(args, "input"), transcript = textfield(args, "transcript");
    std::string terminal = textfield(args, "terminal");
    if (!terminal.empty() && (!redirect(terminal, 0, O_RDWR) || !redirect(terminal, 1, O_RDWR))) {
        respond(s, request, false, json::object(), "cannot open the terminal " + terminal);
        return;
    }
    if (!input.empty() && !redirect(input, 0, O_RDONLY)) {
        respond(s, request, false, json::object(), "cannot open the input " + input);
        return;
    }
    if (!transcript.empty() && !redirect(transcript, 1, O_WRONLY | O_CREAT | O_TRUNC)) {
        respond(s, request, false, json::object(), "cannot write the transcript " + transcript);
        return;
    }
    std::string name = textfield(args, "host");
    if (name.empty())
        name = std::string(hostchoice(std::getenv("WTW_DISPLAY"), std::getenv("DISPLAY"),
                                      std::getenv("WAYLAND_DISPLAY"), !terminal.empty()));
    s.inner = makehost(name);
    if (!s.inner) {
        respond(s, request, false, json::object(), "no host " + name + "; use " + hostnames);
        return;
    }
    s.shown = std::make_unique<debughost>(*s.inner, s);
    s.rt = std::make_unique<debugrun>(*s.shown, s);
    debugrun& rt = *s.rt;
    rt.poll = debugpoll;
    rt.trappederror = trapped;
    rt.shell.estring = s.program;
    int rc = readrt(rt, s.program.c_str(), 0);
    if (rc != 0) {
        twerror(rt, rc, s.program.c_str());
        respond(s, request, false, json::object(), "cannot load " + s.program + ": error " + std::to_string(rc));
        s.rt.reset();
        return;
    }
    s.optable = runtime::optable;
    s.optable[common::opchain] = chained;
    rt.optable = s.optable.data();
    selectcellfont(rt.shell);
    SetWindowSize(rt);
    screenstart(rt);
    s.launched = true;
    respond(s, request, true);
    loadview(s, textfield(args, "source"));
    sendevent(s, "initialized");
}

void setbreakpoints(session& s, const json& request) {
    const json& args = request.contains("arguments") ? request["arguments"] : json::object();
    std::string path = args.contains("source") ? textfield(args["source"], "path") : "";
    std::vector<breakpoint> kept;
    for (const breakpoint& b : s.breakpoints)
        if (b.path != path) kept.push_back(b);
    json shown = json::array();
    if (args.contains("breakpoints") && args["breakpoints"].is_array()) {
        for (const json& want : args["breakpoints"]) {
            breakpoint b;
            b.id = s.nextid++;
            b.path = path;
            b.asked = int(numberfield(want, "line"));
            b.condition = textfield(want, "condition");
            b.hitcondition = textfield(want, "hitCondition");
            placebreakpoint(s, b);
            shown.push_back(breakpointjson(s, b));
            kept.push_back(b);
        }
    }
    s.breakpoints = kept;
    rewatch(s);
    respond(s, request, true, {{"breakpoints", shown}});
}

void evaluaterequest(session& s, const json& request) {
    const json& args = request.contains("arguments") ? request["arguments"] : json::object();
    if (!s.stopped) {
        respond(s, request, false, json::object(), "the program is running");
        return;
    }
    std::string result;
    bool isstring = false;
    float number = 0;
    bool ok = evaluateexpression(*s.rt, s.names, textfield(args, "expression"), result, isstring, number);
    if (ok)
        respond(s, request, true, {{"result", result}, {"type", isstring ? "string" : "number"}, {"variablesReference", 0}});
    else
        respond(s, request, false, json::object(), result);
}

void handle(session& s, const json& request) {
    if (textfield(request, "type") != "request") return;
    std::string command = textfield(request, "command");
    const json& args = request.contains("arguments") ? request["arguments"] : json::object();
    bool needsrun = command != "initialize" && command != "launch" && command != "disconnect" &&
                    command != "terminate" && command != "threads" && command != "setExceptionBreakpoints";
    if (needsrun && !s.launched) {
        respond(s, request, false, json::object(), "no program is launched");
        return;
    }
    bool needsstop = command == "stackTrace" || command == "scopes" || command == "variables" ||
                     command == "setVariable" || command == "continue" || command == "next" ||
                     command == "stepIn" || command == "stepOut";
    if (needsstop && !s.stopped) {
        respond(s, request, false, json::object(), "the program is running");
        return;
    }
    if (command == "initialize") {
        json filters = json::array({{{"filter", "error"}, {"label", "Run-time errors"}, {"default", true}},
                                    {{"filter", "trapped"}, {"label", "Trapped run-time errors"}, {"default", false}}});
        respond(s, request, true,
                {{"supportsConfigurationDoneRequest", true},
                 {"supportsConditionalBreakpoints", true},
                 {"supportsHitConditionalBreakpoints", true},
                 {"supportsSetVariable", true},
                 {"supportsEvaluateForHovers", true},
                 {"supportsTerminateRequest", true},
                 {"exceptionBreakpointFilters", filters}});
    } else if (command == "launch") {
        launch(s, request);
    } else if (command == "setBreakpoints") {
        setbreakpoints(s, request);
    } else if (command == "setExceptionBreakpoints") {
        s.stoponerror = s.stopontrapped = false;
        if (args.contains("filters") && args["filters"].is_array())
            for (const json& f : args["filters"]) {
                if (f.is_string() && f.get<std::string>() == "error") s.stoponerror = true;
                if (f.is_string() && f.get<std::string>() == "trapped") s.stopontrapped = true;
            }
        respond(s, request, true);
    } else if (command == "configurationDone") {
        s.configured = true;
        respond(s, request, true);
    } else if (command == "threads") {
        respond(s, request, true, {{"threads", json::array({{{"id", threadid}, {"name", "program"}}})}});
    } else if (command == "stackTrace") {
        respond(s, request, true, stacktrace(s));
    } else if (command == "scopes") {
        respond(s, request, true,
                {{"scopes", json::array({{{"name", "Variables"}, {"variablesReference", scopevariables}, {"expensive", false}},
                                         {{"name", "Arrays"}, {"variablesReference", scopearrays}, {"expensive", false}},
                                         {{"name", "Files"}, {"variablesReference", scopefiles}, {"expensive", false}}})}});
    } else if (command == "variables") {
        respond(s, request, true,
                variablesof(s, numberfield(args, "variablesReference"), numberfield(args, "start"),
                            numberfield(args, "count")));
    } else if (command == "setVariable") {
        std::string shown;
        if (setvariable(s, numberfield(args, "variablesReference"), textfield(args, "name"), textfield(args, "value"),
                        shown))
            respond(s, request, true, {{"value", shown}});
        else
            respond(s, request, false, json::object(), shown);
    } else if (command == "evaluate") {
        evaluaterequest(s, request);
    } else if (command == "continue") {
        respond(s, request, true, {{"allThreadsContinued", true}});
        resumewith(s, stepnone);
    } else if (command == "next" || command == "stepIn" || command == "stepOut") {
        respond(s, request, true);
        resumewith(s, command == "next" ? stepover : command == "stepIn" ? stepin : stepout);
    } else if (command == "pause") {
        respond(s, request, true);
        if (!s.stopped) {
            s.pauserequested = true;
            setattention(s, true);
        }
    } else if (command == "disconnect") {
        respond(s, request, true);
        s.ending = s.disconnected = true;
    } else if (command == "terminate") {
        respond(s, request, true);
        s.ending = true;
    } else {
        respond(s, request, false, json::object(), "the request " + command + " is not supported");
    }
}

} // namespace

int serve(channel& ch) {
    session s(ch);
    // Until the configuration is done: initialize, launch, the breakpoints.
    while (!(s.launched && s.configured) && !s.ending) {
        json m;
        if (readmessage(ch, m, -1))
            handle(s, m);
        else if (ch.ended)
            s.ending = true;
    }
    if (!s.launched) return 0;
    int code = run(s);
    debugrun& rt = *s.rt;
    rt.host.flush();
    rt.host.endofrun();
    cleanup(rt);
    sendtranscript(s);
    if (!s.disconnected) {
        sendevent(s, "exited", {{"exitCode", code}});
        sendevent(s, "terminated");
        // The client ends the session with a disconnect.
        while (!s.disconnected && !ch.ended) {
            json m;
            if (!readmessage(ch, m, -1)) continue;
            std::string command = textfield(m, "command");
            if (command == "disconnect" || command == "terminate") {
                respond(s, m, true);
                s.disconnected = command == "disconnect";
            } else {
                respond(s, m, false, json::object(), "the program has ended");
            }
        }
    }
    return code;
}

} // namespace debugger
