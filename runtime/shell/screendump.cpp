// The screen dump every host writes at the end of a run when WTW_SCREENDUMP
// names a file: what the grid holds, as text, then the buttons and the menu
// bar.
#include <algorithm>
#include <cstdio>

#include "common/numconv.h"

#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"

namespace runtime {

namespace {

// Converts byte by byte. The cast is needed because plain char can be signed, and a code above 127
// would otherwise arrive negative.
void appendtext(std::string& out, const std::string& text) {
    for (char c : text)
        appendcp437(out, uint8_t(c));
}

} // namespace

// Two passes: the first finds the last row with anything on it, the second writes the rows down to
// that one. Blank rows in between stay as bare line ends, those below are dropped, and lineend
// also follows the last row.
std::string lastscreentext(const screenview& screen, const windowlayout& layout, const char* lineend) {
    if (!screen.con) return "";
    // The window's last row and column, both inclusive: toprow 5 with 10 rows ends at row 14. The
    // min keeps a window that reaches past the grid inside it.
    int bottom = std::min(layout.toprow + layout.rows - 1, screenrows);
    int right = std::min(layout.leftcol + layout.cols - 1, screencols);
    auto blank = [](uint8_t c) { return c == ' ' || c == 0; };
    // One row above the window, so when every cell is blank the second loop never runs and the
    // result is empty.
    int last = layout.toprow - 1;
    for (int row = layout.toprow; row <= bottom; ++row)
        for (int col = layout.leftcol; col <= right; ++col)
            if (!blank(screen.charat(row, col))) last = row;
    std::string text;
    for (int row = std::max(layout.toprow, 1); row <= last; ++row) {
        int end = right;
        // Trailing blanks are cut. On a blank row end stops at leftcol - 1, and only the line end
        // is written.
        while (end >= layout.leftcol && blank(screen.charat(row, end)))
            --end;
        // Every code as the window draws it: codes below 32 are small pictures.
        for (int col = std::max(layout.leftcol, 1); col <= end; ++col) {
            uint8_t c = screen.charat(row, col);
            appendutf8(text, c == 0 ? uint16_t(' ') : cp437unicode[c]);
        }
        text += lineend;
    }
    return text;
}

// One line of text for each button in use, then for each menu on the bar and its items. Numbers
// start at 1 and are those of the slot or position, so skipped entries leave gaps.
std::string controldump(const consolestate& con, const shellstate& sh) {
    std::string out;
    char line[160];
    for (size_t i = 0; i < sh.mybuttons.size(); ++i) {
        const buttonlayout& b = sh.mybuttons[i];
        if (b.buttontype == buttonfree) continue;
        const char* kind = b.buttontype == buttonpush      ? "push"
                           : b.buttontype == buttonoption  ? "option"
                           : b.buttontype == buttonhotzone ? "zone"
                                                           : "radio";
        // Positions are stored relative to the window, so its corner is added back. A column left
        // of the window is stored wrapped: column 1 with leftcol 5 is kept as 65532, and the sum
        // 65537 has to come out as 1 again.
        std::snprintf(line, sizeof line, "button %d %s %d %d %d %d %d %d %d %s ", int(i) + 1, kind, b.kbchar,
                      common::wrap16(b.leftx + con.leftcol), common::wrap16(b.topy + con.toprow), b.sizex,
                      b.sizey, b.forecolor, b.backcolor, b.buttonstatus ? "on" : "off");
        out += line;
        // The label as stored; the capitals that buttonlabel may apply do not show in the dump.
        appendtext(out, std::string(b.name.data()));
        out += '\n';
    }
    const menulayout& m = sh.mymainmenu;
    if (!m.exists) return out;
    for (size_t k = 0; k < m.titles.size(); ++k) {
        if (m.titles[k].empty()) continue;
        std::snprintf(line, sizeof line, "menu %d ", int(k) + 1);
        out += line;
        appendtext(out, m.titles[k]);
        out += '\n';
        int n = 0;
        for (const menuitem& item : m.mysubmenu[k]) {
            // Counted before the separator test, so a separator takes a number too: with one in
            // second place, the next item is number 3.
            ++n;
            if (item.text.empty()) {
                std::snprintf(line, sizeof line, "item %d separator\n", n);
                out += line;
                continue;
            }
            std::snprintf(line, sizeof line, "item %d %d %s ", n, item.id,
                          item.grayed ? "grayed" : "enabled");
            out += line;
            appendtext(out, item.text);
            out += '\n';
        }
    }
    return out;
}

// Writes nothing, and tells nobody, when there is no path, no console or the file cannot be
// opened.
void writescreendump(const std::string& path, const screenview& screen) {
    if (path.empty() || !screen.con) return;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::string line;
    for (int row = 1; row <= screenrows; ++row) {
        int last = screencols;
        auto blank = [](uint8_t c) { return c == ' ' || c == 0; };
        while (last >= 1 && blank(screen.charat(row, last)))
            --last;
        line.clear();
        for (int col = 1; col <= last; ++col) {
            uint8_t c = screen.charat(row, col);
            appendcp437(line, c == 0 ? ' ' : c);
        }
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), f);
    }
    // The buttons and the menu bar, after the grid.
    if (screen.sh) {
        // con was tested at the top, while sh may be null, in which case the dump ends with the
        // grid.
        std::string controls = controldump(*screen.con, *screen.sh);
        std::fwrite(controls.data(), 1, controls.size(), f);
    }
    std::fclose(f);
}

} // namespace runtime
