// The cell UI: composing the menu bar, an open menu, the buttons and a
// message notice in cells, and what keys and clicks on them mean.
#include "runtime/shell/cellui.h"

#include <algorithm>
#include <cctype>

#include "runtime/shell/cp437.h"

namespace runtime {

uint16_t glyphof(uint8_t c) { return c == 0 ? uint16_t(' ') : cp437unicode[c]; }

namespace {

// The bar and the menus: black on grey, access letters in red, grayed items
// in dark grey.
constexpr uint8_t barfore = 0, barback = 7, baraccess = 4, bargrayed = 8;
// The notice: black on grey.
constexpr uint8_t noticefore = 0, noticeback = 7;

// Box-drawing characters of the frames.
constexpr uint16_t boxdownright = 0x250C, boxdownleft = 0x2510, boxupright = 0x2514, boxupleft = 0x2518;
// The two tee pieces join a menu's separator line to the box's sides; the notice has no separators
// and does without them.
constexpr uint16_t boxacross = 0x2500, boxupdown = 0x2502, boxteeright = 0x251C, boxteeleft = 0x2524;

// A title or item text as shown: "&" marks the access letter (kept as its
// index in access), "&&" is an ampersand.
std::string menutext(const std::string& t, int* access = nullptr) {
    // The character after a single "&" is copied whatever it is, and an "&" that ends the text
    // stays as itself. "Save &As" gives "Save As" with access 5, "A&&B" gives "A&B" with access
    // -1.
    std::string shownas;
    if (access) *access = -1;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '&' && i + 1 < t.size()) {
            ++i;
            // Taken before the character is pushed, so it is the index the letter is about to get
            // in the shown text, not its index in t. Only the first mark counts.
            if (t[i] != '&' && access && *access < 0) *access = int(shownas.size());
        }
        shownas.push_back(t[i]);
    }
    return shownas;
}
// The access letter in upper case, or 0 when the text marks none. Callers raise the typed
// character too, so case does not matter; codes from 128 up are left as they are.
char accessletter(const std::string& t) {
    int at;
    std::string shownas = menutext(t, &at);
    if (at < 0) return 0;
    unsigned char c = uint8_t(shownas[size_t(at)]);
    return char(c < 128 ? std::toupper(c) : c);
}

// Column c counts from 0, as titlespan does, while a mouse column counts from 1: callers subtract
// one first.
int titleat(const cellui& ui, int c) {
    for (int m = 0; m < maxmenus; ++m) {
        auto [x, w] = titlespan(ui, m);
        if (w > 0 && c >= x && c < x + w) return m;
    }
    return -1;
}
// The menu whose title has access letter c; -1 for none.
int menuofletter(const cellui& ui, int c) {
    if (!ui.menu.exists) return -1;
    for (int m = 0; m < maxmenus; ++m)
        if (titlespan(ui, m).second > 0 && accessletter(ui.menu.titles[size_t(m)]) == std::toupper(c))
            return m;
    return -1;
}

// A reference into ui.menu, good only until the menu is replaced; m must be a valid menu index.
const std::vector<menuitem>& itemsof(const cellui& ui, int m) { return ui.menu.mysubmenu[size_t(m)]; }
// Any index may be passed: -1 (nothing chosen) and rows past the last item are simply not
// choosable. An item with empty text is a separator.
bool choosable(const cellui& ui, int m, int i) {
    const std::vector<menuitem>& items = itemsof(ui, m);
    return i >= 0 && i < int(items.size()) && !items[size_t(i)].text.empty() && !items[size_t(i)].grayed;
}
// The next item from `from` in direction `step` that can be chosen; from when none.
int nextitem(const cellui& ui, int m, int from, int step) {
    // The search wraps round, and the second modulo brings a negative remainder back into range:
    // with three items, from 0 and step -1, it tries 2 first. From -1 with step 1 it tries 0, 1,
    // 2. An empty menu skips the loop, so there is no division by zero.
    int n = int(itemsof(ui, m).size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (choosable(ui, m, i)) return i;
    }
    return from;
}
// Wraps over all the menu slots and passes those without a title. The last try is m itself, so a
// bar with a single title stays on it.
int nexttitle(const cellui& ui, int m, int step) {
    for (int k = 1; k <= maxmenus; ++k) {
        int t = ((m + step * k) % maxmenus + maxmenus) % maxmenus;
        if (titlespan(ui, t).second > 0) return t;
    }
    return m;
}
// Menu m open with its first choosable item chosen, if any.
void openat(cellui& ui, int m) {
    // Starting at -1 makes item 0 the first one tried.
    ui.openmenu = m;
    ui.selected = nextitem(ui, m, -1, 1);
    if (!choosable(ui, m, ui.selected)) ui.selected = -1;
}

// The characters of a message: UTF-8 where it is (a file name), any other
// byte a character of the PC's code page.
std::vector<uint16_t> messageglyphs(const std::string& t) {
    std::vector<uint16_t> g;
    for (size_t i = 0; i < t.size();) {
        // Reads 0 past the end of the text. That is no continuation byte, so a sequence cut off at
        // the end fails the tests below and its bytes are shown one by one.
        auto b = [&](size_t k) { return k < t.size() ? uint8_t(t[k]) : uint8_t(0); };
        uint8_t c = b(i);
        if (c >= 0xC2 && c < 0xE0 && (b(i + 1) & 0xC0) == 0x80) {
            // Five bits of the first byte and six of the second: C3 A9 gives 3 * 64 + 41 = 233,
            // the code point E9.
            g.push_back(uint16_t(((c & 0x1F) << 6) | (b(i + 1) & 0x3F)));
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0 && (b(i + 1) & 0xC0) == 0x80 && (b(i + 2) & 0xC0) == 0x80) {
            g.push_back(uint16_t(((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F)));
            i += 3;
        } else {
            // Also taken by lead bytes from F0 up, whose four-byte characters would not fit a
            // 16-bit glyph. Only one byte is consumed, so decoding resumes at the very next one.
            g.push_back(glyphof(c));
            ++i;
        }
    }
    return g;
}

// Menu items and buttons both reach the program this way, the code being the item's id or the
// button's kbchar.
event commandof(int code) {
    event ev;
    ev.kind = evcommand;
    ev.code = code;
    return ev;
}
// Events beyond the array's two places are dropped. The fullest answer is Escape followed by a
// key, which uses both.
void answer(uianswer& a, const event& ev) {
    if (a.count < int(a.events.size())) a.events[size_t(a.count++)] = ev;
}

// An input while menu ui.openmenu is open.
void menuinput(cellui& ui, const decodedkey& k, uianswer& a) {
    // The branches below work on copies of the open menu and its choice. Comparing them with ui at
    // the end tells which change to report to the host.
    int m = ui.openmenu, sel = ui.selected;
    bool open = true;
    auto choose = [&](int i) {
        answer(a, commandof(itemsof(ui, m)[size_t(i)].id));
        open = false;
    };
    auto [left, w] = boxspan(ui, m);
    int item = k.row - 3; // the item under the mouse: the box's top edge is row 2
    // Columns count from 1 here, as boxspan's do. The side edges of an item's row count as the
    // item, but the top and bottom edges are outside.
    bool inbox = k.col >= left && k.col < left + w && item >= 0 && item < int(itemsof(ui, m).size());
    if (k.kind == evcommand || k.kind == evsyscommand) {
        // Commands are the headless host's: a menu here is worked by hand.
    } else if (k.kind == evkeydown && k.code == keyup) {
        // With nothing chosen, Up starts from item 0 and so wraps to the last item; starting from
        // -1 it would try the last but one first.
        sel = nextitem(ui, m, sel < 0 ? 0 : sel, -1);
    } else if (k.kind == evkeydown && k.code == keydown) {
        sel = nextitem(ui, m, sel, 1);
    } else if (k.kind == evkeydown && (k.code == keyleft || k.code == keyright)) {
        m = nexttitle(ui, m, k.code == keyleft ? -1 : 1);
    } else if (k.kind == evchar && k.code == 27) {
        open = false;
    } else if (k.kind == evchar && k.code == 13) {
        // Enter closes the menu even when nothing is chosen; then no command is sent.
        if (choosable(ui, m, sel)) choose(sel);
        open = false;
    } else if (k.kind == evchar && k.flags == keyalt && menuofletter(ui, k.code) >= 0) {
        // The letter of the menu already open leaves m unchanged, so that menu stays as it is. An
        // Alt letter that belongs to no title falls through to the items below.
        m = menuofletter(ui, k.code);
    } else if (k.kind == evchar) {
        // The first choosable item with the letter wins, and a letter that matches none leaves the
        // menu open.
        for (int i = 0; i < int(itemsof(ui, m).size()); ++i)
            if (choosable(ui, m, i) && accessletter(itemsof(ui, m)[size_t(i)].text) == std::toupper(k.code)) {
                choose(i);
                break;
            }
    } else if (k.kind == evmousemove || k.kind == evmousedown) {
        // Passing over a separator or a grayed item keeps the former choice.
        if (inbox && choosable(ui, m, item)) sel = item;
        if (k.kind == evmousedown && k.code == mouseleft && !inbox) {
            // A press on another title switches to that menu; on the open menu's own title, or
            // anywhere else outside the box, it closes.
            int t = ui.menu.exists && k.row == 1 ? titleat(ui, k.col - 1) : -1;
            if (t >= 0 && t != m)
                m = t;
            else
                open = false;
        }
    } else if (k.kind == evmouseup && k.code == mouseleft && inbox) {
        // Items are chosen on release, not on press. The release that follows the press on a title
        // falls on the bar, outside the box, and so leaves the new menu open.
        if (choosable(ui, m, item)) choose(item);
    }
    if (!open) {
        closemenu(ui);
        a.menu = menuclosed;
    } else if (m != ui.openmenu) {
        // The new menu gets its own first choice; sel belongs to the old one and is dropped.
        openat(ui, m);
        a.menu = menuswitched;
    } else if (sel != ui.selected) {
        ui.selected = sel;
        a.menu = menumoved;
    }
}

} // namespace

// ---- composing

void composerow(const cellui& ui, int row, std::vector<uicell>& cells) {
    cells.assign(size_t(ui.cols), blankcell);
    if (ui.menu.exists && row == 1) {
        composebar(ui, -1, cells);
        return;
    }
    const windowlayout& l = ui.layout;
    // The reverse of displayrowof: with a bar shown and toprow 5, display row 2 is grid row 5.
    int gridrow = row - originrow(ui) + l.toprow;
    // The row is already filled with blanks in the display's own colours, so returning early
    // leaves it valid, also before there is a screen to read.
    if (row < originrow(ui) || gridrow > l.toprow + l.rows - 1 || !ui.screen.con) return;
    for (int i = 0; i < l.cols && i < ui.cols; ++i) {
        int col = l.leftcol + i;
        // The text window may reach beyond the screen's grid; such cells stay blank and are not
        // read.
        if (gridrow < 1 || gridrow > screenrows || col < 1 || col > screencols) continue;
        uint16_t color = ui.screen.colorat(gridrow, col);
        // The low byte of the colour is the foreground, the high byte the background: 0x0107 is 7
        // on 1.
        cells[size_t(i)] = {glyphof(ui.screen.charat(gridrow, col)), uint8_t(color & 0xFF),
                            uint8_t(color >> 8)};
    }
    // The first slot is drawn last, on top: it is the one a click finds.
    for (int slot = maxbuttons - 1; slot >= 0; --slot)
        composebutton(ui, ui.buttons[size_t(slot)], row - originrow(ui), cells);
}

void composebar(const cellui& ui, int open, std::vector<uicell>& cells) {
    int width = std::min(ui.layout.cols, ui.cols);
    for (int i = 0; i < width; ++i)
        cells[size_t(i)] = {' ', barfore, barback};
    for (int m = 0; m < maxmenus; ++m) {
        auto [x, w] = titlespan(ui, m);
        if (w == 0) continue;
        int at;
        std::string t = menutext(ui.menu.titles[size_t(m)], &at);
        // The open menu's title swaps its colours, and its access letter then loses the red.
        uint8_t fore = m == open ? barback : barfore, back = m == open ? barfore : barback;
        for (int i = 0; i < w && x + i < width; ++i) {
            // A title's span has a blank on each side, so its text begins one cell in.
            int ti = i - 1;
            uint16_t g = ti >= 0 && ti < int(t.size()) ? glyphof(uint8_t(t[size_t(ti)])) : ' ';
            cells[size_t(x + i)] = {g, ti == at && m != open ? baraccess : fore, back};
        }
    }
}

void composebutton(const cellui& ui, const buttonlayout& b, int r, std::vector<uicell>& cells) {
    if (!shownbutton(b) || r < b.topy || r >= b.topy + b.sizey) return;
    const std::string label = buttonlabel(b);
    int w = b.sizex, h = b.sizey, dy = r - b.topy;
    uint8_t fore = uint8_t(b.forecolor & 0xFF), back = uint8_t(b.backcolor & 0xFF);
    auto labelat = [&](int i) -> uint16_t { // the label's i-th character, a blank past its end
        return i >= 0 && i < int(label.size()) ? glyphof(uint8_t(label[size_t(i)])) : ' ';
    };
    bool framed = b.buttontype == buttonpush && h >= 3 && w >= 2;
    bool bracketed = b.buttontype == buttonpush && !framed && w >= 2;
    // Cells left for the label between the frame's or the brackets' two sides.
    int inner = framed || bracketed ? w - 2 : w;
    // A bracketed button 10 wide labelled "OK" has inner 8 and start 3, so the label begins at dx
    // 4. A label that is too long starts at 0 and is cut by the right side.
    int start = std::max(0, (inner - int(label.size())) / 2); // a push button's label is centred
    int labelrow = framed ? (h - 1) / 2 : 0;
    for (int dx = 0; dx < w; ++dx) {
        size_t at = size_t(b.leftx + dx);
        // Cuts the button at the text window's right edge and at the display's, whichever comes
        // first.
        if (b.leftx + dx >= ui.layout.cols || at >= cells.size()) break;
        uint16_t g = ' ';
        if (b.buttontype != buttonpush) { // option buttons and standard radio buttons
            // Marker and label stand on the button's first row only; further rows are blanks in
            // its colours.
            if (dy == 0)
                g = dx == 0 ? (b.buttonstatus == 1 ? glyphof(4) : 'o') : dx == 1 ? ' ' : labelat(dx - 2);
        } else if (framed) {
            bool top = dy == 0, bottom = dy == h - 1, edge = dx == 0 || dx == w - 1;
            if (top || bottom)
                g = dx == 0       ? (top ? boxdownright : boxupright)
                    : dx == w - 1 ? (top ? boxdownleft : boxupleft)
                                  : boxacross;
            else if (edge)
                g = boxupdown;
            else if (dy == labelrow)
                g = labelat(dx - 1 - start);
        } else if (dy == 0) {
            // A push button one cell wide has no room for brackets and shows only its label. One
            // two rows high has them on its first row and blanks below.
            g = bracketed && dx == 0       ? '['
                : bracketed && dx == w - 1 ? ']'
                                           : labelat(dx - (bracketed ? 1 : 0) - start);
        }
        cells[at] = {g, fore, back};
    }
}

cellblock composemenu(const cellui& ui) {
    cellblock box;
    int m = ui.openmenu;
    // The empty block has width 0, so its height is 0 and there is nothing to draw.
    if (m < 0) return box;
    auto [left, w] = boxspan(ui, m);
    const std::vector<menuitem>& items = itemsof(ui, m);
    int rows = int(items.size()) + 2;
    box.top = 2;
    box.left = left;
    box.width = w;
    box.cells.reserve(size_t(rows * w));
    for (int r = 0; r < rows; ++r) {
        bool edge = r == 0 || r == rows - 1;
        const menuitem* it = edge ? nullptr : &items[size_t(r - 1)];
        bool separator = it && it->text.empty();
        int at = -1;
        std::string t = it ? menutext(it->text, &at) : "";
        // With nothing chosen, selected is -1 and the top edge's r - 1 equals it. The frame test
        // below keeps the edge in the bar's colours all the same.
        bool chosen = r - 1 == ui.selected;
        uint8_t fore = chosen             ? barback
                       : it && it->grayed ? bargrayed
                                          : barfore,
                back = chosen ? barfore : barback;
        for (int i = 0; i < w; ++i) {
            uint16_t g = ' ';
            if (edge)
                g = i == 0       ? (r == 0 ? boxdownright : boxupright)
                    : i == w - 1 ? (r == 0 ? boxdownleft : boxupleft)
                                 : boxacross;
            else if (i == 0 || i == w - 1)
                g = separator ? (i == 0 ? boxteeright : boxteeleft) : boxupdown;
            else if (separator)
                g = boxacross;
            else if (i >= 2 && i - 2 < int(t.size()))
                g = glyphof(uint8_t(t[size_t(i - 2)]));
            bool frame = edge || separator || i == 0 || i == w - 1;
            // The frame test must come first: on the edges there is no item, and it is null.
            bool letter = !frame && i - 2 == at && !chosen && !it->grayed;
            box.cells.push_back({g, frame ? barfore : letter ? baraccess : fore, frame ? barback : back});
        }
    }
    return box;
}

cellblock composenotice(const cellui& ui, const std::string& caption, const std::string& text) {
    std::vector<std::vector<uint16_t>> lines;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        // An empty text still gives one empty line, and a newline at the end adds another.
        lines.push_back(messageglyphs(text.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::vector<uint16_t> cap = messageglyphs(" " + caption + " ");
    std::vector<uint16_t> hint = messageglyphs("Press a key");
    size_t widest = std::max(cap.size(), hint.size());
    for (const auto& l : lines)
        widest = std::max(widest, l.size());
    cellblock box;
    box.width = std::min(int(widest) + 4, ui.cols);
    // Beside the text's lines: the top edge, a blank line, the hint and the bottom edge.
    int height = int(lines.size()) + 4;
    // Centred in the part of the text window the display can show. Without a bar, 25 window rows
    // on a 24-row display and a height of 5 give 1 + 19 / 2 = row 10.
    box.top = originrow(ui) + std::max(0, (std::min(ui.layout.rows, ui.rows) - height) / 2);
    box.left = 1 + std::max(0, (std::min(ui.layout.cols, ui.cols) - box.width) / 2);
    box.cells.reserve(size_t(height * std::max(box.width, 0)));
    // Appends one row of the box: its two sides, and inner from the third cell plus indent, with
    // fill around it. The right side is tested first, so text that is too long is cut there and
    // the frame stays whole.
    auto line = [&](uint16_t l, uint16_t fill, uint16_t r, const std::vector<uint16_t>& inner, int indent) {
        for (int i = 0; i < box.width; ++i) {
            int at = i - 2 - indent;
            uint16_t g = i == box.width - 1                  ? r
                         : i == 0                            ? l
                         : at >= 0 && at < int(inner.size()) ? inner[size_t(at)]
                                                             : fill;
            box.cells.push_back({g, noticefore, noticeback});
        }
    };
    line(boxdownright, boxacross, boxdownleft, cap, 0);
    for (const auto& l : lines)
        line(boxupdown, ' ', boxupdown, l, 0);
    line(boxupdown, ' ', boxupdown, {}, 0);
    line(boxupdown, ' ', boxupdown, hint, std::max(0, (box.width - 4 - int(hint.size())) / 2));
    line(boxupright, boxacross, boxupleft, {}, 0);
    return box;
}

// ---- buttons and the menu bar

void placebutton(cellui& ui, int slot, const buttonlayout* b) {
    if (slot < 0 || slot >= maxbuttons) return;
    ui.buttons[size_t(slot)] = b ? *b : buttonlayout{};
    // A press held on this slot is forgotten even if the button only changes, so the coming
    // release cannot click a button other than the one pressed.
    if (ui.pointer.pressed == slot) ui.pointer.pressed = -1;
}

bool shownbutton(const buttonlayout& b) {
    return b.buttontype != buttonfree && b.buttontype != buttonhotzone && b.sizex > 0 && b.sizey > 0;
}

std::pair<int, int> titlespan(const cellui& ui, int m) {
    // Titles follow one another from column 1, each its text plus two blanks; empty ones take no
    // room. "&File" and "&Edit" stand at 1 and 7, each 6 wide.
    int x = 1;
    for (int i = 0; i < maxmenus; ++i) {
        const std::string& t = ui.menu.titles[size_t(i)];
        if (t.empty()) continue;
        int w = int(menutext(t).size()) + 2;
        if (i == m) return {x, w};
        x += w;
    }
    return {0, 0};
}

std::pair<int, int> boxspan(const cellui& ui, int m) {
    // Two edges and a blank inside each, which is also the width of a menu without items.
    int w = 4;
    for (const menuitem& it : itemsof(ui, m))
        w = std::max(w, int(menutext(it.text).size()) + 4);
    w = std::min(w, ui.cols);
    // The +1 turns the title's column from 0 into a display column from 1. A box that would pass
    // the right edge moves left: on 80 columns, a box 20 wide under a title at 70 starts at 61 and
    // ends at 80.
    int left = std::min(titlespan(ui, m).first + 1, ui.cols - w + 1);
    return {std::max(left, 1), w};
}

// ---- input

bool opensmenu(const cellui& ui, int c) { return menuofletter(ui, c) >= 0; }

uianswer uiinput(cellui& ui, const decodedkey& key) {
    uianswer a;
    if (ui.openmenu >= 0) {
        menuinput(ui, key, a);
        return a;
    }
    // A copy, because the Alt flag may have to be cleared before the key is passed on.
    decodedkey k = key;
    if (k.kind == evchar && k.flags == keyalt) {
        int m = menuofletter(ui, k.code);
        if (m >= 0) {
            openat(ui, m);
            a.menu = menuopened;
            return a;
        }
        // Alt with any other key is Escape and the key, as the terminal sent them.
        answer(a, eventof({evchar, 27, 0}, ui.layout, ui.cell, originrow(ui)));
        // The key now goes on as a plain one and becomes the second event, after the Escape.
        k.flags = 0;
    }
    // The command strings a test script gives the headless host have no
    // place here: the menus are worked by hand.
    if (k.kind == evcommand || k.kind == evsyscommand) return a;
    if (k.kind != evmousedown && k.kind != evmouseup && k.kind != evmousemove) {
        answer(a, eventof(k, ui.layout, ui.cell, originrow(ui)));
        return a;
    }
    int r = k.row - originrow(ui), c = k.col - 1;
    if (ui.menu.exists && k.row == 1) {
        int m = titleat(ui, c);
        if (k.kind == evmousedown && k.code == mouseleft && m >= 0) {
            openat(ui, m);
            a.menu = menuopened;
        }
        // The mouse on the bar's row is used up here, whether or not it hits a title; the program
        // does not see it.
        return a;
    }
    if (r < 0 || r >= ui.layout.rows || c < 0 || c >= ui.layout.cols) return a; // outside the text window
    int slot = -1;
    int route = routepointer(ui.pointer, ui.buttons, k.kind, k.code, c, r, slot);
    // The slot serves as an index only for a click; it starts as -1, which stands for no button.
    if (route == routeclick) answer(a, commandof(ui.buttons[size_t(slot)].kbchar));
    if (route == routemouse) answer(a, eventof(k, ui.layout, ui.cell, originrow(ui)));
    return a;
}

void closemenu(cellui& ui) {
    ui.openmenu = -1;
    ui.selected = -1;
}

// Releases and mouse moves do not count, so letting go of a button that was already down leaves
// the notice up.
bool dismissesnotice(const decodedkey& k) {
    return k.kind == evchar || k.kind == evkeydown || k.kind == evmousedown;
}

} // namespace runtime
