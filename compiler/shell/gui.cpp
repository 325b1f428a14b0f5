// The compiler window: the main window with its banner and progress box,
// the file dialog, the result list, and the RUN/EXIT and Restart buttons.
// The compile runs on this one thread; the window gets the processor in
// the compiler's message checks and, after the compile, in a plain event
// loop. This is the compiler's only file that uses FLTK.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "compiler/shell/shell.h"

namespace compiler {

namespace {

constexpr const char* maincaption = "...Tesselwick...  version 1.10";
constexpr const char* dialogcaption = "Tesselwick Compiler Selections";
constexpr const char* banner = "Tesselwick BASIC Compiler  -  version 1.10";
constexpr Fl_Font windowfont = FL_HELVETICA;
constexpr int windowfontsize = 14;
constexpr int exitbutton = 0; // control ids of the two buttons
constexpr int restartbutton = 1;

// The window font: average character width, and height plus leading.
struct fontmetrics {
    int avgwidth = 1;
    int height = 1;
};

fontmetrics measurefont() {
    fl_font(windowfont, windowfontsize);
    constexpr const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    fontmetrics m;
    m.avgwidth = int(fl_width(letters) / 52 + 0.5);
    if (m.avgwidth < 1) m.avgwidth = 1;
    m.height = fl_height() > 0 ? fl_height() : 1;
    return m;
}

// A list line as the list shows it: "@." keeps a leading @ from being read
// as a format code.
std::string listtext(const std::string& line) { return "@." + line; }

// A push button that Enter presses too (besides space) while it has the
// keyboard focus, as in a dialog.
struct pushbutton : Fl_Button {
    using Fl_Button::Fl_Button;
    int handle(int event) override {
        if (event == FL_KEYBOARD && Fl::focus() == this &&
            (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
            do_callback();
            return 1;
        }
        return Fl_Button::handle(event);
    }
};

struct compilerwindow;

struct mainwindow : Fl_Double_Window {
    compilerwindow& shell;
    mainwindow(compilerwindow& s, int w, int h) : Fl_Double_Window(w, h, maincaption), shell(s) {}
    void draw() override;
};

// The shell's state. The list and the two buttons belong to the main
// window from the start and are shown only while a result is listed.
struct compilerwindow {
    fontmetrics font;
    std::string wtwpath; // the running wtw, to find the run time for RUN
    dialogstate dialog;  // file name, specification, folder, wtwmode, debuglevel
    int listxwidth = 0;  // 0 until the font was measured for a compile
    int listywidth = 0;
    int filelinenumber = 0; // line shown in the progress box
    int messagecheckcount = 0;
    int retryflag = 0;
    bool closed = false; // the main window was closed
    int pressed = -1;    // control id of the button pressed, -1 while none

    mainwindow hWnd;
    Fl_Hold_Browser hwndList;
    pushbutton hwndButton;
    pushbutton hwndButton2;

    explicit compilerwindow(const fontmetrics& f)
        : font(f), hWnd(*this, 82 * f.avgwidth + Fl::scrollbar_size(), 24 * f.height),
          hwndList(f.avgwidth, 4 * f.height, 80 * f.avgwidth + Fl::scrollbar_size(), 19 * f.height),
          hwndButton(f.avgwidth, f.height, 6 * f.avgwidth, 2 * f.height + 10, "EXIT"),
          hwndButton2(8 * f.avgwidth, f.height, 16 * f.avgwidth, 2 * f.height + 10, "Restart") {
        hWnd.end();
        hWnd.color(FL_WHITE);
        hWnd.callback(closecallback, this);
        hwndList.textfont(windowfont);
        hwndList.textsize(windowfontsize);
        hwndList.hide();
        hwndButton.callback(buttoncallback, this);
        hwndButton2.callback(buttoncallback, this);
        hwndButton.hide();
        hwndButton2.hide();
    }

    int run();
    [[nodiscard]] bool rundialog();
    void paint();
    void drawprogress();
    void notify();
    void showline(int line);

    static void closecallback(Fl_Widget*, void* user) {
        // Escape is no way to close a main window.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        auto& w = *static_cast<compilerwindow*>(user);
        w.closed = true;
        w.hWnd.hide();
    }
    static void buttoncallback(Fl_Widget* b, void* user) {
        auto& w = *static_cast<compilerwindow*>(user);
        w.pressed = b == &w.hwndButton ? exitbutton : restartbutton;
    }

    // Hooks of the compiler core.
    static void resultline(void* user, const std::string& line) {
        static_cast<compilerwindow*>(user)->hwndList.add(listtext(line).c_str());
    }
    static void progress(void* user, int line) { static_cast<compilerwindow*>(user)->showline(line); }
    static void beep(void*) { fl_beep(); }
    // Looks at the window on every ninth call only, so the compile pays
    // almost nothing for staying responsive.
    static int messagecheck(void* user) {
        auto& w = *static_cast<compilerwindow*>(user);
        if (w.messagecheckcount++ >= 8) {
            w.messagecheckcount = 0;
            Fl::check();
        }
        return w.closed ? 1 : 0;
    }
};

void mainwindow::draw() {
    Fl_Double_Window::draw();
    shell.paint();
}

void compilerwindow::paint() {
    fl_font(windowfont, windowfontsize);
    fl_color(FL_BLACK);
    fl_draw(banner, 0, 0, hWnd.w(), font.height, FL_ALIGN_CENTER);
    drawprogress();
    notify();
}

// Two nested frames with the background inside; nothing before the font
// was measured.
void compilerwindow::drawprogress() {
    int lx = listxwidth, ly = listywidth;
    if (lx == 0) return;
    fl_color(FL_BLACK);
    fl_rect(30 * lx - 1, ly + 5, 15 * lx + 2, ly + 10);
    fl_rect(30 * lx, ly + 6, 15 * lx, ly + 8);
    fl_color(FL_WHITE);
    fl_rectf(30 * lx + 1, ly + 7, 15 * lx - 2, ly + 6);
}

void compilerwindow::notify() {
    if (listxwidth == 0 || !showsline(filelinenumber)) return;
    char text[32];
    snprintf(text, sizeof text, "Line # %i", filelinenumber);
    fl_font(windowfont, windowfontsize);
    fl_color(FL_BLACK);
    fl_draw(text, 32 * listxwidth, listywidth + 10 + fl_height() - fl_descent());
}

void compilerwindow::showline(int line) {
    filelinenumber = line;
    if (listxwidth != 0 && showsline(line))
        hWnd.damage(FL_DAMAGE_ALL, 30 * listxwidth - 1, listywidth + 5, 15 * listxwidth + 2, listywidth + 10);
}

// The dialog FILEDIALOG. Sizes are in dialog units, turned into pixels by
// the window font; the controls are members in the order of their groups,
// so each is destroyed before the group that holds it.
struct filedialog {
    compilerwindow& shell;
    dialogstate& d;
    fontmetrics m;
    int result = -1; // 1: a file was chosen, 0: Cancel

    int x(int units) const { return dialogx(units, m.avgwidth); }
    int y(int units) const { return dialogy(units, m.height); }

    Fl_Double_Window win;
    Fl_Box filenamelabel;           // 106
    Fl_Input filename;              // 107
    Fl_Box filesinlabel;            // 108
    Fl_Box filesin;                 // 109
    Fl_Hold_Browser files;          // 110
    Fl_Group compiletype;           // 104
    Fl_Round_Button makeexe;        // 101
    Fl_Round_Button makeandexecute; // 102
    Fl_Box windowsprogram;          // 112
    Fl_Round_Button debugoutput;    // 113
    Fl_Return_Button ok;            // 105
    Fl_Button cancel;               // 111

    explicit filedialog(compilerwindow& s)
        : shell(s), d(s.dialog), m(s.font), win(x(245), y(116), dialogcaption),
          filenamelabel(x(6), y(8), x(36), y(8), "File Name:"), filename(x(47), y(5), x(76), y(15)),
          filesinlabel(x(6), y(29), x(26), y(9), "Files in:"), filesin(x(33), y(30), x(91), y(12)),
          files(x(7), y(48), x(123), y(64)), compiletype(x(144), y(7), x(100), y(59), "Compile Type"),
          makeexe(x(154), y(17), x(85), y(10), "Make Exe File"),
          makeandexecute(x(154), y(30), x(81), y(10), "Make and Execute"),
          windowsprogram(x(162), y(40), x(67), y(12), "Windows Program"),
          debugoutput(x(154), y(76), x(78), y(12), "Debug Output"), ok(x(145), y(99), x(38), y(12), "OK"),
          cancel(x(196), y(99), x(40), y(12), "Cancel") {
        compiletype.end();
        win.add(debugoutput);
        win.add(ok);
        win.add(cancel);
        win.end();
        win.set_modal();
        win.callback(cancelcallback, this);
        win.position(s.hWnd.x() + x(9), s.hWnd.y() + y(49));

        for (Fl_Box* b : {&filenamelabel, &filesinlabel, &filesin, &windowsprogram})
            b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        filename.maximum_size(int(filenamemax));
        filename.when(FL_WHEN_CHANGED);
        filename.callback(fieldcallback, this);
        files.when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
        files.callback(listcallback, this);
        compiletype.box(FL_ENGRAVED_FRAME);
        compiletype.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        makeexe.type(FL_RADIO_BUTTON);
        makeandexecute.type(FL_RADIO_BUTTON);
        makeexe.callback(modecallback, this);
        makeandexecute.callback(modecallback, this);
        debugoutput.type(FL_TOGGLE_BUTTON);
        debugoutput.callback(debugcallback, this);
        ok.callback(okcallback, this);
        cancel.callback(cancelcallback, this);

        opendialog(d);
        makeandexecute.setonly();
        debugoutput.value(d.debuglevel == 2);
        showlist();
        showfield();
        filename.position(filename.size(), 0); // all selected: typing replaces it
    }

    void showlist() {
        files.clear();
        for (const auto& e : d.entries)
            files.add(listtext(e.text).c_str());
        filesin.copy_label(d.folder.c_str());
    }
    void showfield() {
        filename.value(d.szFileName.c_str());
        filename.position(filename.size());
        enableok();
    }
    void enableok() {
        if (d.szFileName.empty())
            ok.deactivate();
        else
            ok.activate();
    }
    // After OK or a double click: stay (refreshing the list), beep, or end
    // the dialog in the chosen file's folder.
    void act(dialogresult r) {
        if (r == dialogdone && chdir(d.folder.c_str()) != 0) r = dialogbeep;
        if (r == dialogdone) {
            result = 1;
            return;
        }
        if (r == dialogbeep) fl_beep();
        showlist();
        showfield();
    }

    static filedialog& of(void* user) { return *static_cast<filedialog*>(user); }
    static void fieldcallback(Fl_Widget*, void* user) {
        auto& f = of(user);
        f.d.szFileName = f.filename.value();
        f.enableok();
    }
    static void listcallback(Fl_Widget*, void* user) {
        auto& f = of(user);
        int index = f.files.value() - 1;
        if (index < 0) return;
        if (Fl::event_clicks() > 0 && (Fl::event() == FL_PUSH || Fl::event() == FL_RELEASE)) {
            // The next click starts afresh, even on the same place in the new list.
            Fl::event_clicks(0);
            Fl::event_is_click(0);
            f.act(dialogdoubleclick(f.d, index));
        } else {
            dialogselect(f.d, index);
            f.showfield();
        }
    }
    static void modecallback(Fl_Widget* w, void* user) {
        auto& f = of(user);
        f.d.wtwmode = w == &f.makeexe ? 1 : 2;
    }
    static void debugcallback(Fl_Widget*, void* user) {
        auto& f = of(user);
        f.d.debuglevel = f.debugoutput.value() ? 2 : 0;
    }
    static void okcallback(Fl_Widget*, void* user) {
        auto& f = of(user);
        f.d.szFileName = f.filename.value();
        f.act(dialogok(f.d));
    }
    static void cancelcallback(Fl_Widget*, void* user) { of(user).result = 0; }
};

bool compilerwindow::rundialog() {
    filedialog dlg(*this);
    dlg.win.show();
    dlg.filename.take_focus();
    while (dlg.result < 0)
        Fl::wait();
    dlg.win.hide();
    return dlg.result == 1;
}

// One pass per compile; Restart goes round again with the last name.
int compilerwindow::run() {
    hWnd.show();
    for (;;) {
        retryflag = 0;
        dialog.debuglevel = 0;
        bool chosen = rundialog();
        dialog.szFileSpec = dialog.szFileName;
        if (!chosen) return 0;

        listxwidth = font.avgwidth;
        listywidth = font.height;
        filelinenumber = 0;
        hWnd.redraw();
        hwndList.clear();
        hwndList.show();
        hwndList.add(listtext("Compile begins...").c_str());
        Fl::check();

        compilestate cs;
        cs.hooks.user = this;
        cs.hooks.resultline = resultline;
        cs.hooks.progress = progress;
        cs.hooks.messagecheck = messagecheck;
        cs.hooks.beep = beep;
        cs.sourcefile = dialog.sourcefile;
        cs.debuglevel = dialog.debuglevel;
        messagecheckcount = 0;
        int fatal = main(cs);

        // The summary goes in after "Compile begins...", above the messages.
        std::vector<std::string> summary = summarylines(cs);
        for (size_t i = 0; i < summary.size(); ++i)
            hwndList.insert(int(i) + 2, listtext(summary[i]).c_str());
        printlisting(cs);
        fflush(stdout);
        if (closed) return 1; // stopped by closing the window: nothing made, nothing started

        bool runnable =
            dialog.wtwmode == 2 && cs.output.executablemade && cs.diag.killflag == 0 && fatal == 0;
        hwndButton.label(runnable ? "RUN" : "EXIT");
        hwndButton.show();
        hwndButton2.show();
        hwndButton.take_focus();
        pressed = -1;
        while (pressed < 0 && !closed)
            Fl::wait();

        hwndButton.hide();
        hwndButton2.hide();
        hwndList.hide();
        hwndList.clear();
        filelinenumber = 0;
        hWnd.redraw();
        if (pressed == restartbutton) {
            retryflag = 1;
            continue;
        }
        if (closed || !runnable) return fatal;
        hWnd.hide();
        Fl::check();
        return startexecutable(cs.ofile.c_str(), wtwpath.c_str());
    }
}

} // namespace

int gui(int argc, char** argv) {
    if (argc > 3) {
        fprintf(stderr, "wtw: --gui takes one source file at most\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    fl_open_display(display);
    compilerwindow w(measurefont());
    w.wtwpath = selfpath(argv[0]);
    if (argc == 3) w.dialog.szFileSpec = argv[2];
    return w.run();
}

} // namespace compiler
