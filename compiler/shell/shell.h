// The compiler's shell: the command line, the compiler window with its file
// dialog, and the services they share besides compiling.
#pragma once

#include <string>
#include <vector>

#include "compiler/core/compiler.h"

namespace compiler {

// ---------------------------------------------------------------- cli.cpp
// The command line: wtw [--run] [--debug] [-o OUT] [--diagnostics=gnu] [--list EXE] SOURCE
//                   wtw --desktop EXE [-o OUT]
int cli(int argc, char** argv);
// What the result list holds after a compile, one line each, on stdout:
// "Compile begins...", the summary, then the lines listed while compiling.
void printlisting(const compilestate& cs);

// ---------------------------------------------------------------- run.cpp
// Reads the image of a compiled executable; 1 (after a message on stderr)
// when the file cannot be read or holds no program.
[[nodiscard]] int loadexecutable(const char* path, common::programimage& img);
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

// ---- web.cpp
// The page template of `wtw --web` beside the wtw at wtwpath or in its
// share/wtw; empty when there is none.
std::string webtemplatepath(const std::string& wtwpath);
// Says that there is no page template and how to get one; returns 1.
int nowebtemplate();
// Writes the page out: the template with the compiled programs exes in it
// (the first one runs; the others are there for CHAIN) and the first one's
// caption as its title. Returns 0, or 1 after saying what went wrong.
int writewebpage(const std::vector<std::string>& exes, const std::string& out, const std::string& wtwpath);

// ---------------------------------------------------------------- desktop.cpp
// wtw --desktop EXE [-o OUT]: writes a desktop entry that starts the
// compiled program EXE with the run time runtimepath, named by its caption,
// to OUT (default: EXE with .desktop for its extension). Returns an exit code.
int writedesktopentry(const char* exepath, const char* out, const std::string& runtimepath);
// One argument of an Exec line, quoted where it holds a character the
// desktop entry format reserves, and written as the format's string values
// are (backslashes doubled, % as %%). Empty when it holds a control character.
std::string desktopexecarg(const std::string& arg);
// A string value (Name, Path): backslashes doubled, control characters as
// blanks; a caption's codes 128-255 become the UTF-8 of their code page
// 437 characters, a file name's bytes stay as they are.
std::string desktopstring(const std::string& text, bool caption);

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
