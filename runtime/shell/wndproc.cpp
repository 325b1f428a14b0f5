// The message pump and the window procedure: every rule for keys, clicks,
// menus, focus and painting is written here once for all hosts.
#include <algorithm>

#include "runtime/core/core.h"
#include "runtime/shell/shell.h"

namespace runtime {

namespace {

// The first hot zone whose rectangle holds the pixel (x, y), both edges
// included, compared as unsigned 16-bit values; null for none.
const buttonlayout* hotzoneat(const shellstate& sh, int x, int y) {
    if (sh.buttoncount == 0) return nullptr;
    auto u16 = [](int v) { return uint16_t(v); };
    uint16_t px = u16(x), py = u16(y);
    for (const buttonlayout& b : sh.mybuttons) {
        if (b.buttontype != buttonhotzone) continue;
        if (u16(b.leftx * sh.charxsize) <= px && px <= u16((b.leftx + b.sizex) * sh.charxsize) &&
            u16(b.topy * sh.charysize) <= py && py <= u16((b.topy + b.sizey) * sh.charysize))
            return &b;
    }
    return nullptr;
}

// A button press or release: the pointer's position and the held buttons.
void mousebutton(shellstate& sh, const event& ev) {
    sh.mousex = ev.x;
    sh.mousey = ev.y;
    int bit = ev.code & (mouseleft | mouseright | mousemiddle);
    if (ev.kind == evmousedown)
        sh.mousebstate |= bit;
    else
        sh.mousebstate &= ~bit;
}

// Paint: the visible part of the grid again, with the caret hidden while
// it is drawn. Nothing before start-up has made the first caret.
void Paint(runstate& rt) {
    const consolestate& con = rt.console;
    if (con.bitready != 1) return;
    bool caret = con.icaretonoff > 0;
    if (caret) hidecaret(rt);
    redraw(rt, con.toprow, con.bottomrow, con.leftcol, con.rightcol);
    if (caret) showcaret(rt);
}

} // namespace

windowlayout layoutof(const consolestate& con, const shellstate& sh) {
    windowlayout w;
    w.leftcol = con.leftcol;
    w.toprow = con.toprow;
    w.cols = con.rightcol - con.leftcol + 1;
    w.rows = con.bottomrow - con.toprow + 1;
    w.charxsize = sh.charxsize;
    w.charysize = sh.charysize;
    w.caption = sh.windowname.data();
    w.hasmenu = sh.mymainmenu.exists;
    return w;
}

int pollhost(corerun& rt, int waitms) {
    if (waitms <= 0) rt.messagecheckcount = 0;
    event ev;
    if (rt.host.nextevent(ev, std::max(waitms, 0))) WNDPROC(static_cast<runstate&>(rt), ev);
    return rt.core.done ? 1 : 0;
}

void WNDPROC(runstate& rt, const event& ev) {
    shellstate& sh = rt.shell;
    switch (ev.kind) {
    case evclose: rt.core.done = 1; break;
    case evchar:
    case evkeydown: keyevent(rt, ev); break;
    case evcommand:
        // Buttons and menu items speak only after MOUSEON.
        if (ev.code != 0 && sh.mousestate != 0) keycommand(rt, ev.code);
        break;
    case evmousemove:
        sh.mousex = ev.x;
        sh.mousey = ev.y;
        break;
    case evmousedown:
        mousebutton(sh, ev);
        // Hot zones work without MOUSEON.
        if (ev.code == mouseleft)
            if (const buttonlayout* b = hotzoneat(sh, ev.x, ev.y)) keycommand(rt, b->kbchar);
        break;
    case evmouseup: mousebutton(sh, ev); break;
    case evsize:
        sh.totalxbits = ev.x;
        sh.totalybits = ev.y;
        break;
    case evpaint: Paint(rt); break;
    case evfocus:
        if (ev.code != 0)
            dosetfocus(rt);
        else if (!(ev.flags & focustochild)) // the focus went to one of our buttons: the caret stays
            dokillfocus(rt);
        break;
    case evsyscommand: // the window's font commands
        if (ev.code == cmdsmallerfont)
            smallerfont(rt);
        else if (ev.code == cmdlargerfont)
            largerfont(rt);
        else if (ev.code == cmdsavefont)
            savefontdefault(rt);
        break;
    default: break;
    }
}

void resetshell(shellstate& sh) {
    sh.buttoncount = 0;
    sh.mousex = sh.mousey = sh.mousestate = sh.mousebstate = 0;
}

void releaseshell(runstate& rt) {
    shellstate& sh = rt.shell;
    removebuttons(rt);
    if (sh.mymainmenu.exists) {
        sh.mymainmenu = menulayout{};
        rt.host.setmenu(sh.mymainmenu);
    }
}

} // namespace runtime
