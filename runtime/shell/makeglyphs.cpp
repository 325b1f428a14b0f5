// makeglyphs OUT.cpp FONTDIR: a build tool. Reads the console fonts named in
// the cell face list (FONTDIR/<name>.psf, uncompressed PSF 1 or 2) and writes
// the glyph table of the run time's window: for every face that has a file,
// the 256 glyphs of code page 437 found through the font's Unicode table.
// A code the face has no glyph for gets the VGA face's glyph fitted to the
// cell. Rows are 16-bit words, the leftmost pixel in the top bit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "runtime/shell/cellfaces.h"
#include "runtime/shell/cp437.h"

namespace {

struct psffont {
    int width = 0;
    int height = 0;
    int rowbytes = 0;
    std::vector<std::vector<uint8_t>> glyphs; // height * rowbytes bytes each
    // Code point to glyph, and the code point's place in that glyph's list
    // (the first one named is what the glyph is drawn as).
    std::map<uint32_t, std::pair<int, int>> byunicode;
};

bool readfile(const std::string& path, std::vector<uint8_t>& data) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 character of the table at `at`; 0xFFFFFFFF when malformed.
uint32_t utf8at(const std::vector<uint8_t>& d, size_t& at) {
    uint8_t b = d[at++];
    int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) return 0xFFFFFFFF;
    uint32_t u = more == 0 ? b : b & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if (at >= d.size() || (d[at] & 0xC0) != 0x80) return 0xFFFFFFFF;
        u = u << 6 | (d[at++] & 0x3F);
    }
    return u;
}

// Returns an empty string on success, else what is wrong with the file.
std::string loadpsf(const std::string& path, psffont& font) {
    std::vector<uint8_t> d;
    if (!readfile(path, d)) return "cannot be read";
    size_t count, glyphsize, offset;
    bool unicode;
    bool psf2 = d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86;
    if (psf2) {
        offset = le32(d, 8);
        unicode = le32(d, 12) & 1;
        count = le32(d, 16);
        glyphsize = le32(d, 20);
        font.height = int(le32(d, 24));
        font.width = int(le32(d, 28));
    } else if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        offset = 4;
        count = (d[2] & 1) ? 512 : 256;
        unicode = d[2] & 6;
        glyphsize = d[3];
        font.height = d[3];
        font.width = 8;
    } else {
        return "is not a PSF font";
    }
    font.rowbytes = (font.width + 7) / 8;
    if (font.width > 16 || glyphsize != size_t(font.rowbytes * font.height) ||
        offset + count * glyphsize > d.size())
        return "has a glyph layout this tool does not read";
    for (size_t g = 0; g < count; ++g)
        font.glyphs.emplace_back(d.begin() + long(offset + g * glyphsize),
                                 d.begin() + long(offset + (g + 1) * glyphsize));
    if (!unicode) return "";
    // Each glyph's entry: its code points, then sequences (which no cell
    // needs) after a marker, then a terminator.
    size_t at = offset + count * glyphsize;
    for (size_t g = 0; g < count && at < d.size(); ++g) {
        bool sequence = false;
        int place = 0;
        while (at < d.size()) {
            uint32_t u;
            if (psf2) {
                if (d[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (d[at] == 0xFE) {
                    ++at;
                    sequence = true;
                    continue;
                }
                u = utf8at(d, at);
            } else {
                if (at + 2 > d.size()) return "has a broken Unicode table";
                u = uint32_t(d[at]) | uint32_t(d[at + 1]) << 8;
                at += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) {
                    sequence = true;
                    continue;
                }
            }
            if (!sequence && u != 0xFFFFFFFF) font.byunicode.emplace(u, std::pair(int(g), place++));
        }
    }
    return "";
}

// One glyph row of a font as a 16-bit word, leftmost pixel in the top bit.
uint16_t fontrow(const psffont& f, int glyph, int y) {
    const std::vector<uint8_t>& g = f.glyphs[size_t(glyph)];
    uint16_t row = uint16_t(g[size_t(y * f.rowbytes)] << 8);
    if (f.rowbytes > 1) row |= g[size_t(y * f.rowbytes + 1)];
    return row;
}

// Which of `from` source lines each of `to` cell lines shows. Enlarging
// repeats lines; shrinking keeps the first and the last line (a glyph that
// does not reach an edge still does not), and keepfirst..keeplast where
// that leaves lines to drop, and drops lines spread evenly over the others.
// Every cell line shows one source line, so glyphs that split a cell
// between them (the half blocks) still do, and as every glyph of a face is
// fitted alike, lines still meet from cell to cell.
std::vector<int> linemap(int from, int to, int keepfirst, int keeplast) {
    std::vector<int> map;
    if (to >= from) {
        for (int i = 0; i < to; ++i)
            map.push_back(i * from / to);
        return map;
    }
    if (keeplast - keepfirst + 3 > to) keeplast = keepfirst - 1; // no room for them
    std::vector<int> others;
    for (int i = 1; i < from - 1; ++i)
        if (i < keepfirst || i > keeplast) others.push_back(i);
    std::vector<bool> dropped(size_t(from), false);
    int drop = from - to, n = int(others.size());
    for (int k = 0; k < drop; ++k)
        dropped[size_t(others[size_t((2 * k + 1) * n / (2 * drop))])] = true;
    for (int i = 0; i < from; ++i)
        if (!dropped[size_t(i)]) map.push_back(i);
    return map;
}

// A VGA glyph fitted to a w x h cell. The rows of the box lines (single and
// double) and the columns of the vertical ones are always kept, so frames
// still join and double lines stay double in a smaller cell.
std::vector<uint16_t> fitglyph(const psffont& vga, int glyph, int w, int h) {
    std::vector<int> rowmap = linemap(vga.height, h, 5, 7);
    std::vector<int> colmap = linemap(vga.width, w, 2, 6);
    std::vector<uint16_t> rows(size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        uint16_t src = fontrow(vga, glyph, rowmap[size_t(y)]);
        for (int x = 0; x < w; ++x)
            if (src & (0x8000 >> colmap[size_t(x)])) rows[size_t(y)] |= uint16_t(0x8000 >> x);
    }
    return rows;
}

// The glyph of each code in a face, -1 where the face cannot show it as a
// PC does. A face that draws several codes with one glyph (double box lines
// as single ones, say) keeps that glyph for the code it is first named for.
// The box-drawing and the block characters come all from the face or all
// from the VGA face, so their lines and edges meet from cell to cell.
std::array<int, 256> facecodes(const psffont& f) {
    std::array<int, 256> glyph;
    std::array<int, 256> place;
    for (int c = 0; c < 256; ++c) {
        auto found = f.byunicode.find(runtime::cp437unicode[size_t(c)]);
        glyph[size_t(c)] = found == f.byunicode.end() ? -1 : found->second.first;
        place[size_t(c)] = found == f.byunicode.end() ? 0 : found->second.second;
    }
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b)
            if (a != b && glyph[size_t(a)] >= 0 && glyph[size_t(a)] == glyph[size_t(b)] &&
                place[size_t(b)] < place[size_t(a)])
                glyph[size_t(a)] = -2; // b's glyph; a is drawn the VGA way
    for (int& g : glyph)
        if (g == -2) g = -1;
    auto allornone = [&](std::initializer_list<std::pair<int, int>> ranges) {
        bool all = true;
        for (auto [from, to] : ranges)
            for (int c = from; c <= to; ++c)
                all = all && glyph[size_t(c)] >= 0;
        if (!all)
            for (auto [from, to] : ranges)
                for (int c = from; c <= to; ++c)
                    glyph[size_t(c)] = -1;
    };
    allornone({{0xB3, 0xDA}});               // box drawing
    allornone({{0xB0, 0xB2}, {0xDB, 0xDF}}); // shades and blocks
    return glyph;
}

} // namespace

int main(int argc, char** argv) {
    using namespace runtime;
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeglyphs OUT.cpp FONTDIR\n");
        return 2;
    }
    std::string dir = argv[2];
    auto load = [&](const char* name, psffont& f) {
        std::string err = loadpsf(dir + "/" + name + ".psf", f);
        if (!err.empty()) std::fprintf(stderr, "makeglyphs: %s/%s.psf %s\n", dir.c_str(), name, err.c_str());
        return err.empty();
    };
    psffont vga;
    if (!load(cellfaces[systemface].file, vga)) return 1;
    if (vga.glyphs.size() < 256) {
        std::fprintf(stderr, "makeglyphs: the VGA face has fewer than 256 glyphs\n");
        return 1;
    }

    std::string out = "// Generated by makeglyphs from the console fonts; do not edit.\n"
                      "#include \"runtime/shell/glyphs.h\"\n\nnamespace runtime {\n\n"
                      "const uint16_t glyphrows[] = {\n";
    size_t total = 0;
    char buf[32];
    for (const cellfacelayout& face : cellfaces) {
        if (!face.file) continue;
        psffont f;
        if (!load(face.file, f)) return 1;
        if (f.width != face.width || f.height != face.height) {
            std::fprintf(stderr, "makeglyphs: %s is %dx%d, the face list says %dx%d\n", face.file, f.width,
                         f.height, face.width, face.height);
            return 1;
        }
        out += "    // " + std::string(face.file) + "\n";
        std::array<int, 256> glyph = facecodes(f);
        for (int c = 0; c < 256; ++c) {
            std::vector<uint16_t> rows;
            if (c == 0) {
                rows.assign(size_t(f.height), 0); // code 0 shows blank
            } else if (glyph[size_t(c)] >= 0) {
                for (int y = 0; y < f.height; ++y)
                    rows.push_back(fontrow(f, glyph[size_t(c)], y));
            } else {
                // The VGA face is in code page 437 order: a code its table
                // does not name still has its glyph at that place.
                int v = facecodes(vga)[size_t(c)];
                rows = fitglyph(vga, v >= 0 ? v : c, f.width, f.height);
            }
            out += "   ";
            for (uint16_t r : rows) {
                std::snprintf(buf, sizeof buf, " 0x%04X,", r);
                out += buf;
            }
            out += "\n";
            total += rows.size();
        }
    }
    out += "};\n\nstatic_assert(sizeof glyphrows / sizeof glyphrows[0] == " + std::to_string(total) +
           ");\nstatic_assert(" + std::to_string(total) + " == glyphrowcount);\n\n} // namespace runtime\n";
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "makeglyphs: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
