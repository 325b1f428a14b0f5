// The cell fonts a program's screen can be shown in: bitmap faces of fixed
// cell sizes, built into the run time from the console fonts (see
// runtime/shell/glyphs.h). Which heights exist decides what the start-up
// font choice and the Smaller/Larger font commands find; that needs no
// display, so every host shares it.
#pragma once

#include <array>

namespace runtime {

struct cellfacelayout {
    const char* file; // console font the glyphs come from (nullptr: the VGA face enlarged)
    int width;        // cell in pixels
    int height;
    int scale; // the VGA face at this whole multiple; 1 for a face of its own
};

// By height, smallest first; one face for each height. The VGA face is the
// system fixed font and the default cell; the Terminus faces give the
// heights between, the VGA face doubled and more the largest ones.
inline constexpr std::array<cellfacelayout, 11> cellfaces = {{
    {"Uni2-Terminus12x6", 6, 12, 1},
    {"Uni2-Terminus14", 8, 14, 1},
    {"default8x16", 8, 16, 1},
    {"Uni2-Terminus18x10", 10, 18, 1},
    {"Uni2-Terminus20x10", 10, 20, 1},
    {"Uni2-Terminus22x11", 11, 22, 1},
    {"Uni2-Terminus24x12", 12, 24, 1},
    {"Uni2-Terminus28x14", 14, 28, 1},
    {"Uni2-Terminus32x16", 16, 32, 1},
    {nullptr, 24, 48, 3},
    {nullptr, 32, 64, 4},
}};
inline constexpr int systemface = 2; // the VGA face, 8 x 16

// The face a request for a cell of this height gets: the tallest not above
// it, or the smallest when the request is below every face. A height of 0
// or less asks for the system fixed font.
constexpr int realisedface(int height) {
    if (height <= 0) return systemface;
    int face = 0;
    for (int i = 0; i < int(cellfaces.size()); ++i)
        if (cellfaces[size_t(i)].height <= height) face = i;
    return face;
}

} // namespace runtime
