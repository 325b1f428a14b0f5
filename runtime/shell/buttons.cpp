// Buttons: CBUTTON, DBUTTON, RADIOON and RADIOOFF, the 20 slots they fill,
// and how a button is shown at the cell size of the moment. A button calls
// nothing in the program: a click puts its key code into the key ring
// (WNDPROC), where INKEY$ and INPUT find it.
#include <algorithm>
#include <cstring>

#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/shell/shell.h"

namespace runtime {

namespace {

// A push or option button: the kinds the font commands take off the window
// and put back.
bool resizable(const buttonlayout& b) { return b.buttontype == buttonpush || b.buttontype == buttonoption; }

// Works out how the button of a slot is shown at the current cell size and
// shows it. A hot zone shows nothing (the host is told where it is).
void showbutton(runstate& rt, int slot) {
    const shellstate& sh = rt.shell;
    buttonlayout& b = rt.shell.mybuttons[size_t(slot)];
    if (b.buttontype == buttonfree) return; // kind 0 makes nothing
    if (b.buttontype != buttonhotzone) {
        if (b.buttontype == buttonoption) {
            // The label padded with blanks to the button's width, in the slot.
            size_t n = std::strlen(b.name.data());
            for (; n < b.sizex && n + 1 < buttonnamesize; ++n)
                b.name[n] = ' ';
            b.name[n] = 0;
        }
        b.capitals = sh.charysize < sh.systemysize;
        bool small = b.sizey == 1 && sh.charysize < sh.systemysize - 3;
        b.ownerdrawflag = b.buttontype == buttonoption || small ? 1 : 0;
        b.extraheight =
            int16_t(!b.ownerdrawflag && b.buttontype == buttonpush && sh.charysize < sh.systemysize - 2);
    }
    rt.host.setbutton(slot, &b);
}

void freebutton(runstate& rt, int slot) {
    rt.shell.mybuttons[size_t(slot)] = buttonlayout{};
    rt.host.setbutton(slot, nullptr);
}

// Lets the window take in the new button: five polls of the host. Closing
// the window meanwhile ends the run.
void settle(runstate& rt) {
    for (int k = 0; k < 5; ++k) {
        rt.messagecheckcount = pollinterval;
        if (messagecheck(rt) > 0) throw runend{0};
    }
}

} // namespace

int buttonat(const std::array<buttonlayout, maxbuttons>& buttons, int col, int row, int kind) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        const buttonlayout& b = buttons[i];
        if (b.buttontype == buttonfree) continue;
        if (kind == 0 ? b.buttontype == buttonhotzone : b.buttontype != kind) continue;
        if (col >= b.leftx && col < b.leftx + b.sizex && row >= b.topy && row < b.topy + b.sizey)
            return int(i);
    }
    return -1;
}

int routepointer(pointerrouting& p, const std::array<buttonlayout, maxbuttons>& buttons, int kind, int button,
                 int col, int row, int& slot) {
    int over = buttonat(buttons, col, row);
    if (kind == evmousedown && over >= 0) {
        if (button == mouseleft) p.pressed = over;
        return routenone;
    }
    if (p.pressed >= 0) {
        // The button holds the pointer until the left button comes up.
        if (kind != evmouseup || button != mouseleft) return routenone;
        slot = p.pressed;
        p.pressed = -1;
        return over == slot ? routeclick : routenone;
    }
    if (kind == evmousedown) {
        p.held |= button;
    } else if (kind == evmouseup) {
        if (over >= 0 && !(p.held & button)) return routenone;
        p.held &= ~button;
    } else if (over >= 0 && p.held == 0) {
        return routenone;
    }
    return routemouse;
}

void rtcbutton(runstate& rt, int rtcmd) {
    shellstate& sh = rt.shell;
    const consolestate& con = rt.console;
    int slot = -1;
    for (size_t i = 0; i < sh.mybuttons.size() && slot < 0; ++i)
        if (sh.mybuttons[i].buttontype == buttonfree) slot = int(i);
    std::string label;
    stringexpression(rt, rtcmd, label);
    int16_t v[10];
    for (int16_t& x : v)
        x = intexpression(rt, rtcmd);
    if (slot < 0) {
        displayrterror(rt, errbuttons); // returns when trapped: nothing is stored
        return;
    }
    buttonlayout b;
    // The name is zero-ended: a label holding a zero byte ends there.
    size_t n = std::min({label.size(), buttonnamesize - 1, std::strlen(label.c_str())});
    std::memcpy(b.name.data(), label.data(), n);
    b.kbchar = v[0];
    b.buttontype = uint16_t(v[2]);
    b.leftx = uint16_t(v[4] - rt.console.leftcol);
    b.topy = uint16_t(v[5] - rt.console.toprow);
    b.sizex = uint16_t(v[6]);
    b.sizey = uint16_t(v[7]);
    b.forecolor = v[8];
    b.backcolor = v[9];
    if (b.forecolor == b.backcolor) {
        // Equal colours: the screen's colours, exchanged.
        b.backcolor = int16_t(con.forergb - palettebase);
        b.forecolor = int16_t(con.backrgb - palettebase);
    }
    sh.mybuttons[size_t(slot)] = b;
    showbutton(rt, slot);
    sh.buttoncount++;
    settle(rt);
}

void rtbutton(runstate& rt, int rtcmd) {
    shellstate& sh = rt.shell;
    int16_t code = intexpression(rt, rtcmd);
    for (size_t i = 0; i < sh.mybuttons.size(); ++i) {
        buttonlayout& b = sh.mybuttons[i];
        if (b.buttontype == buttonfree || b.kbchar != code) continue;
        if (rtcmd == common::opdbutton) {
            freebutton(rt, int(i));
        } else if (b.buttontype == buttonoption) {
            b.buttonstatus = rtcmd == common::opradioon ? 1 : 0;
            rt.host.setbutton(int(i), &b);
        }
        return; // only the first slot with the code
    }
}

void buttonoff(runstate& rt) {
    if (rt.shell.buttoncount == 0) return;
    for (size_t i = 0; i < rt.shell.mybuttons.size(); ++i)
        if (resizable(rt.shell.mybuttons[i])) rt.host.setbutton(int(i), nullptr);
}

void buttonsize(runstate& rt) {
    if (rt.shell.buttoncount == 0) return;
    for (size_t i = 0; i < rt.shell.mybuttons.size(); ++i)
        if (resizable(rt.shell.mybuttons[i])) showbutton(rt, int(i));
}

void removebuttons(runstate& rt) {
    for (size_t i = 0; i < rt.shell.mybuttons.size(); ++i)
        if (rt.shell.mybuttons[i].buttontype != buttonfree) freebutton(rt, int(i));
}

bool buttoncarries(const shellstate& sh, int code) {
    if (sh.buttoncount == 0) return false;
    for (const buttonlayout& b : sh.mybuttons)
        if (b.buttontype != buttonfree && b.kbchar == code) return true;
    return false;
}

} // namespace runtime
