// A host that records what the run time asks of it, for unit tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/shell/host.h"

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
    std::deque<event> events; // handed out by nextevent, one a call
    int polls = 0;

    std::vector<std::string> windows; // "COLSxROWS cells of WxH" of every openwindow
    void openwindow(const char* c, int cols, int rows, int cellw, int cellh) override {
        caption = c;
        windows.push_back(std::to_string(cols) + "x" + std::to_string(rows) + " cells of " +
                          std::to_string(cellw) + "x" + std::to_string(cellh));
    }
    bool nextevent(event& ev, bool) override {
        ++polls;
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
    void setbutton(int, const buttonlayout*) override {}
    void setmenu(const menulayout&) override {}
    void wrote(uint8_t c) override { transcript.push_back(char(c)); }
    void linefeed() override { transcript.push_back('\n'); }
    void flush() override { ++flushes; }
    void endofrun(const consolestate&) override { ++ends; }
};

} // namespace runtime
