// The text screen, printing, the keyboard ring and the built-in string,
// numeric and time functions.
#pragma once

#include <array>
#include <cstdint>

namespace runtime {

constexpr int screenrows = 25;
constexpr int screencols = 80;
constexpr int kbringsize = 20;

// Rows and columns are counted from 1; row 0 and column 0 are unused.
using textgrid = std::array<std::array<uint8_t, screencols + 1>, screenrows + 1>;
using colorgrid = std::array<std::array<uint16_t, screencols + 1>, screenrows + 1>;

struct consolestate {
    textgrid backdisplay{};  // character codes
    colorgrid backcolor{};   // colour words: foreground in the low byte, background in the high byte
    int currentrow = 1;
    int currentcol = 1;
    std::array<uint8_t, kbringsize> kbbuf{}; // key ring
    int kbinpos = 0;
    int kboutpos = 0;
    int kbcount = 0;
};

} // namespace runtime
