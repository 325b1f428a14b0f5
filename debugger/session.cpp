// The adapter's session: the requests of the debug adapter protocol, the
// program's run with a check before every statement, breakpoints, steps
// and stops (what a stop shows is view.cpp's). The client's messages are
// read between statements: on a poll of the host while the program runs,
// and waiting for them while it is stopped.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/dap.h"
#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"

namespace debugger {

namespace {

using namespace runtime;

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
        long line = placeof(s, p);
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
    c.watched = true; // every statement is looked at before it runs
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
    s.stepline = placeof(s, s.stoppedat);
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
    // A relative name is looked for beside `base` first: the map names files
    // as the compile opened them, which was in the program's folder as a
    // rule, not in the debugger's.
    size_t slash = base.rfind('/');
    if (!p.empty() && p[0] != '/' && slash != std::string::npos) {
        std::string beside = base.substr(0, slash + 1) + p;
        if (access(beside.c_str(), F_OK) == 0) p = beside;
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
    // The run of the program launched lives until the session ends: its
    // statements may be what is serving this request.
    if (s.launched) {
        respond(s, request, false, json::object(), "a program is launched already");
        return;
    }
    s.program = s.fixed ? s.fixed->program : textfield(args, "program");
    s.stoponentry = flagfield(args, "stopOnEntry");
    if (s.program.empty()) {
        respond(s, request, false, json::object(), "launch needs the program (its executable)");
        return;
    }
    std::string input, transcript, terminal, source;
    if (!s.fixed) {
        input = textfield(args, "input");
        transcript = textfield(args, "transcript");
        terminal = textfield(args, "terminal");
        source = textfield(args, "source");
    }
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
    s.inner = s.fixed ? s.fixed->makehost() : makehost(name);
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
    loadview(s, source);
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

int serve(channel& ch, const fixedlaunch* fixed) {
    session s(ch, fixed);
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
