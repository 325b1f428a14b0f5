// The opcode table: the one place that knows every subsystem's statement
// handlers. Statements of subsystems not built yet step over their operands.
#include <array>

#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

// Handlers of the interpreter loop (execute.cpp).
void procend(runstate& rt, int rtcmd);
// A definition with other parameter types would be a separate overload, so its entry in the table
// would fail to link.
void procchain(runstate& rt, int rtcmd);
void procassign(runstate& rt, int rtcmd);
void procgoto(runstate& rt, int rtcmd);
void procif(runstate& rt, int rtcmd);
void procon(runstate& rt, int rtcmd);
void procclassic(runstate& rt, int rtcmd);
void procdim(runstate& rt, int rtcmd);
void procgosub(runstate& rt, int rtcmd);
void procreturn(runstate& rt, int rtcmd);
void procstop(runstate& rt, int rtcmd);
void procdata(runstate& rt, int rtcmd);
void procrestore(runstate& rt, int rtcmd);
void rtfread(runstate& rt, int rtcmd);
void procfilenum(runstate& rt, int rtcmd);
void procfor(runstate& rt, int rtcmd);
void procnext(runstate& rt, int rtcmd);
void procseterrlevel(runstate& rt, int rtcmd);

// The index is the opcode itself, and 256 entries cover all values of an opcode byte, so a lookup
// by such a byte cannot leave the table.
constexpr std::array<handler, 256> makeoptable() {
    std::array<handler, 256> t{};
    // This must come before the assignments, which it would otherwise overwrite; an opcode without
    // an entry below then reaches badopcode instead of a null pointer.
    for (auto& h : t) h = badopcode;
    using namespace common;
    t[opend] = procend;
    t[opchain] = procchain;
    // Where opcodes share a handler, the entry does not record which one led there; the handler
    // has only its arguments to tell them apart.
    t[opfield] = rtfield;
    t[opfieldnext] = rtfield;
    t[opputrec] = rtput;
    t[opputrecx] = rtput;
    t[opgetrec] = rtget;
    t[opgetrecx] = rtget;
    t[opsetcom] = rtsetcom;
    t[opcbutton] = rtcbutton;
    t[opdbutton] = rtbutton;
    t[opradioon] = rtbutton;
    t[opradiooff] = rtbutton;
    t[opscrollarea] = rtscrollarea;
    t[opmainmenu] = rtmainmenu;
    t[opaddsubmenu] = rtaddsubmenu;
    t[opmenuitemgray] = rtmenuitem;
    t[opmenuitemon] = rtmenuitem;
    // Still needed beside the quick form, which hands the statement over from its start when an
    // operation or operand fails.
    t[opassign] = procassign;
    t[opongoto] = procon;
    t[opongosub] = procon;
    t[oprandomize] = procrandomize;
    t[opclockseed] = procrandomize;
    t[opclassic] = procclassic;
    t[opinputlist] = procinputlist;
    t[opprint] = rtprint;
    t[opgoto] = procgoto;
    t[opif] = procif;
    t[opprintsemi] = rtprint;
    t[opdim] = procdim;
    t[opprintcomma] = rtprint;
    t[opinput] = procinput;
    t[oplineinput] = procinput;
    t[opgosub] = procgosub;
    t[opreturn] = procreturn;
    t[opstop] = procstop;
    t[oplocate] = proclocate;
    t[opcls] = proccls;
    t[opbeep] = procbeep;
    t[opdata] = procdata;
    t[oprestore] = procrestore;
    t[opread] = rtfread;
    t[opprintusing] = rtprintu;
    t[opprintuc] = rtprintuc;
    t[opcolor] = proccolor;
    t[opopen] = rtopen;
    t[opprintulast] = rtprintuc;
    t[opfprintusing] = rtprintu;
    t[opclose] = rtclose;
    t[opfprint] = rtfprint;
    t[opfprintsemi] = rtfprint;
    t[opfprintcomma] = rtfprint;
    t[opfilenum] = procfilenum;
    t[opinputcomma] = procinput;
    t[opfinput] = rtfinput;
    t[opfor] = procfor;
    // An integer loop variable at 32767 with step 1 would become 32768, so the quick form leaves
    // it unchanged and this handler takes the statement.
    t[opnext] = procnext;
    t[oplprint] = proclprint;
    t[opseterrlevel] = procseterrlevel;
    t[opflineinput] = rtflineinput;
    t[opgetfile] = rtget;
    t[opputfile] = rtput;
    t[opmkdir] = rtfilestuff;
    t[oprmdir] = rtfilestuff;
    t[opkill] = rtfilestuff;
    t[oplprintend] = proclprint;
    t[opwrite] = rtfwrite;
    t[opwritesep] = rtfwrite;
    // Shares the assignment handler but gets no quick form, since decodestatement accepts opassign
    // and not this opcode.
    t[oplset] = procassign;
    return t;
}

// Computed during compilation, so the table is complete before any run-time initialisation and
// cannot be altered afterwards.
constexpr std::array<handler, 256> optable = makeoptable();

} // namespace runtime
