// Shared pieces of the fuzz targets: a private working folder, a host that
// feeds keys from the input and ends a run after a fixed number of
// statements, and one complete run of a compiled executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/console/host.h"

namespace fuzz {

// Statements a run may execute before the harness closes its window. A
// program may loop forever by design; the run time must still come back.
constexpr int statementbudget = 20000;

// The folder every target works in, one per process, removed at its end.
const std::string& workfolder();

// While one exists, the current folder is workfolder(), so the relative
// names a source or a program uses (files, includes, CHAIN) land there.
struct inworkfolder {
    inworkfolder();
    ~inworkfolder();
    inworkfolder(const inworkfolder&) = delete;
    inworkfolder& operator=(const inworkfolder&) = delete;
    int back; // the folder to return to
};

// For LLVMFuzzerInitialize: makes the folder names on the command line
// absolute (the corpus folders and the artifact prefix), since a crash
// report is written from inside the working folder.
void absolutepaths(int* argc, char*** argv);

// A file of the working folder that a target gives new contents on every
// run. It stays open, so a run costs a write and a truncate rather than
// making the file again; should a run have removed or replaced the file,
// the next write makes it anew.
struct scratchfile {
    explicit scratchfile(std::string filepath);
    ~scratchfile();
    scratchfile(const scratchfile&) = delete;
    scratchfile& operator=(const scratchfile&) = delete;
    // Makes the file end after `size` bytes of data written from offset
    // `at`. The bytes before `at` read as zeros unless something wrote them.
    void write(const uint8_t* data, size_t size, size_t at = 0);
    std::string path;
    int fd = -1;

  private:
    void open();
};

// The whole of a file (empty when it cannot be read).
std::vector<uint8_t> readwhole(const std::string& path);

// The reading end of a pipe holding the input, its writing end closed, so a
// reader sees the input and then its end, never a wait. Input beyond what a
// pipe holds without a reader (60,000 bytes) is left out.
int inputpipe(const uint8_t* data, size_t size);

// A host that shows nothing and leaves the events to the target: drawing,
// messages and the controls go nowhere, and the mouse is present, so that
// clicks and menu choices reach the program.
struct quiethost : runtime::host {
    runtime::cellsize openwindow(const runtime::windowlayout&, const runtime::screenview&) override {
        return {8, 16};
    }
    void drawcells(int, int, const uint8_t*, uint16_t, int) override {}
    void scrollup(int, int, int, int) override {}
    void caret(int, int, bool) override {}
    void beep() override {}
    void messagebox(const char*, const char*) override {}
    void setbutton(int, const runtime::buttonlayout*) override {}
    void setmenu(const runtime::menulayout&) override {}
    bool mousepresent() override { return true; }
};

// Runs the compiled executable at path headless with keys from `keys` and
// returns its exit code. The run ends after `budget` statements as if the
// window had been closed. Every file name the program gives is taken inside
// the folder "files" of the working folder, which is emptied after the run.
int runexecutable(const std::string& path, const uint8_t* keys, size_t nkeys, int budget = statementbudget);

} // namespace fuzz
