// Choosing and making a host. The contract every host implements is in
// runtime/core/window.h; the hosts themselves are host_*.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/window.h"

namespace runtime {

// The host to use: the one WTW_DISPLAY names; when it is unset, the
// terminal when stdin and stdout are both terminals, headless for pipes and
// files.
std::string_view hostchoice(const char* wtwdisplay, bool terminal);
// Whether stdin and stdout are both terminals.
bool onterminal();
// The host named: "" or "headless" gives the headless host (transcript on
// stdout, keys from stdin, screen dump to WTW_SCREENDUMP), "tty" the
// terminal host (headless, with a note on stderr, without a terminal). A
// name this build has no host for gives null; hostnames lists those it has.
std::unique_ptr<host> makehost(std::string_view name);
extern const char* const hostnames;

// The headless host.
std::unique_ptr<host> makeheadlesshost();
// The terminal host, or null with the reason in why when stdin and stdout
// are not both terminals.
std::unique_ptr<host> makettyhost(std::string& why);

// The event of a decoded key or mouse report (keyboard.cpp decodes both).
// A mouse report names a terminal cell, counted from 1; the text window
// starts in the terminal's first column and in row originrow. Its pixel
// position is the middle of the cell, so MOUSEX and MOUSEY and the hot zones
// see the cell that was clicked.
event eventof(const decodedkey& k, const windowlayout& l, cellsize cell, int originrow);

} // namespace runtime
