// The web build of the run time: the page runs a program with the web host
// (host_web.cpp), whose page side is library.js.
#pragma once

#include <memory>

#include "runtime/console/host.h"

namespace runtime {

// The kinds of input record the page hands the host besides the events of
// the mouse (which come as decoded keys: kind, code, flags, row, col).
constexpr int webfeedbyte = 100; // a byte of the address's keys; -1: they have ended
constexpr int webfeedcloses = 1; // flags of that end: the program ends when it waits for more
constexpr int webkey = 101;      // a key of the page: symbol, modifiers, character
constexpr int webclose = 102;    // the page ends the program

// ---- host_web.cpp
std::unique_ptr<host> makewebhost();

} // namespace runtime
