// The command-line compiler: compiles one source file and prints what the
// compiler window's result list would hold, or, on request, each
// diagnostic in the FILE:LINE: form that editors understand.
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "compiler/core/compiler.h"
#include "compiler/shell/shell.h"

namespace compiler {

namespace {

// Turns a command line into one job: listing an executable, writing a desktop entry, building a
// web page, or compiling one source and perhaps running it. cli() reads all the options first and
// then picks the job in that order, so the order of its tests decides which option wins. The
// compile and web paths both find a source with opensource(), put the options into a fresh
// compilestate and hand it to main(), which leaves the diagnostics and the output name in it for
// printing. Misuse of the command line gives exit code 2, a source that cannot be found 1.
constexpr const char* usage =
    "usage: wtw [--run] [-q] [--debug] [--no-map] [--strict|--classic|--standard] [-o OUT] "
    "[--diagnostics=gnu] SOURCE\n"
    "       wtw --list EXE\n"
    "       wtw --desktop EXE [-o OUT]\n"
    "       wtw --web PROGRAM... [-o OUT]\n"
    "       wtw [--gui [SOURCE]]\n"
    "\n"
    "Compiles the BASIC program SOURCE into an executable named like it with\n"
    "the extension .EXE (or OUT).\n"
    "\n"
    "  --run               run the executable after a compile without errors\n"
    "  -q, --quiet         print only the errors, warnings and notes (with --run\n"
    "                      on stderr, so stdout is the program's alone)\n"
    "  --debug             also write SOURCE.tmp: each line with its bytecode offset\n"
    "  --strict            the dialect alone: every use of an extension is reported\n"
    "  --classic           a program as the old books' listings are written: keywords\n"
    "                      without blanks, LET optional, / in floating point (see\n"
    "                      the guide)\n"
    "  --standard          a program of the Minimal BASIC standard (see the guide)\n"
    "  -o OUT              name of the executable\n"
    "  --no-map            write no statement map (OUT with .map) beside it; run-time\n"
    "                      errors then give only the bytecode offset, not the line\n"
    "  --diagnostics=gnu   print each error and warning as FILE:LINE: ...\n"
    "  --list EXE          list the program image of a compiled executable\n"
    "  --desktop EXE       write a desktop entry (EXE.desktop, or OUT) that starts\n"
    "                      the compiled program EXE, named by its caption\n"
    "  --web PROGRAM...    write a web page (the first PROGRAM with .html, or OUT)\n"
    "                      that runs the first in a browser; the others (sources,\n"
    "                      compiled here, or executables) are there for CHAIN\n"
    "  --gui [SOURCE]      open the compiler window (also wtw alone, given a display)\n"
    "  --help, --version\n"
    "\n"
    "Exit code: 0 when the executable was written, 1 when errors were found or\n"
    "the compile stopped, or the number of an error that ends the compiler.\n";

// Each diagnostic as FILE:LINE: ..., control bytes of the name and the
// text shown as their pictures.
void printgnu(const compilestate& cs) {
    // cli() tests for this form before --quiet, so these lines go to stdout even with -q and
    // --run.
    for (const auto& d : cs.diag.diagnostics) {
        // A diagnostic that carries no file name is reported against the main source.
        std::string file = common::showncontrols(d.pos.file.empty() ? cs.sourcefile : d.pos.file);
        std::string text = common::showncontrols(d.text);
        if (d.isnote)
            printf("%s:%d: note: %s\n", file.c_str(), d.pos.line, text.c_str());
        else
            printf("%s:%d: %s %d: %s\n", file.c_str(), d.pos.line, d.iserror ? "error" : "warning", d.number,
                   text.c_str());
    }
}

// The source file of that name: as typed, else with .BAS, else with .bas;
// empty, after saying so, when there is none.
// The name as typed, else with .BAS, else with .bas; a name that is there
// but is no plain file is not looked for further.
std::string opensource(const char* name) {
    struct stat st {};
    // Both a flag and the message: once set, the search for .BAS names is skipped and this text is
    // printed as the reason.
    const char* notfile = nullptr;
    if (stat(name, &st) == 0 && !S_ISREG(st.st_mode))
        notfile = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    // The stat above fails when only NAME.BAS is there and leaves its own errno; cleared here, a
    // nonzero value after the search can only come from the search.
    errno = 0;
    std::string path = notfile ? "" : findsourcefile(name);
    if (path.empty()) {
        // Kept at once, as showncontrols and fprintf may change errno before strerror gets it.
        // Zero means that the search failed without a system error.
        int e = errno;
        fprintf(stderr, "wtw: cannot open source file %s: %s\n", common::showncontrols(name).c_str(),
                notfile ? notfile
                : e     ? strerror(e)
                        : "not a file");
    }
    return path;
}

// A compiled program as it is, or a source compiled to its executable
// beside it; exe gets the executable's path. Returns 0 or the compiler's
// exit code.
int compiledprogram(const char* name, bool strict, bool classic, bool standard, std::string& exe) {
    size_t n = strlen(name);
    // The case of the extension does not matter, so GAME.EXE and game.exe both pass through
    // uncompiled, without a look at whether they exist. The length test leaves a file named just
    // ".exe" to be taken as a source.
    if (n > 4 && strcasecmp(name + n - 4, ".exe") == 0) {
        exe = name;
        return 0;
    }
    std::string path = opensource(name);
    if (path.empty()) return 1;
    compilestate cs;
    cs.sourcefile = path;
    cs.strictoption = strict;
    cs.classicoption = classic;
    cs.standardoption = standard;
    // This is the compiler's own main, which takes a compilestate, not the entry point of the
    // process. The listing is printed before its result is looked at, so the diagnostics of a
    // compile that broke off are still seen.
    int fatal = main(cs);
    printlisting(cs);
    if (fatal != 0) return fatal;
    // A zero from main says only that nothing fatal happened; this flag tells whether there is an
    // executable to hand on.
    if (!cs.output.executablemade) return 1;
    // No output name was set above, so this is the one makerun filled in from the source's stem
    // and ".EXE".
    exe = cs.ofile;
    return 0;
}

// wtw --web: the programs compiled where they are sources, then the page.
int webpage(const char* first, const std::vector<const char*>& more, const char* out, const std::string& self,
            bool strict, bool classic, bool standard) {
    // Looked for first, so that a missing template ends the job before any program is compiled.
    if (webtemplatepath(self).empty()) return nowebtemplate();
    std::vector<std::string> exes(1 + more.size());
    // Slot 0 is the program the page starts, slot i is more[i - 1]. The first failure ends the
    // loop with its exit code, and executables already made stay on disk.
    for (size_t i = 0; i < exes.size(); ++i)
        if (int rc = compiledprogram(i == 0 ? first : more[i - 1], strict, classic, standard, exes[i]))
            return rc;
    // Without -o, games/MENU.EXE gives games/MENU.html: the cut is at the last dot.
    std::string page = out ? out : exes[0].substr(0, exes[0].rfind('.')) + ".html";
    int rc = writewebpage(exes, page, self);
    if (rc == 0) printf("Web page %s written\n", page.c_str());
    return rc;
}

} // namespace

// Reads a compilestate that main() has finished with, so even the "begins" line comes out after
// the compile.
void printlisting(const compilestate& cs) {
    printf("Compile begins...\n");
    for (const auto& line : summarylines(cs))
        printf("%s\n", line.c_str());
    for (const auto& line : cs.diag.resultlist)
        printf("%s\n", line.c_str());
}

int cli(int argc, char** argv) {
    bool run = false, debug = false, gnu = false, quiet = false, map = true, strict = false, classic = false,
         standard = false;
    bool web = false;
    std::vector<const char*> more; // the further programs of --web
    const char* out = nullptr;
    const char* list = nullptr;
    const char* desktop = nullptr;
    const char* source = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Acts as soon as it is reached: a wrong option before it still ends with 2, one after it
        // is never read.
        if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            fputs(usage, stdout);
            return 0;
        }
        if (strcmp(a, "--version") == 0) {
            printf("wtw version 1.10\n");
            return 0;
        }
        if (strcmp(a, "--run") == 0) {
            run = true;
        } else if (strcmp(a, "-q") == 0 || strcmp(a, "--quiet") == 0) {
            quiet = true;
        } else if (strcmp(a, "--no-map") == 0) {
            map = false;
        } else if (strcmp(a, "--debug") == 0) {
            debug = true;
        } else if (strcmp(a, "--strict") == 0) {
            strict = true;
        } else if (strcmp(a, "--classic") == 0) {
            classic = true;
        } else if (strcmp(a, "--web") == 0) {
            web = true;
        } else if (strcmp(a, "--standard") == 0) {
            standard = true;
        } else if (strcmp(a, "--diagnostics=gnu") == 0) {
            gnu = true;
        } else if (strcmp(a, "-o") == 0 || strcmp(a, "--list") == 0 || strcmp(a, "--desktop") == 0) {
            // The next argument is taken as the file name whatever it looks like, even with a
            // leading dash. Below, the second character picks out -o, and the third tells --list
            // from --desktop.
            if (i + 1 >= argc) {
                fprintf(stderr, "wtw: %s needs a file name\n%s", a, usage);
                return 2;
            }
            (a[1] == 'o' ? out : a[2] == 'l' ? list : desktop) = argv[++i];
        } else if (a[0] == '-' && a[1] != 0) {
            // A lone "-" does not come here; it counts as a file name.
            fprintf(stderr, "wtw: unknown option %s\n%s", common::showncontrols(a).c_str(), usage);
            return 2;
        } else if (source && web) {
            // Further names are gathered only once --web has been read: "--web A B" and "A --web
            // B" work, "A B --web" is refused at B.
            more.push_back(a);
        } else if (source) {
            fprintf(stderr, "wtw: only one source file, please (%s and %s)\n",
                    common::showncontrols(source).c_str(), common::showncontrols(a).c_str());
            return 2;
        } else {
            source = a;
        }
    }
    // Tested first, so a source or another job on the same line has no effect.
    if (list) return listexecutable(list);
    if (desktop && source) {
        fprintf(stderr, "wtw: --desktop takes a compiled program, not a source as well (%s)\n",
                common::showncontrols(source).c_str());
        return 2;
    }
    if (desktop) {
        // The run time beside this wtw, else the one on PATH.
        std::string self = selfpath(argv[0]);
        // From /usr/bin/wtw this makes /usr/bin/wtwlib11. Without a slash, rfind gives npos, npos
        // + 1 wraps to 0, and the bare name is left.
        std::string beside = self.substr(0, self.rfind('/') + 1) + "wtwlib11";
        return writedesktopentry(desktop, out, access(beside.c_str(), X_OK) == 0 ? beside : "wtwlib11");
    }
    if (!source) {
        fputs(usage, stderr);
        return 2;
    }
    if (web) return webpage(source, more, out, selfpath(argv[0]), strict, classic, standard);
    if (!more.empty()) {
        fprintf(stderr, "wtw: only one source file, please (%s and %s)\n",
                common::showncontrols(source).c_str(), common::showncontrols(more[0]).c_str());
        return 2;
    }

    std::string path = opensource(source);
    if (path.empty()) return 1;

    compilestate cs;
    cs.sourcefile = path;
    if (out) cs.ofile = out;
    cs.debuglevel = debug ? 2 : 0;
    cs.writemap = map;
    cs.strictoption = strict;
    cs.standardoption = standard;
    cs.classicoption = classic;
    cs.standardoption = standard;
    int fatal = main(cs);

    // Quiet, the listing keeps only its diagnostics; with --run they go to
    // stderr, so that stdout is the program's own.
    if (gnu)
        printgnu(cs);
    else if (quiet)
        for (const auto& line : cs.diag.resultlist)
            fprintf(run ? stderr : stdout, "%s\n", line.c_str());
    else
        printlisting(cs);
    // Text still buffered here could otherwise appear after the output of the program started
    // below.
    fflush(stdout);
    fflush(stderr);

    if (fatal != 0) return fatal;
    if (!cs.output.executablemade) return 1;
    // The result of the run becomes the exit code, in place of the compiler's own.
    if (run) return runexecutable(cs.ofile.c_str(), selfpath(argv[0]).c_str());
    return 0;
}

} // namespace compiler
