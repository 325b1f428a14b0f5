// The start-up, the message pump and the reporting of errors.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace runtime {

struct runstate;
struct event;

constexpr int maxbuttons = 20;
constexpr size_t windownamesize = 30;

struct shellstate {
    int mousex = 0;
    int mousey = 0;
    int mousestate = 0;
    int messagecheckcount = 0; // calls since the host was last polled
    int bitready = 0;
    int charxsize = 0; // font cell in pixels; the image's, until selectcellfont measures it
    int charysize = 0;
    int systemxsize = 0; // the system fixed font's cell
    int systemysize = 0;
    int leftcol = 1; // text window of the image, counted from 1
    int toprow = 1;
    int rightcol = 80;
    int bottomrow = 25;
    std::array<char, windownamesize + 1> windowname{}; // zero byte kept behind 30 characters
    int buttoncount = 0;
    std::string estring; // the program file the run time was started with
};

// ---- wndproc.cpp
// The host is asked for an event only on every pollinterval-th statement,
// so a tight loop pays a counter increment per statement and still sees a
// close request within microseconds. Setting messagecheckcount to
// pollinterval (as a scroll does) makes the next check ask. Counting
// statements rather than time keeps a run the same from one machine to the
// next; a host whose poll is expensive limits itself further.
constexpr int pollinterval = 100;
// messagecheck (inline in core.h, as every statement calls it) counts the
// calls; this asks the host for at most one event and hands it to WNDPROC.
// Returns a positive value when the program must end.
int messagepoll(runstate& rt, bool waiting);
// Turns one host event into key-ring bytes, mouse state or `done`.
void WNDPROC(runstate& rt, const event& ev);

// ---- cellfont.cpp
// Chooses the cell font at start-up: the image's cell height, or when the
// image has none (0 x 0) the tallest cell not above the system fixed font's;
// charxsize and charysize become the cell the chosen face measures.
void selectcellfont(shellstate& sh);
// "Smaller Font", "Larger Font": the next smaller or larger cell (the old
// one when there is none), and the window fitted to it.
void smallerfont(runstate& rt);
void largerfont(runstate& rt);
// "Make Current Font Default": writes the cell into the program file's
// image, so the program starts with it next time. Reports nothing.
void savefontdefault(const shellstate& sh);
// Fits the window to the text window in cells of the current size.
void SetWindowSize(runstate& rt);

// ---- rterror.cpp
// Reports run-time error n: traps it into ERR (n >= 1000 under SETERRLEVEL 5)
// and returns, or shows it and ends the run (throws runend{n}).
void displayrterror(runstate& rt, int n);
// Shows initialization error n. The caller then ends the run with n.
void twerror(runstate& rt, int n);

// ---- run.cpp
// Loads the executable at path, runs it and cleans up. Returns the exit
// code: 0 at the end of the program, 200 after STOP, the error number after
// a fatal or initialization error.
int runprogram(runstate& rt, const char* path);

} // namespace runtime
