// Choosing and making a host. The contract every host implements is in
// runtime/core/window.h; the hosts themselves are host_*.cpp.
#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/window.h"

namespace runtime {

// The host named by WTW_DISPLAY: "" or "headless" gives the headless host
// (transcript on stdout, keys from stdin, screen dump to WTW_SCREENDUMP).
// A name this build has no host for gives null; hostnames lists those it has.
std::unique_ptr<host> makehost(std::string_view name);
extern const char* const hostnames;

// The headless host.
std::unique_ptr<host> makeheadlesshost();

} // namespace runtime
