// Fuzz target: any bytes as what a client sends the debug adapter, read by
// its framing reader and served by its session, for one fixed program (a
// FOR loop, nested GOSUBs, an array, a string, an open file, a trapped
// error, a loop long enough to poll the host, and INPUT) that the adapter
// launches whatever the launch request names, on a
// host that shows nothing. So breakpoints, steps, stack traces, variables,
// setVariable and evaluate reach a real run. The bytes come through a pipe
// whose writing end is closed, so the adapter never waits: when they are
// used up, the session ends as when the client goes away.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/compiler.h"
#include "debugger/dap.h"
#include "fuzz/harness.h"

namespace {

// The first lines are those of tests/dap/subs.bas, so the breakpoints of
// the recorded sessions in the seeds fall on statements.
constexpr const char* program = R"(REM A program of subroutines, loops, strings and arrays to debug
DIM A(5)
N$ = "HELLO"
X = 1
FOR I% = 1 TO 5
  A(I%) = I% * 10
NEXT I%

GOSUB 100
PRINT "X ="; X; " N$ = "; N$; " A(3) ="; A(3)
GOSUB 300: END
100 REM the subroutine: no statement on this line
X = X + 1
GOSUB 200
PRINT "IN SUB"; X
RETURN
200 PRINT "DEEPER"
RETURN
300 OPEN "out.txt" FOR OUTPUT AS #3
PRINT #3, N$; A(2)
SETERRLEVEL 5
Z = 0
Y = 1 / Z
CLOSE #3
FOR J = 1 TO 600
K$ = INKEY$
NEXT J
INPUT "Name"; W$
RETURN
)";

// Polls a run may make before its window closes; the run time polls every
// 256 statements or so, and on every call while it waits for a key.
constexpr int maxpolls = 400;

// Shows nothing, has no keys, and closes the window when the program waits
// for one or has used up its polls.
struct sessionhost final : fuzz::quiethost {
    int polls = 0;
    bool nextevent(runtime::event& ev, int waitms) override {
        ev = runtime::event{};
        if (++polls > maxpolls || waitms > 0) {
            ev.kind = runtime::evclose;
            return true;
        }
        return false;
    }
};

// The program and its map, compiled once.
struct compiled {
    std::vector<uint8_t> exe;
    std::string path; // of the executable, beside its source and map
};

const compiled& executable() {
    static const compiled made = [] {
        fuzz::inworkfolder here;
        const std::string dir = fuzz::workfolder();
        fuzz::scratchfile source(dir + "/subs.bas");
        source.write(reinterpret_cast<const uint8_t*>(program), std::char_traits<char>::length(program));
        compiler::compilestate cs;
        cs.sourcefile = source.path;
        cs.ofile = dir + "/subs.EXE";
        if (compiler::main(cs) != 0 || !cs.output.executablemade) {
            std::fprintf(stderr, "the program of the debug adapter target does not compile\n");
            std::abort();
        }
        compiled c;
        c.exe = fuzz::readwhole(cs.ofile);
        c.path = cs.ofile;
        return c;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::absolutepaths(argc, argv);
    executable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inworkfolder here;
    const compiled& c = executable();
    static fuzz::scratchfile exe(c.path);
    exe.write(c.exe.data(), c.exe.size());

    static const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) std::abort();

    debugger::channel ch;
    ch.in = fuzz::inputpipe(data, size);
    ch.out = nothing;
    debugger::fixedlaunch fixed{c.path, [] { return std::make_unique<sessionhost>(); }};
    debugger::serve(ch, &fixed);
    close(ch.in);
    return 0;
}
