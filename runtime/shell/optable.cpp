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

constexpr std::array<handler, 256> makeoptable() {
    std::array<handler, 256> t{};
    for (auto& h : t) h = badopcode;
    using namespace common;
    t[opend] = lift<procend>();
    t[opchain] = lift<procchain>();
    t[opfield] = lift<rtfield>();
    t[opfieldnext] = lift<rtfield>();
    t[opputrec] = lift<rtput>();
    t[opputrecx] = lift<rtput>();
    t[opgetrec] = lift<rtget>();
    t[opgetrecx] = lift<rtget>();
    t[opsetcom] = lift<rtsetcom>();
    t[opcbutton] = lift<rtcbutton>();
    t[opdbutton] = lift<rtbutton>();
    t[opradioon] = lift<rtbutton>();
    t[opradiooff] = lift<rtbutton>();
    t[opscrollarea] = lift<rtscrollarea>();
    t[opmainmenu] = lift<rtmainmenu>();
    t[opaddsubmenu] = lift<rtaddsubmenu>();
    t[opmenuitemgray] = lift<rtmenuitem>();
    t[opmenuitemon] = lift<rtmenuitem>();
    t[opassign] = lift<procassign>();
    t[opongoto] = lift<procon>();
    t[opongosub] = lift<procon>();
    t[oprandomize] = lift<procrandomize>();
    t[opclockseed] = lift<procrandomize>();
    t[opclassic] = lift<procclassic>();
    t[opinputlist] = lift<procinputlist>();
    t[opprint] = lift<rtprint>();
    t[opgoto] = lift<procgoto>();
    t[opif] = lift<procif>();
    t[opprintsemi] = lift<rtprint>();
    t[opdim] = lift<procdim>();
    t[opprintcomma] = lift<rtprint>();
    t[opinput] = lift<procinput>();
    t[oplineinput] = lift<procinput>();
    t[opgosub] = lift<procgosub>();
    t[opreturn] = lift<procreturn>();
    t[opstop] = lift<procstop>();
    t[oplocate] = lift<proclocate>();
    t[opcls] = lift<proccls>();
    t[opbeep] = lift<procbeep>();
    t[opdata] = lift<procdata>();
    t[oprestore] = lift<procrestore>();
    t[opread] = lift<rtfread>();
    t[opprintusing] = lift<rtprintu>();
    t[opprintuc] = lift<rtprintuc>();
    t[opcolor] = lift<proccolor>();
    t[opopen] = lift<rtopen>();
    t[opprintulast] = lift<rtprintuc>();
    t[opfprintusing] = lift<rtprintu>();
    t[opclose] = lift<rtclose>();
    t[opfprint] = lift<rtfprint>();
    t[opfprintsemi] = lift<rtfprint>();
    t[opfprintcomma] = lift<rtfprint>();
    t[opfilenum] = lift<procfilenum>();
    t[opinputcomma] = lift<procinput>();
    t[opfinput] = lift<rtfinput>();
    t[opfor] = lift<procfor>();
    t[opnext] = lift<procnext>();
    t[oplprint] = lift<proclprint>();
    t[opseterrlevel] = lift<procseterrlevel>();
    t[opflineinput] = lift<rtflineinput>();
    t[opgetfile] = lift<rtget>();
    t[opputfile] = lift<rtput>();
    t[opmkdir] = lift<rtfilestuff>();
    t[oprmdir] = lift<rtfilestuff>();
    t[opkill] = lift<rtfilestuff>();
    t[oplprintend] = lift<proclprint>();
    t[opwrite] = lift<rtfwrite>();
    t[opwritesep] = lift<rtfwrite>();
    t[oplset] = lift<procassign>();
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
