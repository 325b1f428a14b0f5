// A run as a whole, the one place that ties every subsystem together: the
// full load (the core's part, the console's, the window geometry, the file
// blocks), CHAIN, the start of execution and cleanup.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/image.h"
#include "common/walk.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"
#include "runtime/shell/shell.h"

namespace runtime {

using namespace common;

int readrtimage(runstate& rt, const uint8_t* data, size_t size, int readtype) {
    corestate& c = rt.core;
    c.debuglevel = 0;
    programimage img;
    // The image is read and checked completely before anything changes, so
    // a bad image never leaves half a program behind.
    if (readimage(data, size, img) != 0 || validateimage(img) != 0) return errbadimage;
    bool first = readtype == 0 || !c.loaded;
    loadconsole(rt.console, first);
    if (first) {
        loadwindow(rt, img);
        initfcbs(rt.files);
    }
    loadcore(rt, img, first);
    return 0;
}

int readrt(runstate& rt, const char* path, int readtype) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return errbadimage;
    // Read in pieces, so a small program does not cost a buffer of the
    // largest possible image; nothing past that size can be part of one.
    std::vector<uint8_t> data;
    uint8_t piece[4096];
    size_t n;
    while (data.size() < stubsize + maximagesize && (n = std::fread(piece, 1, sizeof piece, f)) > 0)
        data.insert(data.end(), piece, piece + std::min(n, stubsize + maximagesize - data.size()));
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || data.size() < stubsize) return errbadimage;
    int rc = readrtimage(rt, data.data() + stubsize, data.size() - stubsize, readtype);
    if (rc == 0) rt.core.programfile = path;
    return rc;
}

// The window geometry and caption of the first image.
void loadwindow(runstate& rt, const programimage& img) {
    shellstate& sh = rt.shell;
    consolestate& con = rt.console;
    sh.charxsize = img.charxsize;
    sh.charysize = img.charysize;
    con.leftcol = img.leftcol;
    con.toprow = img.toprow;
    con.rightcol = img.rightcol;
    con.bottomrow = img.bottomrow;
    sh.windowname.fill(0);
    std::memcpy(sh.windowname.data(), img.windowname.data(), windownamesize);
}

// CHAIN E: loads the named program in place of this one and goes on at its
// first statement.
void procchain(runstate& rt, int rtcmd) {
    std::string name;
    stringexpression(rt, rtcmd, name);
    int rc = readrt(rt, name.c_str(), 1);
    if (rc != 0) {
        twerror(rt, rc, name.c_str());
        throw runend{rc};
    }
    buildquick(rt);
}

void startexecution(runstate& rt) {
    resetcore(rt.core);
    resetconsole(rt.console);
    resetfiles(rt.files);
    resetshell(rt.shell);
    buildquick(rt);
}

// Every subsystem lets go of what it holds, in one place: the files are
// closed (output files get their end mark), the buttons and the menu bar
// leave the window, the printer file is closed, the memory is freed.
void cleanup(runstate& rt) {
    releasefiles(rt.files);
    releaseshell(rt);
    releaseconsole(rt.console);
    releasecore(rt.core);
}

} // namespace runtime
