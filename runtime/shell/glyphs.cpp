// Glyph rows of the cell faces, from the generated table.
#include "runtime/shell/glyphs.h"

namespace runtime {

namespace {

// Where each face's glyphs start in glyphrows (faces without a file have none).
constexpr auto facestart = [] {
    std::array<size_t, cellfaces.size()> start{};
    size_t n = 0;
    for (size_t i = 0; i < cellfaces.size(); ++i) {
        start[i] = n;
        if (cellfaces[i].file) n += 256 * size_t(cellfaces[i].height);
    }
    return start;
}();

uint32_t storedrow(int face, uint8_t c, int y) {
    const cellfacelayout& f = cellfaces[size_t(face)];
    return uint32_t(glyphrows[facestart[size_t(face)] + size_t(c) * size_t(f.height) + size_t(y)]) << 16;
}

} // namespace

uint32_t glyphrow(int face, uint8_t c, int y) {
    const cellfacelayout& f = cellfaces[size_t(face)];
    if (f.file) return storedrow(face, c, y);
    // The VGA face enlarged: every pixel becomes a scale x scale block.
    uint32_t src = storedrow(systemface, c, y / f.scale);
    uint32_t row = 0;
    for (int x = 0; x < f.width; ++x)
        if (src & (0x80000000u >> (x / f.scale))) row |= 0x80000000u >> x;
    return row;
}

} // namespace runtime
