// The cell UI: the menu bar, an open menu, the buttons and a message notice
// composed as rows of cells over the run time's screen, and the keys and
// clicks that work them, for a host that shows cells rather than windows
// (the terminal today). It does no I/O and keeps no globals: the host gives
// it what the run time shows and one input at a time, draws the cells it
// composes and hands the program the events it answers with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/shell/host.h"

namespace runtime {

// One cell of the display: a character (a code point of the first 65536),
// its foreground and background colour numbers; defaultcolor is the
// display's own colours, outside the text window.
constexpr uint8_t defaultcolor = 255;
struct uicell {
    uint16_t glyph = ' ';
    uint8_t fore = defaultcolor;
    uint8_t back = defaultcolor;
    bool operator==(const uicell& o) const { return glyph == o.glyph && fore == o.fore && back == o.back; }
    bool operator!=(const uicell& o) const { return !(*this == o); }
};
constexpr uicell blankcell{};

// A rectangle of cells over the display: its first cell (row and column
// from 1) and its cells row after row. Parts past the display's edge are
// the host's to drop.
struct cellblock {
    int top = 1;
    int left = 1;
    int width = 0;
    std::vector<uicell> cells;
    int height() const { return width > 0 ? int(cells.size()) / width : 0; }
    const uicell& at(int r, int c) const { return cells[size_t(r * width + c)]; }
};

// What the display shows for code c: the character a PC shows, with the
// pictures of the codes below 32 (a terminal must never get those bytes as
// they are) and code 0 as a blank.
uint16_t glyphof(uint8_t c);

// Alt held with a key (decodedkey flags): a terminal sends ESC and the key together.
constexpr int keyalt = 16;

// Everything the cell UI composes from and remembers: what the run time last
// showed the host, the display's size, the pointer between the buttons and
// the text area, and the menu that is open.
struct cellui {
    windowlayout layout;
    screenview screen;
    cellsize cell{8, 16};
    int rows = 24; // the display in cells
    int cols = 80;
    std::array<buttonlayout, maxbuttons> buttons{};
    menulayout menu; // the menu bar, on the display's first row
    pointerrouting pointer;
    int openmenu = -1; // the menu that is open, -1 for none
    int selected = -1; // its chosen item, -1 for none
};

// The display row of the text window's first row: one lower while a menu
// bar exists.
inline int originrow(const cellui& ui) { return ui.menu.exists ? 2 : 1; }
inline int displayrowof(const cellui& ui, int gridrow) { return gridrow - ui.layout.toprow + originrow(ui); }
// The display cannot hold the text window (and the bar above it).
inline bool toosmall(const cellui& ui) {
    return ui.cols < ui.layout.cols || ui.rows < ui.layout.rows + originrow(ui) - 1;
}

// ---- composing
// What display row `row` shows when no menu is open: the menu bar, or a row
// of the text window with the buttons over it; cells gets the display's width.
void composerow(const cellui& ui, int row, std::vector<uicell>& cells);
// The bar across the text window's width, black on grey, the access
// letters in red; menu `open` is shown chosen. cells has the display's width.
void composebar(const cellui& ui, int open, std::vector<uicell>& cells);
// Row r of the text window (from 0) with button b over it, in its
// colours: a push button as its label in brackets, or in a frame when it is
// three rows high or more; an option button as its marker (code 4 on, "o"
// off), a blank and its label. Hot zones show nothing.
void composebutton(const cellui& ui, const buttonlayout& b, int r, std::vector<uicell>& cells);
// The box of the open menu below its title (row 2 on): a frame, its items
// with the chosen one inverted, grayed ones grey, separators as lines.
cellblock composemenu(const cellui& ui);
// A framed notice over the middle of the text window: the caption in the
// top edge, the text's lines (UTF-8 where it is, any other byte a character
// of the PC's code page) and a hint that a key takes it away.
cellblock composenotice(const cellui& ui, const std::string& caption, const std::string& text);

// ---- buttons and the menu bar
// Shows, changes or (null) removes the button of a slot, as host::setbutton.
void placebutton(cellui& ui, int slot, const buttonlayout* b);
// A button that is drawn in cells (not a free slot or a hot zone).
bool shownbutton(const buttonlayout& b);
// Where title m stands on the bar: its first column (from 0) and width;
// width 0 when it is not on the bar.
std::pair<int, int> titlespan(const cellui& ui, int m);
// The pull-down box of menu m: its first display column (from 1) and width.
std::pair<int, int> boxspan(const cellui& ui, int m);

// ---- input
// What one input means. While a menu is open it has the keyboard and the
// mouse, and the program waits, as a window's menu holds its program: Up
// and Down move through the items, Left and Right to the next menu on the
// bar, Enter or an item's access letter or a click chooses, Escape or a
// click outside closes. Otherwise Alt with a title's access letter and a
// click on a title open a menu, a press and release of the left button on
// a button is a click on it, and keys and the mouse over the text window
// (not over a button) are the program's.
enum menuchange : int {
    menukept = 0,     // no menu opened or closed, the open one as it was
    menuopened = 1,   // a menu opened: draw it
    menumoved = 2,    // the open menu's choice moved: draw it again
    menuswitched = 3, // another menu is open in its place: draw everything again, the old box goes
    menuclosed = 4,   // the screen under the box comes back
};
struct uianswer {
    std::array<event, 2> events{}; // for the program, in order
    int count = 0;
    int menu = menukept;
};
uianswer uiinput(cellui& ui, const decodedkey& k);
// Whether Alt with character c opens a menu of the bar (its title's access
// letter).
bool opensmenu(const cellui& ui, int c);
// Closes the open menu without a choice (the run is ending).
void closemenu(cellui& ui);
// Whether an input takes a message notice away: a key or a press.
bool dismissesnotice(const decodedkey& k);

} // namespace runtime
