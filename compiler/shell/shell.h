// The compiler's shell: the command line, the compiler window with its file
// dialog, and the services they share besides compiling.
#pragma once

#include <string>
#include <vector>

#include "compiler/core/compiler.h"

namespace compiler {

// ---------------------------------------------------------------- cli.cpp
// The command line: wtw [--run] [--debug] [-o OUT] [--diagnostics=gnu] [--list EXE] SOURCE
int cli(int argc, char** argv);
// What the result list holds after a compile, one line each, on stdout:
// "Compile begins...", the summary, then the lines listed while compiling.
void printlisting(const compilestate& cs);

// ---------------------------------------------------------------- run.cpp
// Prints the image of a compiled executable (header fields, constants,
// literals and the bytecode listing) on stdout. Returns an exit code.
int listexecutable(const char* path);
// Starts a compiled executable with the run time found beside wtw
// (wtwpath is the path of the running wtw). Returns the run's exit code.
int runexecutable(const char* exepath, const char* wtwpath);
// Starts it the same way as a process of its own and returns at once:
// 0 once it runs, 127 (after a message on stderr) when it cannot start.
int startexecutable(const char* exepath, const char* wtwpath);
// The path of the running wtw, so that the run time beside it can be found.
std::string selfpath(const char* argv0);

// ---------------------------------------------------------------- dialog.cpp
// The file dialog without its window. Names typed are taken from `folder`,
// the folder listed, unless they begin with a slash; a backslash counts
// as a slash.
constexpr size_t filenamemax = 80; // characters the file-name field holds
constexpr const char* defext = ".BAS";

struct listentry {
    std::string text; // as listed: the name, or [name] for a folder
    std::string name;
    bool isfolder = false;
};

struct dialogstate {
    std::string szFileName;         // the file-name field
    std::string szFileSpec;         // pattern the list shows; empty: every file
    std::string folder;             // absolute path of the folder listed ("Files in:")
    std::vector<listentry> entries; // folders and matching files, sorted
    int wtwmode = 2;                // 1 "Make Exe File", 2 "Make and Execute"
    int debuglevel = 0;             // 2 with "Debug Output"
    std::string sourcefile;         // after OK: the file found, relative to folder
};

enum dialogresult { dialogstay, dialogbeep, dialogdone };

// The dialog opening: lists szFileSpec (from the current directory when no
// folder is set yet) and puts it into the field; "Make and Execute" is chosen.
void opendialog(dialogstate& d);
// Lists a specification, FOLDER/PATTERN or PATTERN, with * and ? matched
// regardless of case. On success the folder and the list change and
// szFileSpec becomes the pattern; false leaves everything as it was.
[[nodiscard]] bool dirlist(dialogstate& d, const std::string& spec);
// OK with the field's text: a wildcard or a folder lists and stays; a file
// found as typed, with .BAS or with .bas ends the dialog.
dialogresult dialogok(dialogstate& d);
// A selection in the list: a folder puts FOLDER/szFileSpec into the field, a file its name.
void dialogselect(dialogstate& d, int index);
// A double click: a folder is listed, a file is taken as with OK.
dialogresult dialogdoubleclick(dialogstate& d, int index);
// The field's text as the dialog reads it: at most 80 characters, backslashes as slashes.
std::string dialogtext(const std::string& field);
// A name as typed, else with .BAS, else with .bas; empty when none can be read.
std::string findsourcefile(const std::string& name);
bool readablefile(const std::string& path);
// True when the progress box shows this line: every line below 50, every
// second one below 150, every fourth from there.
bool showsline(int filelinenumber);
// Dialog units in pixels: a quarter of the font's average character width
// across, an eighth of its height down.
int dialogx(int units, int avgwidth);
int dialogy(int units, int height);

// ---------------------------------------------------------------- gui.cpp
// The compiler window: wtw (no arguments) or wtw --gui [SOURCE]. Returns
// the exit code, or -1 when no display can be opened.
int gui(int argc, char** argv);

} // namespace compiler
