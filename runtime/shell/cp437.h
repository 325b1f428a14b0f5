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

// Appends character c to a transcript: codes below 128 as they are (the
// program's own control and ASCII bytes), 128-255 as UTF-8.
inline void appendcp437(std::string& out, uint8_t c) {
    if (c < 128) {
        out.push_back(char(c));
        return;
    }
    uint16_t u = cp437unicode[c];
    if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

} // namespace runtime
