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

// The handler of each opcode of the list. A new opcode in the list without
// a case here is a warning (-Wswitch), and one an image may hold that is
// left to badopcode fails the assertion below.
constexpr handler handlerof(common::opcode op) {
    using namespace common;
    switch (op) {
    case opend: return lift<procend>();
    case opchain: return lift<procchain>();
    case opfield:
    case opfieldnext: return lift<rtfield>();
    case opputrec:
    case opputrecx:
    case opputfile: return lift<rtput>();
    case opgetrec:
    case opgetrecx:
    case opgetfile: return lift<rtget>();
    case opsetcom: return lift<rtsetcom>();
    case opcbutton: return lift<rtcbutton>();
    case opdbutton:
    case opradioon:
    case opradiooff: return lift<rtbutton>();
    case opscrollarea: return lift<rtscrollarea>();
    case opmainmenu: return lift<rtmainmenu>();
    case opaddsubmenu: return lift<rtaddsubmenu>();
    case opmenuitemgray:
    case opmenuitemon: return lift<rtmenuitem>();
    case opassign:
    case oplset: return lift<procassign>();
    case opongoto:
    case opongosub: return lift<procon>();
    case oprandomize:
    case opclockseed: return lift<procrandomize>();
    case opclassic: return lift<procclassic>();
    case opinputlist: return lift<procinputlist>();
    case opprint:
    case opprintsemi:
    case opprintcomma: return lift<rtprint>();
    case opgoto: return lift<procgoto>();
    case opif: return lift<procif>();
    case opdim: return lift<procdim>();
    case opinput:
    case oplineinput:
    case opinputcomma: return lift<procinput>();
    case opgosub: return lift<procgosub>();
    case opreturn: return lift<procreturn>();
    case opstop: return lift<procstop>();
    case oplocate: return lift<proclocate>();
    case opcls: return lift<proccls>();
    case opbeep: return lift<procbeep>();
    case opdata: return lift<procdata>();
    case oprestore: return lift<procrestore>();
    case opread: return lift<rtfread>();
    case opprintusing:
    case opfprintusing: return lift<rtprintu>();
    case opprintuc:
    case opprintulast: return lift<rtprintuc>();
    case opcolor: return lift<proccolor>();
    case opopen: return lift<rtopen>();
    case opclose: return lift<rtclose>();
    case opfprint:
    case opfprintsemi:
    case opfprintcomma: return lift<rtfprint>();
    case opfilenum: return lift<procfilenum>();
    case opfinput: return lift<rtfinput>();
    case opfor: return lift<procfor>();
    case opnext: return lift<procnext>();
    case oplprint:
    case oplprintend: return lift<proclprint>();
    case opseterrlevel: return lift<procseterrlevel>();
    case opflineinput: return lift<rtflineinput>();
    case opmkdir:
    case oprmdir:
    case opkill: return lift<rtfilestuff>();
    case opwrite:
    case opwritesep: return lift<rtfwrite>();
    case opendif: // never written
    case opelseif:
    case opelse:
    case opunused208: return badopcode;
    }
    return badopcode;
}

constexpr std::array<handler, 256> makeoptable() {
    std::array<handler, 256> t{};
    for (auto& h : t)
        h = badopcode;
    for (uint8_t op : common::opcodelist)
        t[op] = handlerof(common::opcode(op));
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
        if (common::opcodetable[op].inimage && optable[op] == badopcode) return false;
    return true;
}
static_assert(everyopcodehandled(), "an opcode of the list that an image may hold has no handler");

runstate::runstate(runtime::host& h) : filesrun(h) {
    poll = pollhost;
    optable = runtime::optable.data();
    fntable = runtime::fntable.data();
    buttonkey = [](const consolerun& rt, int code) {
        const shellstate& sh = static_cast<const runstate&>(rt).shell;
        if (sh.buttoncount == 0) return false;
        for (const buttonlayout& b : sh.mybuttons)
            if (b.buttontype != buttonfree && b.kbchar == code) return true;
        return false;
    };
    clearbuttons = [](consolerun& rt) { removebuttons(static_cast<runstate&>(rt)); };
    lsetstored = [](corerun& rt, uint8_t type, uint16_t number, uint32_t thedata, std::string_view value) {
        fieldstore(static_cast<filesrun&>(rt), type, number, thedata, value);
    };
}

} // namespace runtime
