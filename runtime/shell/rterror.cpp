// Reporting of run-time and initialization errors.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/codepage.h"
#include "common/statementmap.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"
#include "runtime/shell/host.h"
#include "runtime/shell/shell.h"

namespace runtime {

namespace {

// The whole of a small text file; false when it cannot be read.
bool readtextfile(const std::string& path, std::string& text) {
    // Binary mode, so the map reaches readmap byte for byte, with no line-end translation on
    // platforms that do one.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    // Emptied first because the loop appends. When the result is false, text may still hold the
    // part read so far, so a caller must not use it then.
    text.clear();
    // A map holds a line per source line; anything near this size is not one.
    constexpr size_t maplimit = 16 << 20;
    // The limit is tested after the read, so the piece fetched once text has reached it is
    // dropped. That loses nothing: 16 << 20 is 16,777,216 bytes, or 4096 full pieces, and a text
    // that long is refused below even if the file ends exactly there.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < maplimit)
        text.append(buf, n);
    // fread gives 0 both at the end of the file and on an error, so only ferror tells a complete
    // text from a broken one. It has to be asked before fclose, which ends the life of f.
    bool ok = std::ferror(f) == 0 && text.size() < maplimit;
    std::fclose(f);
    return ok;
}

// One row of the table below. The text is a string literal, so a pointer to it stays valid for the
// whole run.
struct rterrorentry {
    int number;
    const char* text;
};

// The meaning of every number a run can end with, as the box shows it.
constexpr rterrorentry rterrortexts[] = {
    {errstringheap, "The string memory is full"},
    {errsvassign, "A string table is exhausted or damaged"},
    {512, "A string table is exhausted or damaged"},
    {errtempbuild, "A string table is exhausted or damaged"},
    {errsvsource, "A string table is exhausted or damaged"},
    {errtempread, "A string table is exhausted or damaged"},
    {errsvread, "A string table is exhausted or damaged"},
    {517, "A string table is exhausted or damaged"},
    {518, "A string table is exhausted or damaged"},
    {519, "A string table is exhausted or damaged"},
    {520, "A string table is exhausted or damaged"},
    {521, "A string table is exhausted or damaged"},
    {errliteral, "A string table is exhausted or damaged"},
    {errsubscriptcount, "An array with another number of subscripts than its DIM, or no DIM"},
    {errarrayheap, "The array memory is full"},
    {errsubscriptrange, "A subscript outside 0 to the bound of its DIM"},
    {errbadreference, "A variable or constant outside its table (a damaged program)"},
    {errforoverflow, "More than 50 FOR loops active"},
    {errgosuboverflow, "More than 50 GOSUB calls active"},
    {errreturn, "RETURN without GOSUB"},
    {errnextwithoutfor, "NEXT without an active FOR"},
    {errrecordlength, "A RANDOM record length outside 1 to 2,050"},
    {errfieldcount, "More than 128 FIELD entries on one file"},
    {errwrite, "A file cannot be written (the disk is full, or the device refuses)"},
    {errposition, "GET or PUT beyond the largest file position"},
    {errnotstring, "A number where a string is required"},
    {errbadopcode, "A statement the run time does not know (a damaged program)"},
    {erropeninput, "OPEN FOR INPUT: the file cannot be opened"},
    {errpastend, "Input past the end of a file"},
    {errnotopen, "The file number is not open"},
    {errread, "A file cannot be read"},
    {1004, "ASC of an empty string"},
    {errdivzero, "Division by zero"},
    {erroutofdata, "READ with no DATA left"},
    {errinuse, "OPEN: the file number is in use, or 0"},
    {errnoblock, "OPEN: 10 files are open already"},
    {errcreate, "OPEN: the file can be neither opened nor created"},
    {errmode, "The file's mode does not allow this"},
    {errnotwritable, "PRINT # or WRITE # to a file not open for writing"},
    {errfnnotopen, "The file number of EOF, LOC, INPUT$, SETCOM or COMSTATI is not open"},
    {errrmdir, "RMDIR failed"},
    {errmkdir, "MKDIR failed"},
    {errkill, "KILL failed"},
    {errnomemory, "OPEN: no memory for the buffers, or a serial port with a LEN below 1"},
    {errfieldtarget, "FIELD into something that is not a string variable"},
    {errfieldlength, "FIELD past the record length"},
    {errposzero, "GET or PUT at position 0"},
    {errserial, "The serial port cannot be opened or set up"},
    {errbuttons, "CBUTTON when 20 buttons exist"},
    {erronrange, "ON ... GOTO or GOSUB with no target of that number"},
    {errnotnumber, "READ: the DATA item for a number is not a number"},
    {errtabargument, "TAB below 1"},
    {errusingfield, "PRINT USING: the format has no field for the item"},
    {errusingtype, "PRINT USING: a number in a field for strings, or a string in one for numbers"},
    {errdimtwice, "DIM: the array is dimensioned already (by a DIM or its use)"},
    {2001, "A math function or ^ failed: argument out of range"},
    {2002, "A math function or ^ failed: singularity"},
    {2003, "Overflow: a result too large (a math function, ^, or a % variable)"},
    {2004, "A math function or ^ failed: underflow"},
    {2005, "A math function or ^ failed: loss of precision"},
    {2006, "A math function or ^ failed: loss of precision"},
};

} // namespace

// A linear search where the first row with the number wins. Callers get the literal itself, to be
// neither freed nor changed, and must expect null for a number without a row.
const char* rterrortext(int n) {
    for (const rterrorentry& e : rterrortexts)
        if (e.number == n) return e.text;
    return nullptr;
}

// Each step that fails gives an empty string, which showrterror takes as "leave the line out"; a
// missing or foreign map therefore never hides the error itself. The bytecode size and
// statementstart are read from the core, so the program must still be loaded.
std::string errorsourceline(const runstate& rt) {
    const corestate& c = rt.core;
    // readrt fills programfile only once a load has succeeded, so after a CHAIN the map looked for
    // is the chained program's.
    if (c.programfile.empty()) return "";
    std::string text;
    common::statementmap m;
    // The order matters: readmap is given the text only when the whole file was read.
    if (!readtextfile(common::mappath(c.programfile), text) || !common::readmap(text, m)) return "";
    // A map left from another compile of the program would name wrong lines.
    if (c.runtime.size() < 2 || m.codesize != c.runtime.size() - 2) return "";
    // The lookup goes by the start of the statement, not by runpoint, which showrterror prints as
    // the offset.
    const common::mapentry* e = common::findmapentry(m, c.statementstart);
    if (!e) return "";
    std::string file = m.files[size_t(e->file)];
    // Only the part behind the last slash is kept: "src/prog.bas" becomes "prog.bas", and a name
    // without a slash stays whole. file is a copy, so the map is not changed.
    size_t slash = file.rfind('/');
    if (slash != std::string::npos) file.erase(0, slash + 1);
    // The indentation is dropped. A line of nothing but blanks gives npos, and substr(npos) would
    // throw, so that case is turned into an empty string first.
    size_t first = e->text.find_first_not_of(" \t");
    std::string source = first == std::string::npos ? "" : e->text.substr(first);
    // The file name and the line are shown as the screen would show them: a
    // control byte in a string literal must not work the terminal.
    return common::showncontrols("at line " + std::to_string(e->line) + " of " + file + ": " + source);
}

// Builds one message of up to three lines: number and offset, meaning, source line. It must run
// before cleanup, as it reads the state of the stopped program; runloaded calls it while still
// handling runend.
void showrterror(runstate& rt, int n) {
    // The offset is shown as a signed 16-bit number, so offsets above 32767 print negative.
    char head[64];
    // The two casts keep the low 16 bits and read them as signed: 40000 prints as -25536.
    std::snprintf(head, sizeof head, " runtime error %d at %d", n, int(int16_t(uint16_t(rt.core.runpoint))));
    // With a statement map, the source line goes on a line of its own below.
    std::string text = head;
    // A number without a row in the table still gets its box, only without this line.
    if (const char* meaning = rterrortext(n)) text += std::string("\n  ") + meaning;
    std::string where = errorsourceline(rt);
    if (!where.empty()) text += "\n  " + where;
    rt.host.messagebox("Runtime Error", text.c_str());
}

// Reports a failed load, and leaves ending the run to the caller: runprogram returns the number,
// procchain throws it. The box shows the bare number; the reason goes to stderr, and only for
// errbadimage with a path.
void twerror(runstate& rt, int n, const char* path) {
    char text[32];
    std::snprintf(text, sizeof text, "Error #%d", n);
    rt.host.messagebox("Initialization Error", text);
    // readrt answers errbadimage both for a file it cannot open and for one whose content is no
    // valid image. Opening the file once more tells the two apart, so the user learns which it
    // was.
    if (n == errbadimage && path) {
        std::FILE* f = std::fopen(path, "rb");
        if (f) {
            std::fclose(f);
            std::fprintf(stderr, "  %s is not a program made by wtw\n", common::showncontrols(path).c_str());
        } else {
            // Saved at once, since the calls that build and print the message may change errno
            // before strerror is given it.
            int e = errno;
            std::fprintf(stderr, "  cannot open %s: %s\n", common::showncontrols(path).c_str(),
                         std::strerror(e));
        }
        std::fflush(stderr);
    }
}

} // namespace runtime
