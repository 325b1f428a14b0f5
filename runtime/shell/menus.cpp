// The menu bar (MAINMENU, ADDSUBMENU, MENUITEMGRAY, MENUITEMON), the mouse
// functions, SCROLLAREA, and the lines the screen dump gives buttons and
// menus.
#include <cstdio>

#include "common/numconv.h"
#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/cp437.h"

namespace runtime {

namespace {

// The window fitted again to the text window: a new menu bar takes room
// above it.
void fitwindow(runstate& rt) {
    shellstate& sh = rt.shell;
    cellsize cell = rt.host.openwindow(layoutof(sh), viewof(rt.console, &sh));
    sh.charxsize = cell.width;
    sh.charysize = cell.height;
}

void appendtext(std::string& out, const std::string& text) {
    for (char c : text)
        appendcp437(out, uint8_t(c));
}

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
    if (grows) fitwindow(rt);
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
    out.number = mousecell(sh, sh.mousex, sh.charxsize, sh.leftcol);
}

void rtfmousey(runstate& rt, int, datum& out) {
    const shellstate& sh = rt.shell;
    out.number = mousecell(sh, sh.mousey, sh.charysize, sh.toprow);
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

std::string controldump(const shellstate& sh) {
    std::string out;
    char line[160];
    for (size_t i = 0; i < sh.mybuttons.size(); ++i) {
        const buttonlayout& b = sh.mybuttons[i];
        if (b.buttontype == buttonfree) continue;
        const char* kind = b.buttontype == buttonpush      ? "push"
                           : b.buttontype == buttonoption  ? "option"
                           : b.buttontype == buttonhotzone ? "zone"
                                                           : "radio";
        std::snprintf(line, sizeof line, "button %d %s %d %d %d %d %d %d %d %s ", int(i) + 1, kind, b.kbchar,
                      common::wrap16(b.leftx + sh.leftcol), common::wrap16(b.topy + sh.toprow), b.sizex,
                      b.sizey, b.forecolor, b.backcolor, b.buttonstatus ? "on" : "off");
        out += line;
        appendtext(out, std::string(b.name.data()));
        out += '\n';
    }
    const menulayout& m = sh.mymainmenu;
    if (!m.exists) return out;
    for (size_t k = 0; k < m.titles.size(); ++k) {
        if (m.titles[k].empty()) continue;
        std::snprintf(line, sizeof line, "menu %d ", int(k) + 1);
        out += line;
        appendtext(out, m.titles[k]);
        out += '\n';
        int n = 0;
        for (const menuitem& item : m.mysubmenu[k]) {
            ++n;
            if (item.text.empty()) {
                std::snprintf(line, sizeof line, "item %d separator\n", n);
                out += line;
                continue;
            }
            std::snprintf(line, sizeof line, "item %d %d %s ", n, item.id,
                          item.grayed ? "grayed" : "enabled");
            out += line;
            appendtext(out, item.text);
            out += '\n';
        }
    }
    return out;
}

} // namespace runtime
