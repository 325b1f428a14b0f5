// Code page 437 to UTF-8, for the transcript and the screen dump.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/codepage.h"

namespace runtime {

// The map itself is shared with the compiler, which reads UTF-8 sources
// into these codes.
using common::cp437unicode;

using common::appendutf8;

// Appends character c to a transcript as the screen shows it, in UTF-8:
// ASCII as it is, 128-255 from the table, and the control codes as their
// pictures (0 as a blank), so a program's output cannot work the terminal
// the transcript is shown on.
inline void appendcp437(std::string& out, uint8_t c) {
    appendutf8(out, c >= 128 ? cp437unicode[c] : common::shownpoint(c));
}

} // namespace runtime
