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

// Appends a code point of the first 65536 as UTF-8.
inline void appendutf8(std::string& out, uint32_t u) {
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

// Appends character c to a transcript: codes below 128 as they are (the
// program's own control and ASCII bytes), 128-255 as UTF-8.
inline void appendcp437(std::string& out, uint8_t c) { appendutf8(out, c < 128 ? c : cp437unicode[c]); }

} // namespace runtime
