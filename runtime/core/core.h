// The run-time core: the loaded program, its variables, arrays and string
// store, the interpreter loop and the expression evaluator. Handlers read
// their operands from the bytecode at `runpoint` and advance it exactly past
// them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/bytes.h"
#include "common/image.h"
#include "common/numconv.h"
#include "common/opcodes.h"
#include "common/operands.h"
#include "common/walk.h"

namespace runtime {

struct host;
struct corerun;

// Capacities.
constexpr int maxarrays = 100;
constexpr int maxfor = 50;
constexpr int maxgosub = 50;
constexpr int ssvindexmax = 200;          // string temporaries
constexpr size_t maxstringlen = 2048;     // most characters a string read delivers
constexpr size_t descriptorsize = 6;      // string descriptor
constexpr size_t blocksize = 8;           // string heap block: link, 6 characters
constexpr uint16_t lastblock = 65535;     // link of the last block of a chain
constexpr uint32_t heaplimit = 59999;     // neither heap grows once its capacity is above this
constexpr uint32_t stringheapstep = 5000; // least growth of the string heap, in usable bytes

// Run-time errors raised by the core.
enum rterrornumber : int {
    errstringheap = 501,     // the string heap cannot grow
    errsvassign = 511,       // string variable beyond the table (assignment)
    errtempbuild = 513,      // temporary beyond the table (building)
    errsvsource = 514,       // source variable or temporary beyond its table
    errtempread = 515,       // temporary beyond the table (reading)
    errsvread = 516,         // string variable beyond the table (reading)
    errliteral = 522,        // literal beyond the directory
    errsubscriptcount = 523, // subscript count differs from the DIM
    errarrayheap = 524,      // the array heap cannot grow
    errsubscriptrange = 525, // a subscript outside 0..upper bound
    errbadreference = 526,   // a variable or constant beyond its table
    errforoverflow = 527,    // more than 50 FOR levels
    errgosuboverflow = 528,  // more than 50 GOSUB levels
    errreturn = 529,         // RETURN without GOSUB
    errnextwithoutfor = 530, // NEXT with no FOR level active
    errnotstring = 600,      // a numeric constant where a string is required
    errbadopcode = 999,      // opcode outside the table
    errdivzero = 1005,       // division by zero
    erroutofdata = 1006,     // READ with no DATA left
    erronrange = 1040,       // ON ... GOTO/GOSUB of a classic program: no target of that number
    errnotnumber = 1041,     // READ of a classic program: the DATA item for a number is not one
    errtabargument = 1042,   // TAB of a classic program: an argument below 1 (1 is used when trapped)
    errdimtwice = 1043,      // DIM of a classic program: the array has its block already
    errusingfield = 1044,    // PRINT USING of a classic program: a format with no field
    errusingtype = 1045,     // PRINT USING of a classic program: a number in a string field, or the reverse
};
constexpr int errstop = 200;     // exit code after STOP
constexpr int errbadimage = 235; // the program file cannot be opened or read

// Unwinds a run to the shell: a fatal error (the number, and report set:
// the shell shows it), STOP (200), or a run the user ended (0) or a failed
// CHAIN (its initialization error, already shown).
struct runend {
    int code;
    bool report = false;
};
// Reports run-time error n (rterror.cpp): traps it into ERR (n >= 1000
// under SETERRLEVEL 5) and returns, or ends the run (throws runend{n,
// true}); the shell's catch shows it, from runpoint and statementstart as
// the error left them.
void displayrterror(corerun& rt, int n);

// Array descriptor; atype 0 = undefined, 4 float, 5 string, 7 integer.
struct arrayheader {
    uint16_t atype = 0;
    uint32_t apointer = 0; // heap offset of the block (dimension headers, then elements)
    uint32_t aend = 0;     // heap offset just past the block
    uint16_t adimensions = 0;
};

// One FOR level.
struct forlevel {
    uint32_t foryes = 0; // first statement of the body
    uint32_t forno = 0;  // just after the matching NEXT opcode
    uint8_t fortype = 0; // operand type of the loop variable
    uint16_t fornumber = 0;
    uint32_t forarraypt = 0; // just after the loop variable reference
    int fortoptype = 0;      // 1: integer limit
    int16_t fortopi = 0;
    float fortop = 0;
    int forsteptype = 0;  // 1: integer step
    int16_t forstepi = 0; // integer step, or the sign of a float step
    float forstep = 0;
};

// A fetched operand: a number, or a string with its characters.
struct datum {
    float number = 0;
    std::string text;     // string kinds (may hold zero bytes)
    uint32_t sarraye = 0; // string array element: heap offset of its descriptor
};

// Quick forms (quick.cpp): number assignments, IFs, FOR and the statements
// of flow decoded once before the run. A number operand, resolved: a plain
// one by its address, an element of a number array by its array and
// subscripts, INT, FIX, ABS or SGN of a number by its argument.
enum quickkind : uint8_t {
    qkfloat,      // at: a float (variable, constant or temporary)
    qkint,        // at: a 16-bit integer
    qkfloatarray, // number, count subscripts from quicksubs[first]
    qkintarray,
    qkfunction, // number: the function code; its argument is quicksubs[first]
};
struct quickref {
    uint8_t kind = qkfloat;
    uint8_t count = 0;
    uint16_t number = 0;
    uint32_t first = 0;
    void* at = nullptr;
};
struct corestate;
struct quickop {
    uint8_t op = 0;
    uint8_t mode = 0;
    uint8_t slot = 0;
    quickref a, b;
    // Runs the operation, then the rest of its block (the operations of a
    // block lie one after another, a last one whose run is blockend behind
    // them); false where one would raise an error. Chosen at decoding: a
    // form for the operator when both operands are plain numbers of the
    // mode's own type, else the general one.
    bool (*run)(corestate& c, const quickop& q) = nullptr;
};
struct quickstmt;
// Runs quick form q of the statement at runpoint and returns the form of
// the statement runpoint is on afterwards (quickgeneral where it has none),
// or null when the run is done (only a handler ends it).
// Where the handler would do anything more than the form (report or trap
// an error, anything unusual), the form stores nothing and runs the handler
// instead, which then runs the statement from its start.
using quickexec = const quickstmt* (*)(corerun& rt, const quickstmt& q);
struct quickstmt {
    uint8_t opcode = 0; // the statement's opcode
    // GOTO, IF: its jump to `label` leaves no FOR level, whichever are
    // active (jump).
    bool stays = false;
    uint32_t ops = 0; // source (condition, FOR start) operations in quickops
    uint32_t nops = 0;
    uint32_t tops = 0; // the target's subscript operations (FOR: the limit's)
    uint32_t ntops = 0;
    uint32_t sops = 0; // FOR: the step's operations
    uint32_t nsops = 0;
    quickref value;           // the source, the condition's result, FOR's start
    quickref target;          // the assignment's target, FOR's limit
    quickref step;            // FOR: the step
    quickref var;             // FOR: the loop variable (number: its variable number)
    uint32_t next = 0;        // runpoint after the statement
    uint16_t label = 0;       // IF: the false target; GOTO, GOSUB: the target; FOR: the exit
    uint32_t forarraypt = 0;  // FOR: just after the loop variable reference
    quickexec exec = nullptr; // null: runquick runs it
    // The forms of the statements at `next` and at `label` (quickgeneral
    // where there is none), linked once all forms are decoded.
    const quickstmt* follow = nullptr;
    const quickstmt* jumpto = nullptr;
};
// A FOR level as NEXT steps it (stepnext): its foryes and forno and the
// forms there; for a float loop variable the variable, and the step and
// limit as NEXT adds and compares them; for an integer one with an integer
// step, those, the limit as the whole number it stands for (both variables
// null: nextlevel steps the level from its record).
struct alignas(64) quickloop {
    const quickstmt* yes = nullptr;
    const quickstmt* no = nullptr;
    uint32_t yesat = 0; // the level's foryes and forno
    uint32_t noat = 0;
    float* var = nullptr;
    float step = 0;
    float limit = 0;
    bool up = true; // the step is not below 0
    // An integer loop variable with an integer step, and those.
    int16_t* ivar = nullptr;
    int16_t istep = 0;
    int32_t ilimit = 0;
};
// What element() has found out about a number array's block (and
// stringelementslow about a string array's): its dimension headers checked
// against the array's descriptor and copied, for an array of one or two
// dimensions (a string array: one). dims 0: not checked since the last DIM
// of the array or load.
struct quickshape {
    uint8_t dims = 0;
    uint8_t kind = 0;      // qkfloatarray, qkintarray or qkstringarray (quickstr.h)
    uint32_t size = 0;     // bytes an element
    uint32_t elements = 0; // heap offset of the first element
    uint32_t end = 0;      // heap offset just past the block
    std::array<int16_t, 2> lower{}, upper{};
};

// S$ = S$ + X + Y ... in place (strings.cpp). A statement of that kind
// builds a chain of temporaries, each the one before followed by a term,
// and assigns the last to S$. Building a temporary or the variable afresh
// frees its chain and takes the lowest free blocks again; while no free
// block lies below the chain's last block, that gives the same blocks back,
// so the chain is extended where it lies instead. The strings tracked here
// (the members) each hold the start of `text`, their chains whole and
// rising; any other change to a member drops it.
struct appendmember {
    bool var = false; // a string variable, else a string temporary
    uint16_t number = 0;
    uint32_t length = 0; // the member holds text[0, length)
    uint32_t last = 0;   // the last block of its chain
};
struct appendtrack {
    static constexpr int maxmembers = 8;
    bool valid = false;
    int count = 0;
    std::array<appendmember, maxmembers> members{};
    std::string text;
    std::string piece; // what a temporary is extended by
};

// The characters of the string variable read last, kept whole so that
// reading it again (INSTR, MID$ over a long text) copies them at once
// instead of following its chain. `desc` is its descriptor in svindex (null:
// none); every assignment to that descriptor, and every load, drops it.
struct flatstring {
    const uint8_t* desc = nullptr;
    std::string text;
};

struct corestate {
    std::vector<uint8_t> runtime; // bytecode, followed by two zero bytes
    uint32_t runpoint = 0;        // offset of the next byte to read
    uint32_t statementstart = 0;  // offset of the statement running: an error names its source line
    std::string programfile;      // the program file loaded last (the first, or the last CHAIN)
    int done = 0;
    int debuglevel = 0;    // 5: errors from 1000 up are trapped into ERR
    uint8_t arraybase = 0; // OPTION BASE of a classic program: the lowest subscript of new arrays
    // A classic program (opcode 164 ran): subscripts are rounded, not
    // truncated, and numbers print as the Minimal BASIC standard has them.
    bool classic = false;
    // Besides, a program of the old books' kind (opcode 164 with bit 2):
    // INPUT asks again with "?Redo from start" and exponents have two digits.
    bool books = false;

    std::vector<int16_t> runtimeintvars;
    std::vector<float> runtimedvars; // entry 0 is ERR
    std::vector<int16_t> runtimeintc;
    std::vector<float> runtimefloatc;
    std::vector<uint8_t> sliteralbuf;  // literal characters
    std::vector<uint8_t> sliteralpbuf; // literal directory, 6 bytes an entry

    uint16_t endcomint = 0; // COMMON counts of the loaded program
    uint16_t endcomfloat = 0;
    uint16_t endcomarray = 0;
    uint16_t endcomstring = 0;

    std::array<arrayheader, maxarrays> arrayindex{};
    std::vector<uint8_t> freespace; // array heap
    uint32_t freepointer = 0;
    uint32_t maxfreespace = 0;

    std::vector<uint8_t> svindex;  // string variable descriptors, 6 bytes each
    uint32_t svindexmax = 0;       // entries of svindex
    std::vector<uint8_t> ssvindex; // string temporary descriptors
    std::vector<uint8_t> svdata;   // string heap, 8-byte blocks
    uint32_t svdatamax = 0;
    uint32_t firstemptyblock = 0;
    // One bit per heap block, set while its link is not 0, so that a free
    // block is found a word of 64 blocks at a time. Links are written only
    // through the string store (strings.cpp), which keeps the bits.
    std::vector<uint64_t> blockused;
    appendtrack append;
    flatstring flat;

    std::array<float, common::maxtemps> statementarea{};
    std::array<int16_t, common::maxtemps> istatementarea{};

    std::array<uint32_t, maxgosub> runtimegosubs{};
    int runtimegosubp = 0;
    // The FOR levels active at each GOSUB: its RETURN leaves the loops the
    // subroutine started.
    std::array<int, maxgosub> gosubforindex{};
    std::array<forlevel, maxfor + 1> forlevels{}; // levels 1..50
    int forindex = 0;

    uint32_t datapointer = 0;
    uint32_t firstdatapointer = 0;

    bool loaded = false; // a first load has happened
    datum evala, evalb;  // the evaluator's operands (kept to reuse their buffers)
    datum assignsource;  // the value an assignment is moving
    datum printitem;     // the item PRINT is printing

    // Quick forms of the bytecode now in `runtime`: quickindex[p] is 1 + the
    // number of the form of the statement at offset p, 0 for none.
    std::vector<uint32_t> quickindex;
    bool quickforms = true; // false: every statement runs its handler (tests compare the two)
    // A debugger looks at every statement before it runs: no quick form
    // runs the statements after its own itself.
    bool watched = false;
    std::vector<quickstmt> quickstmts;
    std::vector<quickop> quickops;
    std::vector<quickref> quicksubs;
    // The form of every statement without one of its own: it runs the
    // handler.
    quickstmt quickgeneral;
    // Of each active FOR level, set with the level (setquickloop).
    std::array<quickloop, maxfor + 1> quickloops{};
    // Of each active GOSUB level, the form its RETURN goes back to.
    std::array<const quickstmt*, maxgosub> quickreturns{};
    std::array<quickshape, maxarrays> quickshapes{};
};

using handler = void (*)(corerun& rt, int rtcmd);
using fnhandler = void (*)(corerun& rt, int code, datum& out);

// The core's view of a run: the core's state, the host the run shows itself
// on, and what the layer on top supplies: the statement and function tables
// and the poll of the host. Each layer above derives its own view from this
// one, adding its state; the top layer's view is the whole run.
struct corerun {
    explicit corerun(runtime::host& h) : host(h) {}
    corestate core;
    runtime::host& host;
    int messagecheckcount = 0; // calls since the host was last polled
    // While execute runs (and no debugger looks at every statement):
    // pollinterval, so that a quick form goes on to the next statement's
    // form itself when the check before it would not poll (gonext); else 0.
    int chainlimit = 0;
    // Asks the host for at most one event and handles it; positive when the
    // program must end.
    int (*poll)(corerun& rt, int waitms) = nullptr;
    const handler* optable = nullptr;   // 256 statement handlers, by opcode
    const fnhandler* fntable = nullptr; // 256 function routines, by function code (null: none)
    // Called after LSET assigned `value` to a string variable (type 2,
    // number) or array element (type 5, heap offset thedata): the record
    // fields laid over that target take it too. Null: there are none.
    void (*lsetstored)(corerun& rt, uint8_t type, uint16_t number, uint32_t thedata,
                       std::string_view value) = nullptr;
    // Told of run-time error n just trapped into ERR (a debugger stops
    // there). Null: nobody is.
    void (*trappederror)(corerun& rt, int n) = nullptr;
};

// The host is asked for an event only on every pollinterval-th statement,
// so a tight loop pays a counter increment per statement and still sees a
// close request within microseconds. Setting messagecheckcount to
// pollinterval (as a scroll does) makes the next check ask. Counting
// statements rather than time keeps a run the same from one machine to the
// next; a host whose poll is expensive limits itself further.
constexpr int pollinterval = 100;
// Whether quick forms go on to the next form themselves (gonext). Not in a
// WebAssembly build: it has no tail calls, so each form would be a call
// deeper, and every call there costs more than going back to execute.
#ifdef __EMSCRIPTEN__
constexpr bool chainforms = false;
#else
constexpr bool chainforms = true;
#endif
// How long one check inside a wait for a key may block in the host; the
// waiting statement checks again until the key comes or the run ends.
constexpr int keywaitms = 100;
// Asks the host for at most one event now. Returns a positive value when
// the program must end.
inline int messagepoll(corerun& rt, int waitms) { return rt.poll(rt, waitms); }

// Called before every statement and inside every wait: polls the host on
// every pollinterval-th call, and on every call with waitms > 0 (the
// program waits for a key; the host may block that long). Returns a
// positive value when the program must end.
inline int messagecheck(corerun& rt, int waitms = 0) {
    if (waitms <= 0 && ++rt.messagecheckcount < pollinterval) return 0;
    return messagepoll(rt, waitms);
}

// ---- bytecode reading, by the reader of common/walk.h: reads past the end
// give 0, and runpoint advances by the layout.
inline uint8_t nextbyte(corerun& rt) {
    return common::readbyte(rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint);
}
inline uint16_t nextword(corerun& rt) {
    return common::readword(rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint);
}
inline common::operandref nextref(corerun& rt) {
    return common::readref(rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint);
}
// A label reference: 0, 0, then the target offset.
inline uint16_t nextlabel(corerun& rt) {
    return common::readlabel(rt.core.runtime.data(), rt.core.runtime.size(), rt.core.runpoint);
}
// The operand reference at runpoint, without advancing.
inline common::operandref peekref(corerun& rt) {
    uint32_t p = rt.core.runpoint;
    return common::readref(rt.core.runtime.data(), rt.core.runtime.size(), p);
}
// Steps over the operands of opcode op (runpoint just past the opcode).
void skipoperands(corerun& rt, uint8_t op);
// Steps over one operand reference with its subscripts or arguments.
void skipref(corerun& rt);

// ---- loader.cpp
// The core's part of a load of the checked image img (its bytecode and
// tables are moved out of it): the first load, or a CHAIN (first false).
void loadcore(corerun& rt, common::programimage& img, bool first);
// The core's memory given back (cleanup).
void releasecore(corestate& c);

// ---- execute.cpp
// Runs the loaded program, its start of execution done, until it ends,
// dispatching every statement through rt.optable; a fatal error or STOP
// throws runend.
void execute(corerun& rt);
// The core's part of the start of execution.
void resetcore(corestate& c);
// Stub handler for statements of subsystems not built yet: consumes exactly
// the operands of rtcmd.
void rtskip(corerun& rt, int rtcmd);
// Opcode outside the table: error 999.
void badopcode(corerun& rt, int rtcmd);
// The loop's own statements, each named for its statement (procgoto is
// GOTO, rtfread READ); their operands are those of their opcodes.
void procend(corerun& rt, int rtcmd);
void procassign(corerun& rt, int rtcmd);
void procgoto(corerun& rt, int rtcmd);
void procif(corerun& rt, int rtcmd);
void procon(corerun& rt, int rtcmd);
void procclassic(corerun& rt, int rtcmd);
void procdim(corerun& rt, int rtcmd);
void procgosub(corerun& rt, int rtcmd);
void procreturn(corerun& rt, int rtcmd);
void procstop(corerun& rt, int rtcmd);
void procdata(corerun& rt, int rtcmd);
void procrestore(corerun& rt, int rtcmd);
void rtfread(corerun& rt, int rtcmd);
void procfor(corerun& rt, int rtcmd);
void procnext(corerun& rt, int rtcmd);
void procerase(corerun& rt, int rtcmd);
void procclassicfor(corerun& rt, int rtcmd);
void procclassicnext(corerun& rt, int rtcmd);
void procseterrlevel(corerun& rt, int rtcmd);

// One item of a DATA text (and, later, of an INPUT # line), from text[p]
// up to a zero byte or `size`: blanks skipped, a quoted item up to its
// closing quote, any other up to a comma or a quote, blanks behind it
// skipped. Returns the position after it; `more` tells whether a comma
// follows, and the position is then after the comma.
size_t scanitem(const uint8_t* text, size_t size, size_t p, std::string& item, bool& more,
                bool* quoted = nullptr);

// Continues at offset t, leaving the FOR bodies that hold runpoint but not t.
// `stays`: no FOR body of the program can hold runpoint but not t (as the
// quick forms' decoding finds for a GOTO or IF), so no level is looked at.
inline void jump(corestate& c, uint32_t t, bool stays = false) {
    uint32_t p = c.runpoint;
    while (!stays && c.forindex > 0) {
        const forlevel& f = c.forlevels[size_t(c.forindex)];
        bool inside = f.foryes <= p && p < f.forno;
        bool targetinside = f.foryes <= t && t < f.forno;
        if (!inside || targetinside) break;
        --c.forindex;
    }
    c.runpoint = t;
}
// Runs the statement at runpoint by its handler; returns the form of the
// statement that comes next, or null when the run is done. It is the exec
// of quickgeneral, and every quick form that gives up ends with it.
const quickstmt* runhandler(corerun& rt, const quickstmt& q);
// Goes on from a statement to form `to` of the next one. Where execute's
// check before that statement would only count it (messagecheck), the
// check is made here and the form runs at once, a jump from this form's
// own code (each form's jump to the next is predicted on its own, not all
// at one site in execute); else `to` goes back to execute, which checks
// and polls. A run of such jumps ends at a poll, so it is at most
// pollinterval forms long even where the compiler keeps the calls.
[[gnu::always_inline]] inline const quickstmt* gonext(corerun& rt, const quickstmt* to) {
    int n = rt.messagecheckcount + 1;
    if (!chainforms || n >= rt.chainlimit) return to;
    rt.messagecheckcount = n;
    return to->exec(rt, *to);
}

// ---- quick.cpp
// Decodes the number assignments, IFs, FORs and statements of flow of the
// bytecode now in `runtime` into quick forms (again after every change of
// the bytecode or of the variable and constant tables: a start of execute,
// a CHAIN).
void buildquick(corerun& rt);
// The form of the statement at offset p: its own, or quickgeneral.
inline const quickstmt* quickat(const corestate& c, uint32_t p) {
    if (p < c.quickindex.size())
        if (uint32_t k = c.quickindex[p]) return &c.quickstmts[k - 1];
    return &c.quickgeneral;
}
// The rules of the statements of flow. Each is written once, and the
// statement's handler and its quick form both call it. Where the handler
// would raise an error the rule changes nothing and says so: the handler
// then raises the error, the quick form runs the handler.

// IF: only -1 is true.
inline bool istrue(int16_t v) { return v == -1; }
// GOSUB: a level that returns to offset `back` (whose form is backform) and
// keeps the number of FOR levels now active, then on at `target`. False,
// nothing pushed, when all levels are in use (error 528).
[[nodiscard]] inline bool pushgosub(corestate& c, uint32_t back, const quickstmt* backform, uint32_t target) {
    if (c.runtimegosubp >= maxgosub) return false;
    size_t k = size_t(c.runtimegosubp++);
    c.gosubforindex[k] = c.forindex;
    c.quickreturns[k] = backform;
    c.runtimegosubs[k] = back;
    c.runpoint = target;
    return true;
}
// RETURN: back behind the GOSUB, leaving every loop the subroutine started
// and did not finish, so a subroutine may return from inside a loop of its
// own and the caller's NEXT still finds the caller's loop. `to` receives
// the form it goes back to. False, nothing changed, with no level active
// (error 529).
[[nodiscard]] inline bool popgosub(corestate& c, const quickstmt*& to) {
    if (c.runtimegosubp <= 0) return false;
    size_t k = size_t(--c.runtimegosubp);
    c.forindex = std::min(c.forindex, c.gosubforindex[k]);
    c.runpoint = c.runtimegosubs[k];
    to = c.quickreturns[k];
    return true;
}
// The whole number an integer loop variable is compared with in place of
// float limit `limit`: v > limit is v > floor(limit) and v < limit is
// v < ceil(limit), kept within one beyond the integer range; a NaN limit is
// never passed.
inline int32_t wholelimit(float limit, bool up) {
    if (std::isnan(limit)) return up ? 32767 : -32768;
    double t = up ? std::floor(double(limit)) : std::ceil(double(limit));
    return int32_t(std::clamp(t, -32769.0, 32768.0));
}
// Sets the quick view of FOR level c.forindex, which was just set to f:
// the level as NEXT steps it, going on to `yes` or `no`.
inline void setquickloop(corestate& c, const forlevel& f, const quickstmt* yes, const quickstmt* no) {
    quickloop& l = c.quickloops[size_t(c.forindex)];
    l.yes = yes;
    l.no = no;
    l.yesat = f.foryes;
    l.noat = f.forno;
    bool floatvar = f.fortype == common::otfloatvar && f.fornumber < c.runtimedvars.size();
    l.var = floatvar ? &c.runtimedvars[f.fornumber] : nullptr;
    l.step = f.forsteptype ? float(f.forstepi) : f.forstep;
    l.limit = f.fortoptype ? float(f.fortopi) : f.fortop;
    l.up = f.forstepi >= 0;
    bool intloop = f.fortype == common::otintvar && f.fornumber < c.runtimeintvars.size() && f.forsteptype;
    l.ivar = intloop ? &c.runtimeintvars[f.fornumber] : nullptr;
    l.istep = f.forstepi;
    l.ilimit = !intloop || f.fortoptype ? f.fortopi : wholelimit(f.fortop, l.up);
}
// FOR: level f (limit, step, loop variable and both targets set; the sign
// of a float step is taken here), whose loop variable already holds
// `start`, becomes the innermost; its NEXT goes on to `yes` or `no`. The
// entry test uses the start value before any truncation: true when the body
// runs (runpoint on foryes), false when it does not (the level left again,
// runpoint on forno).
[[gnu::always_inline]] inline bool enterfor(corestate& c, forlevel& f, float start, const quickstmt* yes,
                                            const quickstmt* no) {
    if (!f.forsteptype) f.forstepi = f.forstep < 0 ? -1 : 1;
    c.forlevels[size_t(++c.forindex)] = f;
    setquickloop(c, f, yes, no);
    float limit = f.fortoptype ? float(f.fortopi) : f.fortop;
    if ((f.forstepi >= 0 && limit < start) || (f.forstepi < 0 && limit > start)) {
        --c.forindex;
        c.runpoint = f.forno;
        return false;
    }
    c.runpoint = f.foryes;
    return true;
}
// NEXT of a float loop variable: the step added; true when the value has
// passed the limit in the step's direction (the loop has ended).
inline bool floatnextended(float& v, float step, float limit, bool up) {
    v += step;
    return up ? v > limit : v < limit;
}
// NEXT of an integer loop variable, `next` being its next value worked out
// wider than 16 bits: one that would leave the integer range ends the loop,
// the variable keeping its last value, where wrapping around would loop for
// ever (FOR I% = 32765 TO 32767); else the variable takes it and is
// compared with the limit.
template <class N, class L> inline bool intnextended(int16_t& v, N next, L limit, bool up) {
    if (next > N(32767) || next < N(-32768)) return true;
    if constexpr (std::is_integral_v<N>)
        v = int16_t(next);
    else
        v = common::toint16(next);
    return up ? v > limit : v < limit;
}
// Goes on from NEXT of the innermost level (number `level`, its quick view
// l): back into the body, or on behind the NEXT leaving the level when the
// loop has ended; `to` receives the form there.
inline void endnext(corestate& c, const quickloop& l, int level, bool ended, const quickstmt*& to) {
    if (ended) {
        c.runpoint = l.noat;
        c.forindex = level - 1;
        to = l.no;
    } else {
        c.runpoint = l.yesat;
        to = l.yes;
    }
}
// NEXT by its quick view; false, nothing changed, with no level active or
// a level the view does not step (an integer loop variable with a float
// step, a variable beyond its table), which nextlevel then deals with.
[[nodiscard, gnu::always_inline]] inline bool stepnext(corestate& c, const quickstmt*& to) {
    int level = c.forindex;
    if (level <= 0) return false;
    const quickloop& l = c.quickloops[size_t(level)];
    bool ended;
    if (l.var)
        ended = floatnextended(*l.var, l.step, l.limit, l.up);
    else if (l.ivar)
        ended = intnextended(*l.ivar, int32_t(*l.ivar) + l.istep, l.ilimit, l.up);
    else
        return false;
    endnext(c, l, level, ended, to);
    return true;
}
// NEXT (execute.cpp): steps the innermost loop, by its quick view or from
// its record, and goes back into its body, or on behind the NEXT leaving
// the level; `to` receives the form it goes on to. False, nothing changed,
// with no level active (error 530) or a loop variable beyond its table
// (526).
[[nodiscard]] bool nextlevel(corestate& c, const quickstmt*& to);

// Runs the number assignment or IF of quick form q exactly as its handler
// would. Returns false, having stored nothing, when it meets anything the
// handler must deal with itself (an error to report, an array that does
// not fit its subscripts); the handler then runs the statement from its
// start.
bool runquickexpression(corerun& rt, const quickstmt& q);
// Runs a form decoded without an exec of its own, by its opcode, in the
// same way.
inline bool runquick(corerun& rt, const quickstmt& q) {
    switch (q.opcode) {
    default: return runquickexpression(rt, q);
    }
}

// ---- evaluate.cpp
// Runs the operations of the expression block at runpoint and leaves
// runpoint on its result reference.
void evaluate(corerun& rt, int rtcmd);
// Read the result reference at runpoint (and its subscripts or arguments).
int16_t getintresult(corerun& rt);
float getdresult(corerun& rt);
void getstringresult(corerun& rt, std::string& name1);
// Evaluates the block at runpoint and reads its result.
int16_t intexpression(corerun& rt, int rtcmd);
float floatexpression(corerun& rt, int rtcmd);
void stringexpression(corerun& rt, int rtcmd, std::string& name1);

// ---- numbers.cpp
// Fetches operand r (consuming its subscripts or arguments).
void getdata(corerun& rt, common::operandref r, datum& out);
// Stores a number into a numeric operand (integers truncated); other kinds ignored.
void putdata(corerun& rt, common::operandref r, float rtresult);
// Stores a number that READ or INPUT of a classic program has taken into a
// numeric operand: into a % one rounded to the nearest whole number, a half
// away from 0, as its assignment rounds it. False, nothing stored and the
// operand's subscripts consumed, when that is beyond 16 bits (an overflow,
// which the caller reports).
[[nodiscard]] bool putclassicdata(corerun& rt, common::operandref r, float v);
// Stores a 16-bit integer: integer kinds as it is, float kinds converted.
void putint(corerun& rt, common::operandref r, int16_t value);
// Fetches an operand as a 16-bit integer (float kinds truncated). The
// integer variables, constants and temporaries are read here directly;
// everything else goes through fetchintslow.
int16_t fetchintslow(corerun& rt, common::operandref r);
int16_t roundedint(corerun& rt, common::operandref r);
inline int16_t fetchint(corerun& rt, common::operandref r) {
    const corestate& c = rt.core;
    switch (r.type) {
    case common::otintvar:
        if (r.number < c.runtimeintvars.size()) return c.runtimeintvars[r.number];
        break;
    case common::otintconst:
        if (r.number < c.runtimeintc.size()) return c.runtimeintc[r.number];
        break;
    case common::otinttemp:
        if (r.number < common::maxtemps) return c.istatementarea[r.number];
        break;
    default: break;
    }
    return fetchintslow(rt, r);
}
// The value of a number operand that carries no list (a constant, variable
// or temporary of either number kind) without any call; false for every
// other kind and for a number beyond its table, which the general fetch
// then handles (and reports).
inline bool simplefloat(const corestate& c, uint8_t type, uint16_t n, float& v) {
    switch (type) {
    case common::otfloatvar:
        if (n >= c.runtimedvars.size()) return false;
        v = c.runtimedvars[n];
        return true;
    case common::otfloatconst:
        if (n >= c.runtimefloatc.size()) return false;
        v = c.runtimefloatc[n];
        return true;
    case common::otfloattemp:
        if (n >= common::maxtemps) return false;
        v = c.statementarea[n];
        return true;
    case common::otintvar:
        if (n >= c.runtimeintvars.size()) return false;
        v = float(c.runtimeintvars[n]);
        return true;
    case common::otintconst:
        if (n >= c.runtimeintc.size()) return false;
        v = float(c.runtimeintc[n]);
        return true;
    case common::otinttemp:
        if (n >= common::maxtemps) return false;
        v = float(c.istatementarea[n]);
        return true;
    default: return false;
    }
}
inline bool simpleint(const corestate& c, uint8_t type, uint16_t n, int16_t& v) {
    switch (type) {
    case common::otintvar:
        if (n >= c.runtimeintvars.size()) return false;
        v = c.runtimeintvars[n];
        return true;
    case common::otintconst:
        if (n >= c.runtimeintc.size()) return false;
        v = c.runtimeintc[n];
        return true;
    case common::otinttemp:
        if (n >= common::maxtemps) return false;
        v = c.istatementarea[n];
        return true;
    default: return false;
    }
}
// Variable n of a kind (a run-time error when there is none).
inline float& floatvar(corerun& rt, uint16_t n) {
    if (n >= rt.core.runtimedvars.size()) displayrterror(rt, errbadreference);
    return rt.core.runtimedvars[n];
}
inline int16_t& intvar(corerun& rt, uint16_t n) {
    if (n >= rt.core.runtimeintvars.size()) displayrterror(rt, errbadreference);
    return rt.core.runtimeintvars[n];
}
// Steps over the subscript list or arguments that follow reference r.
void skiplist(corerun& rt, common::operandref r);
// Reads the subscript list at runpoint; returns the heap offset of the element.
uint32_t pointtoarrayelement(corerun& rt, uint8_t type, uint16_t number);
// DIM with runpoint on the type byte; returns 0 or 524.
[[nodiscard]] int makedim(corerun& rt);
// ERASE of a classic program: array `number` has no block again (its next
// use gives it the bound 10 in each dimension, a DIM any bounds).
void undimension(corestate& c, uint16_t number);
// Grows the array heap by at least need bytes (error 524 at the limit).
void morefreedata(corerun& rt, uint32_t need);

// ---- strings.cpp
// Assigns s to string variable `number`, or to the string array element
// whose descriptor is at heap offset thedata: the old chain goes back to
// the heap, s takes the lowest free blocks.
void putstring(corerun& rt, uint16_t number, std::string_view s);
void putastring(corerun& rt, uint32_t thedata, std::string_view s);
// Sets (addnew 0) or extends (addnew 1) string temporary tonum with `name`,
// the already fetched source string.
void stringtosv(corerun& rt, int addnew, uint16_t tonum, std::string_view name);
// Sets string temporary tonum to a followed by b: the same blocks and the
// same result as setting it to a and extending it with b, in one pass.
void concatenate(corerun& rt, uint16_t tonum, std::string_view a, std::string_view b);
// S$ = S$ + X + Y ... in place (see appendtrack). appendinplace sets
// temporary tonum to r1's string followed by b when r1 is a member holding
// all of the tracked text and the temporary is a member whose chain can
// grow where it lies; it returns false, having changed nothing, when
// building afresh could take other blocks. appendtracked: r1 is a member;
// appendread gives its string (false: not a member), and noteappend,
// after the temporary was built afresh as r1's string followed by b,
// makes it a member. assignappended assigns temporary
// tonum to variable number in the same way (false: nothing changed).
// notecopy records, after the variable was assigned from the temporary,
// whether they are members.
bool appendinplace(corerun& rt, uint16_t tonum, common::operandref r1, std::string_view b);
bool appendtracked(const corestate& c, common::operandref r1);
bool appendread(const corestate& c, common::operandref r1, std::string& out);
void noteappend(corerun& rt, uint16_t tonum, common::operandref r1, std::string_view b);
bool assignappended(corerun& rt, uint16_t number, uint16_t tonum);
void notecopy(corerun& rt, uint16_t number, uint16_t tonum);
// The member that is variable (var) or temporary `number`, or null; a
// change to a string outside the in-place paths drops it.
appendmember* findmember(appendtrack& t, bool var, uint16_t number);
void dropmember(appendtrack& t, bool var, uint16_t number);
// LSET: the value padded with blanks to the target's current length, then
// assigned. The target is string variable `number` (type 2) or the element
// at heap offset thedata (type 5).
void putsbuffer(corerun& rt, uint8_t type, uint16_t number, uint32_t thedata, std::string_view s);
// 0 equal, 1 first less, 2 first greater; a shorter string is always less,
// or, in the old books' order, only where it is the start of the other.
int comparestring(std::string_view a, std::string_view b, bool books = false);
// Frees the chain of a string of `length` characters starting at heap block `block`.
void erasestring(corerun& rt, uint32_t block, uint32_t length);
// Grows the string heap by at least theneed bytes (error 501 at the limit).
void moresvdata(corerun& rt, uint32_t theneed);
// Makes the block bits describe the heap as it stands (after a load).
void resetblockmap(corestate& c);
// Reads the string of a descriptor (variable, temporary or array element),
// at most maxstringlen characters.
void readdescriptor(corerun& rt, const uint8_t* desc, bool temporary, std::string& out);
// The characters of string variable descriptor desc, as readdescriptor
// reads them, where they lie: in the descriptor or in the flat copy, which
// they then are. The view holds until the next string is read or changed.
std::string_view flatview(corestate& c, const uint8_t* desc);
// Characters from..from+count-1 of that string (fewer at its end), the
// same as reading it whole and taking the part, without reading the rest.
void readpart(corerun& rt, const uint8_t* desc, bool temporary, size_t from, size_t count, std::string& out);
// The characters of string literal `number` (error 522 when there is none).
void getliteraltext(corerun& rt, uint16_t number, std::string& out);
// The same where they lie; false, out unchanged, when there is none.
bool literalview(const corestate& c, uint16_t number, std::string_view& out);
// Descriptors: string variable n, string temporary n (errors when out of range).
uint8_t* svdescriptor(corerun& rt, uint16_t number, int error);
uint8_t* ssvdescriptor(corerun& rt, uint16_t number, int error);

// ---- functions.cpp
// Runs built-in function `code` with runpoint on its first argument
// through rt.fntable; a float result goes to out.number, a string to
// out.text.
void callfunction(corerun& rt, uint16_t code, datum& out);
// The core's functions: LEN and FREEMEM, and the routine of a function of
// no subsystem (its arguments stepped over, 0 or "").
void rtflen(corerun& rt, int code, datum& out);
void rtffreemem(corerun& rt, int code, datum& out);
void rtfskip(corerun& rt, int code, datum& out);

// ---- textparts.cpp
constexpr size_t maxresult = 2048; // the most characters a string function makes
// A count truncated toward zero and kept within 0..limit (NaN gives 0).
size_t truncount(double n, size_t limit);
// Text to number as VAL and INPUT read it: blanks, sign, digits, point, exponent.
double scannumber(std::string_view s);
// What MID$(s, p, n) and INSTR(p, s, t) give of strings already read (the
// part a view into s); the string functions and the quick forms share them.
std::string_view midpart(std::string_view s, float p, float n);
float instrposition(std::string_view s, std::string_view t, float p);
// The MID$ statement: replaces part of the string variable named by the
// arguments at runpoint with `source`.
void rtsmid(corerun& rt, std::string_view source);

} // namespace runtime
