// The start-up, the message pump and the reporting of errors.
#pragma once

#include <array>
#include <cstdint>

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
    int charxsize = 0; // font cell; 0: the host chooses
    int charysize = 0;
    int leftcol = 1; // text window of the image, counted from 1
    int toprow = 1;
    int rightcol = 80;
    int bottomrow = 25;
    std::array<char, windownamesize + 1> windowname{}; // zero byte kept behind 30 characters
    int buttoncount = 0;
};

// ---- wndproc.cpp
// Polls the host now and then and hands at most one event to WNDPROC.
// Returns a positive value when the program must end. With `waiting` set
// (the program waits for a key) the host is polled on every call.
int messagecheck(runstate& rt, bool waiting = false);
// Turns one host event into key-ring bytes, mouse state or `done`.
void WNDPROC(runstate& rt, const event& ev);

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
