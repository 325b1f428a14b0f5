// wtwdbg, the debugger: runs a compiled program under the debug adapter
// protocol, spoken on its own stdin and stdout, while the program's screen
// goes to its host (headless, the terminal or the window). It sits above
// both the run time and the compiler: the compiler's name tables give the
// variables their names and compile the expressions it evaluates, which the
// run time then runs over the program's variables.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/statementmap.h"
#include "compiler/core/compiler.h"
#include "runtime/shell/shell.h"

namespace debugger {

using json = nlohmann::json;

// ---- protocol.cpp
// Messages framed by a Content-Length header, read from and written to two
// descriptors.
struct channel {
    int in = 0;
    int out = 1;
    std::string pending; // bytes read and not yet taken as a message
    bool ended = false;  // the other end closed its side
};
// Takes one message: waitms < 0 waits for it, 0 takes only one already
// there. False when none came (ended tells whether none will).
bool readmessage(channel& ch, json& message, int waitms);
void writemessage(channel& ch, const json& message);
// Fields of a message that may be missing or of another kind.
std::string textfield(const json& j, const char* key, const std::string& otherwise = "");
long long numberfield(const json& j, const char* key, long long otherwise = 0);
bool flagfield(const json& j, const char* key, bool otherwise = false);

// ---- names.cpp
// A variable of the program as the compiler numbered it.
struct namedvariable {
    std::string name; // with its suffix: A, N$, I%
    int type = 0;     // operand type: 2 string, 3 float, 6 integer; arrays 4, 5, 7
    int number = 0;   // within its kind (the arrays share one count)
};
// What the compile of the program's source gives the debugger: the names,
// and the compile itself, kept to compile expressions against.
struct programnames {
    bool known = false; // the source was found and compiled
    std::string why;    // when not known
    std::vector<namedvariable> variables;
    std::unique_ptr<compiler::compilestate> cs;
};
// Compiles the source at path (into a scratch executable) for its names.
void compilenames(programnames& pn, const std::string& source);
// The name of variable `number` of operand type `type` (arrays: 4, 5 or 7).
std::string variablename(const programnames& pn, int type, int number);
// A string as the debugger shows it: in quotes, a quote inside doubled.
std::string quotedtext(const std::string& s);
// Evaluates an expression of the dialect over the program's variables:
// compiled by the compiler against the program's names, run by the run
// time. False with the reason in `result` when it cannot be.
bool evaluateexpression(runtime::runstate& rt, programnames& pn, const std::string& text, std::string& result,
                        bool& isstring, float& number);

// ---- session.cpp: the session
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
struct debugrun : runtime::runstate {
    debugrun(runtime::host& h, session& s) : runstate(h), owner(s) {}
    session& owner;
};

// The program's host seen through the debugger: everything goes to the
// host the program runs on, and the transcript is kept for output events
// as well.
struct debughost final : runtime::host {
    debughost(runtime::host& h, session& s) : inner(h), owner(s) {}
    runtime::host& inner;
    session& owner;
    runtime::cellsize openwindow(const runtime::windowlayout& l, const runtime::screenview& v) override { return inner.openwindow(l, v); }
    bool nextevent(runtime::event& ev, int waitms) override { return inner.nextevent(ev, waitms); }
    void drawcells(int row, int col, const uint8_t* text, uint16_t color, int n) override {
        inner.drawcells(row, col, text, color, n);
    }
    void scrollup(int top, int left, int bottom, int right) override { inner.scrollup(top, left, bottom, right); }
    void caret(int row, int col, bool shown) override { inner.caret(row, col, shown); }
    void beep() override { inner.beep(); }
    void messagebox(const char* caption, const char* text) override;
    void setbutton(int slot, const runtime::buttonlayout* b) override { inner.setbutton(slot, b); }
    void setmenu(const runtime::menulayout& m) override { inner.setmenu(m); }
    void wrote(uint8_t c) override;
    void wrotetext(const uint8_t* text, size_t n) override;
    void linefeed() override;
    void flush() override;
    void endofrun() override { inner.endofrun(); }
    void keyroom(int bytes) override { inner.keyroom(bytes); }
    bool mousepresent() override { return inner.mousepresent(); }
};

// A launch the process running the adapter decides (a harness that runs
// it in itself): the program and its host are these whatever the launch
// asks, and the launch opens no file it names (terminal, input,
// transcript, source).
struct fixedlaunch {
    std::string program;
    std::function<std::unique_ptr<runtime::host>()> makehost;
};

struct session {
    session(channel& c, const fixedlaunch* f) : ch(c), fixed(f) {}
    channel& ch;
    const fixedlaunch* fixed; // null: the launch decides
    int seq = 1;
    std::unique_ptr<runtime::host> inner;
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
    std::array<runtime::handler, 256> optable{};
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
    long stepline = 0; // placeof the line a step started on
    bool stopped = false;
    uint32_t stoppedat = 0;
    uint32_t resumeat = nowhere;
    bool resume = false;
    bool ending = false; // terminate or disconnect: the run ends
    bool disconnected = false;
};

// Runs the adapter until the client disconnects; returns the exit code.
int serve(channel& ch, const fixedlaunch* fixed = nullptr);

// ---- view.cpp: what a stop shows
// The map entry of the statement at offset p (-1: none), and its line: the
// source line, or without a map the offset itself.
int entryat(const session& s, uint32_t p);
long lineat(const session& s, uint32_t p);
// The line of offset p as a step tells lines apart: its map entry (lines of
// two files may have the same number), or without a map the offset; -1
// for none.
long placeof(const session& s, uint32_t p);
// A source of the map (its index) as the protocol names it.
json sourceof(const session& s, int file);
std::string sourcename(const std::string& path);
// The body of a stackTrace response.
json stacktrace(const session& s);
// The body of a variables response: a scope, or elements start.. of an
// array (count 0: all).
json variablesof(session& s, long ref, long start, long count);
// setVariable: false with the reason in `shown` when there is no such
// variable or element; else its new value as shown.
bool setvariable(session& s, long ref, const std::string& name, const std::string& value, std::string& shown);

} // namespace debugger
