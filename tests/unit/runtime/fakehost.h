// A host that records what the run time asks of it, for unit tests.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "runtime/console/host.h"
#include "runtime/shell/shell.h"

namespace runtime {

struct fakehost : host {
    std::string transcript;           // wrote() characters, "\n" per linefeed()
    std::vector<std::string> boxes;   // "caption: text" of every message box
    std::vector<std::string> draws;   // "row,col,color:text" of every drawcells
    std::vector<std::string> scrolls; // "top,left,bottom,right" of every scrollup
    int beeps = 0;
    int flushes = 0;
    int ends = 0;
    int caretrow = 0, caretcol = 0;
    bool caretshown = false;
    std::string caption;
    windowlayout layout;
    screenview screen; // the view openwindow was given
    int opens = 0;
    std::deque<event> events; // handed out by nextevent, one a call
    int polls = 0;
    int lastwait = -1;                              // waitms of the last poll
    std::array<buttonlayout, maxbuttons> buttons{}; // as last set; buttontype 0: none shown
    menulayout menu;
    int menusets = 0;

    std::vector<std::string> windows; // "COLSxROWS cells of WxH" of every openwindow
    cellsize openwindow(const windowlayout& l, const screenview& s) override {
        windows.push_back(std::to_string(l.cols) + "x" + std::to_string(l.rows) + " cells of " +
                          std::to_string(l.charxsize) + "x" + std::to_string(l.charysize));
        layout = l;
        caption = l.caption;
        screen = s;
        ++opens;
        return {l.charxsize ? l.charxsize : 8, l.charysize ? l.charysize : 16};
    }
    bool nextevent(event& ev, int waitms) override {
        ++polls;
        lastwait = waitms;
        if (events.empty()) return false;
        ev = events.front();
        events.pop_front();
        return true;
    }
    void drawcells(int row, int col, const uint8_t* text, uint16_t color, int n) override {
        draws.push_back(std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(color) + ":" +
                        std::string(reinterpret_cast<const char*>(text), size_t(n)));
    }
    void scrollup(int top, int left, int bottom, int right) override {
        scrolls.push_back(std::to_string(top) + "," + std::to_string(left) + "," + std::to_string(bottom) +
                          "," + std::to_string(right));
    }
    void caret(int row, int col, bool shown) override {
        caretrow = row;
        caretcol = col;
        caretshown = shown;
    }
    void beep() override { ++beeps; }
    void messagebox(const char* c, const char* text) override {
        boxes.push_back(std::string(c) + ": " + text);
    }
    int buttonsets = 0;
    void setbutton(int slot, const buttonlayout* b) override {
        buttons[size_t(slot)] = b ? *b : buttonlayout{};
        ++buttonsets;
    }
    void setmenu(const menulayout& m) override {
        menu = m;
        ++menusets;
    }
    void wrote(uint8_t c) override { transcript.push_back(char(c)); }
    void linefeed() override { transcript.push_back('\n'); }
    void flush() override { ++flushes; }
    void endofrun() override { ++ends; }
};

} // namespace runtime
