// The compile driver: the single pass over the source, the bytecode
// emitters and the end of a compile.
#include <cstring>

#include "common/opcodes.h"
#include "compiler/core/compiler.h"

namespace compiler {

// --- emitters

void emitbyte(compilestate& cs, int b) {
    if (cs.output.runtimefull) return;
    if (cs.output.runpoint >= cs.output.runpointmax || cs.output.runpoint >= cs.output.runtime.size()) {
        cs.output.runtimefull = true;
        error(cs, errruntimefull);
        return;
    }
    cs.output.runtime[cs.output.runpoint++] = uint8_t(b);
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
    // In a standard program STOP ends the run as END does, normally.
    if (cs.standard && cs.source.mainthing == common::opstop) {
        doend(cs);
        return;
    }
    // In a classic program STOP says where it broke off ("Break in 120")
    // and then ends as END does.
    if (cs.classic && cs.source.mainthing == common::opstop) {
        const std::string& line = cs.source.einputline;
        size_t i = line.find_first_not_of(' ');
        size_t e = i == std::string::npos ? i : line.find_first_not_of("0123456789", i);
        std::string number = i == std::string::npos ? "" : line.substr(i, e == std::string::npos ? e : e - i);
        emitbyte(cs, common::opprint);
        compileexpression(cs, "\"Break" + std::string(number.empty() ? "" : " in " + number) + "\"");
        doend(cs);
        return;
    }
    emitbyte(cs, cs.source.mainthing);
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
    cs.output.runpoint = 0;
    cs.source.inputline.clear();
    cs.source.inputposition = 0;
    cs.source.realinputposition = 0;
    cs.source.statement.clear();
    cs.source.filestatus = 1;
    cs.source.lsetflag = 0;
    cs.source.cprinterflag = 0;
    cs.diag.killflag = 0;
    cs.diag.fatal = 0;
    cs.output.runtimefull = false;
    cs.output.executablemade = false;
    cs.diag.errors = 0;
    cs.diag.warnings = 0;
    cs.diag.errorlinesprinted = 0;
    cs.source.filelinenumber = 1;
    cs.source.fnumberlevel = 0;
    for (auto& f : cs.source.fnumber)
        f = includelayout{};
    cs.output.leftcol = 1;
    cs.output.toprow = 1;
    cs.output.rightcol = 80;
    cs.output.bottomrow = 25;
    cs.output.windowname.clear();
    cs.names.endcomint = cs.names.endcomfloat = cs.names.endcomarray = cs.names.endcomstring = 0;
    cs.debugnumber.reset();
    cs.source.mainthing = cs.source.mainthingp = cs.source.firstp = cs.source.lastp = 0;
    cs.source.einputline.clear();
    cs.source.currentpos = {};
    cs.names.statementvar = 0;
    cs.names.adimensions.fill(0);
    cs.nesting.whilelevel = cs.nesting.whilecounter = 0;
    cs.output.standardstarted = false;
    cs.output.standarddims.clear();
    cs.names.arrayuse.fill({0, 0});
    cs.names.optionbase = -1;
    cs.names.arrayseen = false;
    cs.source.sawend = false;
    cs.source.lettertypes.fill(0);
    cs.source.lastlinenumber = 0;
    cs.names.userfunctions.clear();
    cs.strict = cs.strictoption;
    cs.standard = cs.standardoption;
    cs.classic = cs.classicoption;
    cs.diag.resultlist.clear();
    cs.diag.diagnostics.clear();
    cs.output.statementmap = {};
}

// The statement map for beside the executable, in a temporary (see
// writetemporary); "" with errno set when it cannot be written. Without a
// map, one an earlier compile left there is removed: it would name wrong
// lines.
std::string writestatementmap(compilestate& cs) {
    std::string path = common::mappath(cs.ofile);
    if (!cs.writemap) {
        remove(path.c_str());
        return "";
    }
    cs.output.statementmap.codesize = cs.output.runpoint;
    std::string text = common::writemap(cs.output.statementmap);
    return writetemporary(path, std::vector<uint8_t>(text.begin(), text.end()), false);
}

// Error 213 with a note naming the file that could not be written and why.
void notwritten(compilestate& cs, const std::string& path, int e) {
    error(cs, errnoexecutable);
    note(cs, "cannot write " + path + ": " + strerror(e));
}

void closefiles(compilestate& cs) {
    for (auto& f : cs.source.fnumber)
        f.fp.reset();
    cs.source.fnumberlevel = 0;
    cs.debugnumber.reset();
}

} // namespace

void setupcommon(compilestate& cs) {
    cs.output.sliteralbufp = 0;
    cs.output.sliteralpbufp = 0;
    cs.output.runpoint = 0;
    cs.output.runintcpoint = 0;
    cs.output.runfloatcpoint = 1;
    if (!cs.output.runtimefloatc.empty()) cs.output.runtimefloatc[0] = 0.0f;
    // The name table needs no clearing here: setmemory, which runs before
    // every compile, hands it over empty.
    cs.output.firstdatapointer = cs.output.datapointer = cs.output.lastdatapointer = 0;
    cs.nesting.endiflevel = cs.nesting.masteriflabel = cs.nesting.forlevel = cs.nesting.forcounter = 0;
    cs.nesting.iflabelbase.fill(0);
    cs.nesting.elselevel.fill(0);
    cs.nesting.ifforlevel.fill(0);
    cs.nesting.foriflevel.fill(0);
    cs.nesting.elseseen.fill(false);
    cs.nesting.forlabels.fill(0);
}

int opensfile(compilestate& cs, std::string& refused) {
    cs.output.windowname = pathstem(cs.sourcefile).substr(0, windownamemax);
    FILE* f = opensource(cs.sourcefile, refused);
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

    if (std::string refused; opensfile(cs, refused) != 0) {
        xxprintf(cs, "Cannot open source file " + cs.sourcefile + (refused.empty() ? "" : ": it " + refused));
        cs.diag.killflag = 1;
        return 0;
    }

    while (cs.source.filestatus == 1 && cs.diag.killflag == 0) {
        if (cs.hooks.messagecheck && cs.hooks.messagecheck(cs.hooks.user) != 0) {
            cs.diag.killflag = 1;
            break;
        }
        if (cs.source.inputline.empty()) {
            getstatementa(cs);
            if (cs.source.filestatus == 0) break; // nothing follows: no 249 after a final LPRINT
            // The line just read, so the last one shown is the file's last.
            if (cs.hooks.progress) cs.hooks.progress(cs.hooks.user, cs.source.filelinenumber - 1);
        }
        if (cs.output.runpointmax - cs.output.runpoint < 100 || cs.output.runtimefull) {
            if (!cs.output.runtimefull) error(cs, errruntimefull);
            closefiles(cs);
            return cs.diag.fatal;
        }
        if (cs.source.cprinterflag) {
            emitbyte(cs, common::oplprintend);
            cs.source.cprinterflag = 0;
        }
        cs.source.lsetflag = 0;
        if ((cs.standard || cs.classic) && !cs.output.standardstarted) startstandard(cs);
        common::addmapentry(cs.output.statementmap, cs.output.runpoint, cs.source.currentpos.file,
                            cs.source.currentpos.line, cs.source.einputline);
        preprocess(cs);
        if (cs.output.runtimefull) break;
        if (cs.source.statement.empty()) continue;
        getstatementtype(cs.source);
        dispatchstatement(cs);
        if (cs.output.runtimefull) break;
    }
    closefiles(cs);
    if (cs.output.runtimefull) return cs.diag.fatal; // error 221: no link pass, no executable
    if (cs.diag.killflag) return cs.diag.fatal;

    // A block IF still open at the end would jump to labels nobody defines.
    if (cs.nesting.endiflevel > 0) {
        std::string last = cs.source.einputline;
        sourcepos lastpos = cs.source.currentpos;
        cs.source.einputline = cs.nesting.ifline[size_t(cs.nesting.endiflevel)];
        cs.source.currentpos = cs.nesting.ifpos[size_t(cs.nesting.endiflevel)];
        error(cs, errif, "this block IF has no END IF");
        cs.source.einputline = last;
        cs.source.currentpos = lastpos;
    }

    // So would a WHILE without its WEND.
    if (cs.nesting.whilelevel > 0) {
        std::string last = cs.source.einputline;
        sourcepos lastpos = cs.source.currentpos;
        cs.source.einputline = cs.nesting.whileline[size_t(cs.nesting.whilelevel - 1)];
        cs.source.currentpos = cs.nesting.whilepos[size_t(cs.nesting.whilelevel - 1)];
        error(cs, errwhile);
        cs.source.einputline = last;
        cs.source.currentpos = lastpos;
    }

    if (cs.output.standardstarted) endstandard(cs);

    // END jumps to the final end opcode.
    if (findlabel(cs.labels, endlabelname) > 0) putlabel1(cs, endlabelname, 1);
    emitbyte(cs, 0);
    if (cs.output.runtimefull) return cs.diag.fatal;
    if (cs.diag.errors == 0) {
        int r = execute(cs);
        if (r != 0) {
            cs.diag.fatal = r;
            cs.diag.killflag = 1;
            return r;
        }
        if (cs.diag.killflag) return cs.diag.fatal; // the window was closed during the link pass
    }
    compiledone(cs);
    return cs.diag.fatal;
}

void compiledone(compilestate& cs) {
    if (cs.diag.errors != 0) return;
    closefiles(cs);
    if (cs.ofile.empty()) cs.ofile = pathstem(cs.sourcefile) + ".EXE";
    std::string exetemp;
    int r = makerun(cs, exetemp);
    if (r == errnostub) {
        fatalerror(cs, errnostub);
        return;
    }
    if (r != 0) {
        notwritten(cs, cs.ofile, errno);
        return;
    }
    if (cs.diag.errors != 0) {
        droptemporary(exetemp, cs.ofile);
        return;
    }
    // The executable and its map are both written before either replaces
    // the old one, so a full disk leaves the old pair as it was.
    std::string mappath = common::mappath(cs.ofile);
    std::string maptemp = writestatementmap(cs);
    if (cs.writemap && maptemp.empty()) {
        int e = errno;
        droptemporary(exetemp, cs.ofile);
        notwritten(cs, mappath, e);
        return;
    }
    if (!maptemp.empty() && !committemporary(maptemp, mappath)) {
        int e = errno;
        droptemporary(exetemp, cs.ofile);
        notwritten(cs, mappath, e);
        return;
    }
    if (!committemporary(exetemp, cs.ofile)) {
        notwritten(cs, cs.ofile, errno);
        return;
    }
    cs.output.executablemade = true;
}

std::vector<std::string> summarylines(const compilestate& cs) {
    std::vector<std::string> lines;
    char counts[80];
    snprintf(counts, sizeof counts, "%u Warnings,  %u Errors", unsigned(cs.diag.warnings),
             unsigned(cs.diag.errors));
    lines.push_back(counts);
    lines.push_back("    ");
    if (cs.output.executablemade) lines.push_back("File created: " + cs.ofile);
    lines.push_back(cs.diag.killflag ? "COMPILE STOPPED WITHOUT COMPLETING" : "COMPILE COMPLETED");
    lines.push_back("    ");
    return lines;
}

} // namespace compiler
