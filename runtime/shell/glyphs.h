// The glyphs of the cell faces: code page 437 as a PC shows it, pixel-exact
// in each cell. The table is made at build time from the console fonts
// (makeglyphs.cpp); the enlarged VGA faces are drawn from the VGA glyphs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/shell/cellfaces.h"

namespace runtime {

// Rows stored for the faces that have a file: 256 glyphs of `height` rows each.
constexpr size_t glyphrowcount = [] {
    size_t n = 0;
    for (const cellfacelayout& f : cellfaces)
        if (f.file) n += 256 * size_t(f.height);
    return n;
}();
extern const uint16_t glyphrows[]; // generated; leftmost pixel in the top bit

// Row y of the glyph of code c in face `face` (an index into cellfaces): the
// leftmost pixel in bit 31, a set bit is foreground.
uint32_t glyphrow(int face, uint8_t c, int y);

} // namespace runtime
