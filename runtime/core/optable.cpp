// The opcode table: the one place that knows every subsystem's statement
// handlers. Statements of subsystems not built yet step over their operands.
#include <array>

#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

// Handlers of the interpreter loop (execute.cpp).
void procend(corerun& rt, int rtcmd);
// These signatures must match the definitions: changed parameters would declare a different
// overload, and the mistake would surface only when linking.
void procchain(corerun& rt, int rtcmd);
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
// Despite its prefix this is a statement handler: it takes no datum, unlike the function routines.
void rtfread(corerun& rt, int rtcmd);
void procfilenum(corerun& rt, int rtcmd);
void procfor(corerun& rt, int rtcmd);
void procnext(corerun& rt, int rtcmd);
void procseterrlevel(corerun& rt, int rtcmd);

// Each entry is stored by opcode value, so the order of the lines is free, but if two opcodes had
// the same value the later line would silently win.
constexpr std::array<handler, 256> makeoptable() {
    std::array<handler, 256> t{};
    // Runs before the entries below: t{} holds null pointers, and a code left without an entry
    // must still lead to a callable handler.
    for (auto& h : t) h = badopcode;
    using namespace common;
    t[opend] = procend;
    t[opchain] = procchain;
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
    // The codes opassign, opif, opgoto, opgosub, opreturn, opfor and opnext also have quick forms
    // in quick.cpp, so a change to what their handlers do must be made there too.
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
    t[opnext] = procnext;
    t[oplprint] = proclprint;
    t[opseterrlevel] = procseterrlevel;
    t[opflineinput] = rtflineinput;
    // With these two, rtget and rtput serve three codes each; a change to either must hold for the
    // record codes above as well.
    t[opgetfile] = rtget;
    t[opputfile] = rtput;
    t[opmkdir] = rtfilestuff;
    t[oprmdir] = rtfilestuff;
    t[opkill] = rtfilestuff;
    t[oplprintend] = proclprint;
    t[opwrite] = rtfwrite;
    t[opwritesep] = rtfwrite;
    // Shares procassign with opassign, but decodestatement accepts only opassign, so this code has
    // no quick form and reaches the handler every time.
    t[oplset] = procassign;
    return t;
}

// Built at compile time, so it is complete before any start-up code runs.
constexpr std::array<handler, 256> optable = makeoptable();

} // namespace runtime
