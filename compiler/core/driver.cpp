// The compile driver: the single pass over the source, the bytecode
// emitters and the end of a compile.
#include <cstring>

#include "common/opcodes.h"
#include "compiler/core/compiler.h"

namespace compiler {

// --- emitters

void emitbyte(compilestate& cs, int b) {
    if (cs.runtimefull) return;
    if (cs.runpoint >= cs.runpointmax || cs.runpoint >= cs.runtime.size()) {
        cs.runtimefull = true;
        error(cs, errruntimefull);
        return;
    }
    cs.runtime[cs.runpoint++] = uint8_t(b);
}

void emitword(compilestate& cs, int w) {
    emitbyte(cs, (w >> 8) & 255);
    emitbyte(cs, w & 255);
}

void emitref(compilestate& cs, int type, int number) {
    emitbyte(cs, type);
    emitword(cs, number);
}

// A label reference: 0, 0, then the label number; the link pass puts the
// label's offset in its place.
void numberinrun(compilestate& cs, int number) {
    emitbyte(cs, 0);
    emitbyte(cs, 0);
    emitword(cs, number);
}

void dotoken(compilestate& cs) {
    // In a classic program STOP ends the run as END does, normally.
    if (cs.classic && cs.mainthing == common::opstop) {
        doend(cs);
        return;
    }
    emitbyte(cs, cs.mainthing);
}

// --- paths

std::string pathstem(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= base) return path;
    return path.substr(0, dot);
}

// --- the compile

namespace {

// Everything a compile starts from, except the allocations of the memory
// budget and the choices of the shell.
void resetcompile(compilestate& cs) {
    cs.runpoint = 0;
    cs.inputline.clear();
    cs.inputposition = 0;
    cs.realinputposition = 0;
    cs.statement.clear();
    cs.filestatus = 1;
    cs.lsetflag = 0;
    cs.cprinterflag = 0;
    cs.killflag = 0;
    cs.fatal = 0;
    cs.runtimefull = false;
    cs.executablemade = false;
    cs.errors = 0;
    cs.warnings = 0;
    cs.errorlinesprinted = 0;
    cs.filelinenumber = 1;
    cs.fnumberlevel = 0;
    for (auto& f : cs.fnumber) f = includelayout{};
    cs.leftcol = 1;
    cs.toprow = 1;
    cs.rightcol = 80;
    cs.bottomrow = 25;
    cs.windowname.clear();
    cs.endcomint = cs.endcomfloat = cs.endcomarray = cs.endcomstring = 0;
    cs.debugnumber.reset();
    cs.mainthing = cs.mainthingp = cs.firstp = cs.lastp = 0;
    cs.einputline.clear();
    cs.currentpos = {};
    cs.expression.clear();
    cs.statementvar = 0;
    cs.adimensions.fill(0);
    cs.whilelevel = cs.whilecounter = 0;
    cs.classicstarted = false;
    cs.classicdims.clear();
    cs.arrayuse.fill({0, 0});
    cs.optionbase = -1;
    cs.arrayseen = false;
    cs.sawend = false;
    cs.lastlinenumber = 0;
    cs.userfunctions.clear();
    cs.strict = cs.strictoption;
    cs.classic = cs.classicoption;
    cs.resultlist.clear();
    cs.diagnostics.clear();
    cs.statementmap = {};
}

// Writes the statement map beside the executable, or, without one, removes
// a map an earlier compile left there, which would name wrong lines. A map
// that cannot be written costs the program only the line numbers in its
// error messages.
void writestatementmap(compilestate& cs) {
    std::string path = common::mappath(cs.ofile);
    if (!cs.writemap) {
        remove(path.c_str());
        return;
    }
    cs.statementmap.codesize = cs.runpoint;
    std::string text = common::writemap(cs.statementmap);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

void closefiles(compilestate& cs) {
    for (auto& f : cs.fnumber) f.fp.reset();
    cs.fnumberlevel = 0;
    cs.debugnumber.reset();
}

} // namespace

void setupcommon(compilestate& cs) {
    cs.sliteralbufp = 0;
    cs.sliteralpbufp = 0;
    cs.runpoint = 0;
    cs.runintcpoint = 0;
    cs.runfloatcpoint = 1;
    if (!cs.runtimefloatc.empty()) cs.runtimefloatc[0] = 0.0f;
    // The name table needs no clearing here: setmemory, which runs before
    // every compile, hands it over empty.
    cs.firstdatapointer = cs.datapointer = cs.lastdatapointer = 0;
    cs.endiflevel = cs.masteriflabel = cs.forlevel = cs.forcounter = 0;
    cs.iflabelbase.fill(0);
    cs.elselevel.fill(0);
    cs.ifforlevel.fill(0);
    cs.foriflevel.fill(0);
    cs.elseseen.fill(false);
    cs.forlabels.fill(0);
}

int opensfile(compilestate& cs) {
    cs.windowname = pathstem(cs.sourcefile).substr(0, windownamemax);
    FILE* f = fopen(cs.sourcefile.c_str(), "rb");
    if (!f) return 1;
    openlevel(cs, 0, f, cs.sourcefile);
    if (cs.debuglevel == 2) cs.debugnumber.reset(fopen((pathstem(cs.sourcefile) + ".tmp").c_str(), "wb"));
    return 0;
}

int main(compilestate& cs) {
    resetcompile(cs);
    if (setmemory(cs) != 0) return 0; // listed; killflag holds the number
    setupcommon(cs);
    putname2(cs, "ERR", 3);

    if (opensfile(cs) != 0) {
        xxprintf(cs, "Cannot open source file " + cs.sourcefile);
        cs.killflag = 1;
        return 0;
    }

    while (cs.filestatus == 1 && cs.killflag == 0) {
        if (cs.hooks.messagecheck && cs.hooks.messagecheck(cs.hooks.user) != 0) {
            cs.killflag = 1;
            break;
        }
        if (cs.inputline.empty()) {
            if (cs.hooks.progress) cs.hooks.progress(cs.hooks.user, cs.filelinenumber);
            getstatementa(cs);
            if (cs.filestatus == 0) break; // nothing follows: no 249 after a final LPRINT
        }
        if (cs.runpointmax - cs.runpoint < 100 || cs.runtimefull) {
            if (!cs.runtimefull) error(cs, errruntimefull);
            closefiles(cs);
            return cs.fatal;
        }
        if (cs.cprinterflag) {
            emitbyte(cs, common::oplprintend);
            cs.cprinterflag = 0;
        }
        cs.lsetflag = 0;
        if (cs.classic && !cs.classicstarted) startclassic(cs);
        common::addmapentry(cs.statementmap, cs.runpoint, cs.currentpos.file, cs.currentpos.line,
                            cs.einputline);
        preprocess(cs);
        if (cs.runtimefull) break;
        if (cs.statement.empty()) continue;
        getstatementtype(cs);
        dispatchstatement(cs);
        if (cs.runtimefull) break;
    }
    closefiles(cs);
    if (cs.runtimefull) return cs.fatal; // error 221: no link pass, no executable
    if (cs.killflag) return cs.fatal;

    // A block IF still open at the end would jump to labels nobody defines.
    if (cs.endiflevel > 0) {
        std::string last = cs.einputline;
        sourcepos lastpos = cs.currentpos;
        cs.einputline = cs.ifline[size_t(cs.endiflevel)];
        cs.currentpos = cs.ifpos[size_t(cs.endiflevel)];
        error(cs, errif);
        cs.einputline = last;
        cs.currentpos = lastpos;
    }

    // So would a WHILE without its WEND.
    if (cs.whilelevel > 0) {
        std::string last = cs.einputline;
        sourcepos lastpos = cs.currentpos;
        cs.einputline = cs.whileline[size_t(cs.whilelevel - 1)];
        cs.currentpos = cs.whilepos[size_t(cs.whilelevel - 1)];
        error(cs, errwhile);
        cs.einputline = last;
        cs.currentpos = lastpos;
    }

    if (cs.classicstarted) endclassic(cs);

    // END jumps to the final end opcode.
    if (findlabel(cs, endlabelname) > 0) putlabel1(cs, endlabelname, 1);
    emitbyte(cs, 0);
    if (cs.runtimefull) return cs.fatal;
    if (cs.errors == 0) {
        int r = execute(cs);
        if (r != 0) {
            cs.fatal = r;
            cs.killflag = 1;
            return r;
        }
        if (cs.killflag) return cs.fatal; // the window was closed during the link pass
    }
    compiledone(cs);
    return cs.fatal;
}

void compiledone(compilestate& cs) {
    if (cs.errors != 0) return;
    closefiles(cs);
    if (cs.ofile.empty()) cs.ofile = pathstem(cs.sourcefile) + ".EXE";
    int r = makerun(cs);
    if (r == errnostub) {
        fatalerror(cs, errnostub);
        return;
    }
    if (r != 0) {
        error(cs, errnoexecutable);
        return;
    }
    cs.executablemade = cs.errors == 0;
    if (cs.executablemade) writestatementmap(cs);
}

std::vector<std::string> summarylines(const compilestate& cs) {
    std::vector<std::string> lines;
    char counts[80];
    snprintf(counts, sizeof counts, "%u Warnings,  %u Errors", unsigned(cs.warnings), unsigned(cs.errors));
    lines.push_back(counts);
    lines.push_back("    ");
    if (cs.executablemade) lines.push_back("File created: " + cs.ofile);
    lines.push_back(cs.killflag ? "COMPILE STOPPED WITHOUT COMPLETING" : "COMPILE COMPLETED");
    lines.push_back("    ");
    return lines;
}

} // namespace compiler
