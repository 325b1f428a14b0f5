// The glyphs of every cell face: box-drawing lines meet from cell to cell,
// blocks split their cell exactly, and every code shows something.
#include <gtest/gtest.h>

#include "runtime/shell/glyphs.h"

namespace runtime {
namespace {

bool pixel(int face, uint8_t c, int x, int y) { return glyphrow(face, c, y) & (0x80000000u >> x); }

// The pixels along one edge of a glyph: 'l'eft, 'r'ight, 't'op, 'b'ottom.
std::vector<bool> edge(int face, uint8_t c, char side) {
    const cellfacelayout& f = cellfaces[size_t(face)];
    std::vector<bool> e;
    if (side == 'l' || side == 'r')
        for (int y = 0; y < f.height; ++y)
            e.push_back(pixel(face, c, side == 'l' ? 0 : f.width - 1, y));
    else
        for (int x = 0; x < f.width; ++x)
            e.push_back(pixel(face, c, x, side == 't' ? 0 : f.height - 1));
    return e;
}

bool blank(const std::vector<bool>& e) { return std::find(e.begin(), e.end(), true) == e.end(); }

TEST(Glyphs, BoxLinesMeetAcrossCells) {
    for (int face = 0; face < int(cellfaces.size()); ++face) {
        SCOPED_TRACE(cellfaces[size_t(face)].height);
        // A line leaving a cell sideways is a single (196) or double (205)
        // horizontal line; one leaving up or down a single (179) or double (186) vertical.
        auto across = {edge(face, 196, 'l'), edge(face, 205, 'l')};
        auto down = {edge(face, 179, 't'), edge(face, 186, 't')};
        EXPECT_EQ(edge(face, 196, 'l'), edge(face, 196, 'r'));
        EXPECT_EQ(edge(face, 205, 'l'), edge(face, 205, 'r'));
        EXPECT_EQ(edge(face, 179, 't'), edge(face, 179, 'b'));
        EXPECT_EQ(edge(face, 186, 't'), edge(face, 186, 'b'));
        for (int c = 0xB3; c <= 0xDA; ++c) {
            SCOPED_TRACE(c);
            for (char side : {'l', 'r'}) {
                std::vector<bool> e = edge(face, uint8_t(c), side);
                EXPECT_TRUE(blank(e) || std::find(across.begin(), across.end(), e) != across.end()) << side;
            }
            for (char side : {'t', 'b'}) {
                std::vector<bool> e = edge(face, uint8_t(c), side);
                EXPECT_TRUE(blank(e) || std::find(down.begin(), down.end(), e) != down.end()) << side;
            }
        }
        // The corners and crossings of a frame reach the sides they join.
        EXPECT_FALSE(blank(edge(face, 201, 'r'))); // top-left corner of a double frame
        EXPECT_FALSE(blank(edge(face, 201, 'b')));
        EXPECT_TRUE(blank(edge(face, 201, 'l')));
        EXPECT_FALSE(blank(edge(face, 197, 'l'))); // single crossing
        EXPECT_FALSE(blank(edge(face, 197, 't')));
    }
}

TEST(Glyphs, BlocksSplitTheCellExactly) {
    for (int face = 0; face < int(cellfaces.size()); ++face) {
        const cellfacelayout& f = cellfaces[size_t(face)];
        SCOPED_TRACE(f.height);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                EXPECT_TRUE(pixel(face, 219, x, y));                       // full block
                EXPECT_NE(pixel(face, 223, x, y), pixel(face, 220, x, y)); // upper and lower half
                EXPECT_NE(pixel(face, 221, x, y), pixel(face, 222, x, y)); // left and right half
                EXPECT_EQ(pixel(face, 223, x, y), pixel(face, 223, 0, y)); // rows, not columns
                EXPECT_EQ(pixel(face, 221, x, y), pixel(face, 221, x, 0));
            }
    }
}

TEST(Glyphs, EveryCodeShowsItsOwnPicture) {
    for (int face = 0; face < int(cellfaces.size()); ++face) {
        const cellfacelayout& f = cellfaces[size_t(face)];
        SCOPED_TRACE(f.height);
        for (int c = 0; c < 256; ++c) {
            bool any = false;
            for (int y = 0; y < f.height; ++y)
                any = any || glyphrow(face, uint8_t(c), y) != 0;
            EXPECT_EQ(any, c != 0 && c != 32 && c != 255) << c;
        }
        // Codes a face names alike are still told apart: up arrow and triangle,
        // single and double lines.
        auto same = [&](uint8_t a, uint8_t b) {
            for (int y = 0; y < f.height; ++y)
                if (glyphrow(face, a, y) != glyphrow(face, b, y)) return false;
            return true;
        };
        EXPECT_FALSE(same(24, 30));
        EXPECT_FALSE(same(196, 205));
        EXPECT_FALSE(same(201, 218));
    }
}

TEST(Glyphs, EnlargedVgaFacesRepeatEveryPixel) {
    for (int face = 0; face < int(cellfaces.size()); ++face) {
        const cellfacelayout& f = cellfaces[size_t(face)];
        if (f.file) continue;
        for (uint8_t c : {uint8_t('A'), uint8_t(201), uint8_t(1)})
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    EXPECT_EQ(pixel(face, c, x, y), pixel(systemface, c, x / f.scale, y / f.scale));
    }
}

} // namespace
} // namespace runtime
