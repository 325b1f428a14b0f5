// wtwdbg, the debugger: runs a compiled program under the debug adapter
// protocol, spoken on its own stdin and stdout, while the program's screen
// goes to its host (headless, the terminal or the window). It sits above
// both the run time and the compiler: the compiler's name tables give the
// variables their names and compile the expressions it evaluates, which the
// run time then runs over the program's variables.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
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

// ---- inspect.cpp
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

// ---- session.cpp
// Runs the adapter until the client disconnects; returns the exit code.
int serve(channel& ch);

} // namespace debugger
