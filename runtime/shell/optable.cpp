// The statement and function tables: the one place that knows every
// subsystem's handlers, and the whole run that puts them into the core's
// view.
#include <array>
#include <type_traits>

#include "common/opcodes.h"
#include "common/operands.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"
#include "runtime/shell/shell.h"

namespace runtime {

namespace {

// A handler of a layer above the core, as the core's loop calls it: the
// core's view of the run is the whole run, so the view it wants is a cast
// away (a jump once compiled).
template <auto f> struct lifted;
template <typename view, void (*f)(view&, int)> struct lifted<f> {
    static void run(corerun& rt, int rtcmd) { f(static_cast<view&>(rt), rtcmd); }
};
template <typename view, void (*f)(view&, int, datum&)> struct lifted<f> {
    static void run(corerun& rt, int code, datum& out) { f(static_cast<view&>(rt), code, out); }
};
template <auto f> constexpr auto lift() {
    if constexpr (std::is_same_v<decltype(f), handler> || std::is_same_v<decltype(f), fnhandler>)
        return f;
    else
        return &lifted<f>::run;
}

// An opcode's entry: its handler, and whether that is a handler of its own
// (not badopcode; told apart without comparing addresses, which a sanitizer
// build does not allow at compile time).
struct handlerentry {
    handler run = badopcode;
    bool own = false;
};
template <auto f> constexpr handlerentry runs() { return {lift<f>(), true}; }

// The handler of each opcode of the list; badopcode for the opcodes no
// image holds. A new opcode in the list without a case here is a warning
// (-Wswitch), and one an image may hold that is left without a handler
// fails the assertion below.
constexpr handlerentry handlerof(common::opcode op) {
    using namespace common;
    switch (op) {
    case opend: return runs<procend>();
    case opchain: return runs<procchain>();
    case opfield:
    case opfieldnext: return runs<rtfield>();
    case opputrec:
    case opputrecx:
    case opputfile: return runs<rtput>();
    case opgetrec:
    case opgetrecx:
    case opgetfile: return runs<rtget>();
    case opsetcom: return runs<rtsetcom>();
    case opcbutton: return runs<rtcbutton>();
    case opdbutton:
    case opradioon:
    case opradiooff: return runs<rtbutton>();
    case opscrollarea: return runs<rtscrollarea>();
    case opmainmenu: return runs<rtmainmenu>();
    case opaddsubmenu: return runs<rtaddsubmenu>();
    case opmenuitemgray:
    case opmenuitemon: return runs<rtmenuitem>();
    case opassign:
    case oplset: return runs<procassign>();
    case opongoto:
    case opongosub: return runs<procon>();
    case oprandomize:
    case opclockseed: return runs<procrandomize>();
    case opclassic: return runs<procclassic>();
    case opclassicfor: return runs<procclassicfor>();
    case opclassicnext: return runs<procclassicnext>();
    case opclassicerase: return runs<procerase>();
    case opinputlist:
    case opinputprompt: return runs<procinputlist>();
    case opprint:
    case opprintsemi:
    case opprintcomma: return runs<rtprint>();
    case opgoto: return runs<procgoto>();
    case opif: return runs<procif>();
    case opdim: return runs<procdim>();
    case opinput:
    case oplineinput:
    case opinputcomma: return runs<procinput>();
    case opgosub: return runs<procgosub>();
    case opreturn: return runs<procreturn>();
    case opstop: return runs<procstop>();
    case oplocate: return runs<proclocate>();
    case opcls: return runs<proccls>();
    case opbeep: return runs<procbeep>();
    case opdata: return runs<procdata>();
    case oprestore: return runs<procrestore>();
    case opread: return runs<rtfread>();
    case opprintusing:
    case opfprintusing: return runs<rtprintu>();
    case opprintuc:
    case opprintulast: return runs<rtprintuc>();
    case opcolor: return runs<proccolor>();
    case opopen: return runs<rtopen>();
    case opclose: return runs<rtclose>();
    case opfprint:
    case opfprintsemi:
    case opfprintcomma: return runs<rtfprint>();
    case opfilenum: return runs<procfilenum>();
    case opfinput: return runs<rtfinput>();
    case opfor: return runs<procfor>();
    case opnext: return runs<procnext>();
    case oplprint:
    case oplprintend: return runs<proclprint>();
    case opseterrlevel: return runs<procseterrlevel>();
    case opflineinput: return runs<rtflineinput>();
    case opmkdir:
    case oprmdir:
    case opkill: return runs<rtfilestuff>();
    case opwrite:
    case opwritesep: return runs<rtfwrite>();
    case opendif: // never written
    case opelseif:
    case opelse:
    case opunused208: return {};
    }
    return {};
}

constexpr std::array<handler, 256> makeoptable() {
    std::array<handler, 256> t{};
    for (auto& h : t)
        h = badopcode;
    for (uint8_t op : common::opcodelist)
        t[op] = handlerof(common::opcode(op)).run;
    return t;
}

constexpr std::array<fnhandler, 256> makefntable() {
    std::array<fnhandler, 256> t{};
    for (size_t code = 0; code < t.size(); ++code)
        if (common::functiontable[code].name) t[code] = rtfskip;
    using namespace common;
    t[fnlen] = lift<rtflen>();
    t[fnfreemem] = lift<rtffreemem>();
    t[fnasc] = lift<rtfasc>();
    t[fnval] = lift<rtfval>();
    t[fninstr3] = lift<rtfinstr>();
    t[fninstr2] = lift<rtfinstr>();
    t[fnchr] = lift<rtfchr>();
    t[fnright] = lift<rtfright>();
    t[fnleft] = lift<rtfleft>();
    t[fnmid] = lift<rtfmid>();
    t[fnstr] = lift<rtfstr>();
    t[fnstring] = lift<rtfstring>();
    t[fnspace] = lift<rtfspace>();
    t[fnucase] = lift<rtfucase>();
    t[fnint] = lift<rtfint>();
    t[fnfix] = lift<rtffix>();
    t[fnabs] = lift<rtfabs>();
    t[fnrnd] = lift<rtfrnd>();
    t[fntimer] = lift<rtftimer>();
    t[fnostype] = lift<rtfostype>();
    t[fncsrlin] = lift<rtfcsrlin>();
    t[fnpos] = lift<rtfpos>();
    t[fntime] = lift<rtftime>();
    t[fndate] = lift<rtfdate>();
    t[fninkey] = lift<rtfinkey>();
    t[fntab] = lift<rtftab>();
    t[fnrndclassic] = lift<rtfrndclassic>();
    t[fnintwhole] = lift<rtfintwhole>();
    t[fnfixwhole] = lift<rtffixwhole>();
    t[fnrndbooks] = lift<rtfrndbooks>();
    t[fnrndbooks0] = lift<rtfrndbooks>();
    t[fncint] = lift<rtfcint>();
    t[fnhex] = lift<rtfhexoct>();
    t[fnoct] = lift<rtfhexoct>();
    for (uint16_t code : {fnsqr, fnsin, fncos, fntan, fnatn, fnlog, fnexp, fnsgn})
        t[code] = lift<rtfmath>();
    t[fneof] = lift<rtfeof>();
    t[fnloc] = lift<rtfeof>();
    t[fncomstati] = lift<rtfcomstat>();
    t[fninput2] = lift<rtfinputd>();
    t[fndir0] = lift<rtfdir>();
    t[fndir1] = lift<rtfdir>();
    t[fndir2] = lift<rtfdir>();
    t[fnmouseon] = lift<rtfmouseon>();
    t[fnmousex] = lift<rtfmousex>();
    t[fnmousey] = lift<rtfmousey>();
    t[fnmouseb] = lift<rtfmouseb>();
    return t;
}

} // namespace

constexpr std::array<handler, 256> optable = makeoptable();
constexpr std::array<fnhandler, 256> fntable = makefntable();

// Every opcode an image may hold runs a handler of its own.
constexpr bool everyopcodehandled() {
    for (uint8_t op : common::opcodelist)
        if (common::opcodetable[op].inimage && !handlerof(common::opcode(op)).own) return false;
    return true;
}
static_assert(everyopcodehandled(), "an opcode of the list that an image may hold has no handler");

runstate::runstate(runtime::host& h) : filesrun(h) {
    poll = pollhost;
    optable = runtime::optable.data();
    fntable = runtime::fntable.data();
    buttonkey = [](const consolerun& rt, int code) {
        return buttoncarries(static_cast<const runstate&>(rt).shell, code);
    };
    clearbuttons = [](consolerun& rt) { removebuttons(static_cast<runstate&>(rt)); };
    lsetstored = [](corerun& rt, uint8_t type, uint16_t number, uint32_t thedata, std::string_view value) {
        fieldstore(static_cast<filesrun&>(rt), type, number, thedata, value);
    };
}

} // namespace runtime
