// The menu bar (MAINMENU, ADDSUBMENU, MENUITEMGRAY, MENUITEMON), the mouse
// functions and SCROLLAREA.
#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/shell.h"

namespace runtime {

namespace {

// The text column (or row) under the pointer: its pixel position in whole
// cells from the text window's first one; -1 before MOUSEON.
float mousecell(const shellstate& sh, int pixels, int cell, int first) {
    if (sh.mousestate == 0) return -1;
    return float((cell > 0 ? pixels / cell : 0) + first);
}

} // namespace

void rtmainmenu(runstate& rt, int rtcmd) {
    shellstate& sh = rt.shell;
    menulayout m;
    m.exists = true;
    for (std::string& title : m.titles)
        stringexpression(rt, rtcmd, title);
    bool grows = !sh.mymainmenu.exists;
    sh.mymainmenu = std::move(m);
    rt.host.setmenu(sh.mymainmenu);
    // The window grows by the bar, so that no row of the text is hidden
    // under it.
    if (grows) SetWindowSize(rt);
}

void rtaddsubmenu(runstate& rt, int rtcmd) {
    menulayout& m = rt.shell.mymainmenu;
    int16_t number = intexpression(rt, rtcmd);
    menuitem item;
    stringexpression(rt, rtcmd, item.text);
    item.id = intexpression(rt, rtcmd);
    if (!m.exists || number < 1 || number > maxmenus) return;
    m.mysubmenu[size_t(number - 1)].push_back(std::move(item));
    rt.host.setmenu(m);
}

void rtmenuitem(runstate& rt, int rtcmd) {
    menulayout& m = rt.shell.mymainmenu;
    int16_t code = intexpression(rt, rtcmd);
    bool grayed = rtcmd == common::opmenuitemgray;
    bool changed = false;
    // Every item that carries the code, so that a choice of it is refused
    // or taken whichever of them is clicked.
    for (auto& menu : m.mysubmenu)
        for (menuitem& item : menu)
            if (!item.text.empty() && item.id == code && item.grayed != grayed) {
                item.grayed = grayed;
                changed = true;
            }
    if (changed) rt.host.setmenu(m);
}

void rtscrollarea(runstate& rt, int rtcmd) {
    consolestate& con = rt.console;
    int firstcol = intexpression(rt, rtcmd);
    int firstrow = intexpression(rt, rtcmd);
    int lastcol = intexpression(rt, rtcmd);
    int lastrow = intexpression(rt, rtcmd);
    con.imincol = firstcol;
    con.iminrow = firstrow;
    con.imaxcol = lastcol;
    con.imaxrow = lastrow;
}

void rtfmouseon(runstate& rt, int, datum& out) {
    out.number = 0;
    if (!rt.host.mousepresent()) return;
    rt.shell.mousestate = 1;
    out.number = -1;
}

void rtfmousex(runstate& rt, int, datum& out) {
    const shellstate& sh = rt.shell;
    out.number = mousecell(sh, sh.mousex, sh.charxsize, rt.console.leftcol);
}

void rtfmousey(runstate& rt, int, datum& out) {
    const shellstate& sh = rt.shell;
    out.number = mousecell(sh, sh.mousey, sh.charysize, rt.console.toprow);
}

void rtfmouseb(runstate& rt, int, datum& out) {
    out.number = rt.shell.mousestate == 0 ? 0.0f : float(rt.shell.mousebstate);
}

const menuitem* menuchoice(const menulayout& m, int code) {
    if (!m.exists) return nullptr;
    for (size_t k = 0; k < m.titles.size(); ++k) {
        if (m.titles[k].empty()) continue; // not on the bar
        for (const menuitem& item : m.mysubmenu[k])
            if (!item.text.empty() && item.id == code) return item.grayed ? nullptr : &item;
    }
    return nullptr;
}

} // namespace runtime
