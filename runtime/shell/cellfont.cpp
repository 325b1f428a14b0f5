// The cell font: the choice at start-up and the three font commands of the
// window. A font is "created" at a requested height and "measured" as the
// cell of the face that request gets (cellfaces.h): the rule is the same
// whatever faces there are, the tallest cell not above the system fixed
// font's by default, and the next smaller or larger cell on command.
#include <cstdio>

#include "common/bytes.h"
#include "common/image.h"
#include "runtime/core/core.h"
#include "runtime/shell/cellfaces.h"
#include "runtime/shell/shell.h"

namespace runtime {

namespace {

// The cell a font requested at this height measures.
const cellfacelayout& measure(int height) { return cellfaces[size_t(realisedface(height))]; }

// Takes the buttons off the window, fits the window to the new cell and
// puts the buttons back at the new size.
void refitwindow(runstate& rt) {
    buttonoff(rt);
    SetWindowSize(rt);
    buttonsize(rt);
}

// Creates the cell font at charysize: the cell becomes what it measures.
void createbasicfont(shellstate& sh) {
    const cellfacelayout& f = measure(sh.charysize);
    sh.charysize = f.height;
    sh.charxsize = f.width;
}

} // namespace

void selectcellfont(shellstate& sh) {
    const cellfacelayout& system = cellfaces[systemface];
    sh.systemxsize = system.width;
    sh.systemysize = system.height;
    if (sh.charxsize == 0 && sh.charysize == 0) {
        // Heights from three times the system font's down to a quarter of
        // it: the first that measures no taller than the system font.
        int chosen = 0, previous = -1;
        for (int s = 12; s >= 1; --s) {
            int a = measure(sh.systemysize * s / 4).height;
            if (a != previous && a <= sh.systemysize && chosen == 0) chosen = a;
            previous = a;
        }
        sh.charysize = chosen;
    }
    // An image's cell gives only the height; the width is the face's.
    createbasicfont(sh);
}

void smallerfont(runstate& rt) {
    shellstate& sh = rt.shell;
    int old = sh.charysize;
    for (;;) {
        --sh.charysize;
        if (measure(sh.charysize).height < old) break;
        if (sh.charysize <= 0) {
            sh.charysize = old;
            break;
        }
    }
    createbasicfont(sh);
    refitwindow(rt);
}

void largerfont(runstate& rt) {
    shellstate& sh = rt.shell;
    int old = sh.charysize;
    for (;;) {
        ++sh.charysize;
        // Sixteen tries at most, and a larger cell found by the sixteenth
        // does not count.
        if (sh.charysize >= old + 16) {
            sh.charysize = old;
            break;
        }
        if (measure(sh.charysize).height > old) break;
    }
    createbasicfont(sh);
    refitwindow(rt);
}

void savefontdefault(runstate& rt) {
    const shellstate& sh = rt.shell;
    std::FILE* f = std::fopen(sh.estring.c_str(), "r+b");
    if (!f) return;
    // The cell is the image's first four bytes, behind the stub. A file too
    // short to hold them is no program of ours: it is left as it is rather
    // than lengthened.
    uint8_t cell[4];
    common::putword(cell, uint16_t(sh.charxsize));
    common::putword(cell + 2, uint16_t(sh.charysize));
    if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= long(common::stubsize + sizeof cell) &&
        std::fseek(f, long(common::stubsize), SEEK_SET) == 0)
        std::fwrite(cell, 1, sizeof cell, f);
    std::fclose(f);
}

void SetWindowSize(runstate& rt) {
    shellstate& sh = rt.shell;
    cellsize cell = rt.host.openwindow(layoutof(rt.console, sh), viewof(rt.console, &sh));
    sh.charxsize = cell.width;
    sh.charysize = cell.height;
}

} // namespace runtime
