// What the compiler window's file dialog does, apart from drawing it: the
// list of files and folders, the steps of OK, selections and double clicks
// in the list, the sizes of the layout, and when the progress box shows a
// line number. Nothing here needs a display.
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler/shell/shell.h"

namespace compiler {

namespace {

bool haswildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// A name typed in the dialog, taken from the listed folder unless it is absolute.
std::string infolder(const dialogstate& d, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return d.folder + (d.folder == "/" ? "" : "/") + name;
}

bool isfolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool listorder(const listentry& a, const listentry& b) {
    int c = strcasecmp(a.text.c_str(), b.text.c_str());
    return c != 0 ? c < 0 : a.text < b.text;
}

} // namespace

bool readablefile(const std::string& path) {
    struct stat st;
    // Only a regular file: opening a FIFO would wait for a writer.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

std::string findsourcefile(const std::string& name) {
    for (const char* ext : {"", defext, ".bas"})
        if (readablefile(name + ext)) return name + ext;
    return "";
}

std::string dialogtext(const std::string& field) {
    std::string s = field.substr(0, filenamemax);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

bool dirlist(dialogstate& d, const std::string& spec) {
    size_t slash = spec.rfind('/');
    std::string dirpart = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
    if (haswildcard(dirpart)) return false;

    char resolved[PATH_MAX];
    if (!realpath(infolder(d, dirpart.empty() ? "." : dirpart).c_str(), resolved)) return false;
    DIR* dir = opendir(resolved);
    if (!dir) return false;

    std::string folder = resolved;
    std::vector<listentry> entries;
    const char* match = pattern.empty() ? "*" : pattern.c_str();
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || (name == ".." && folder == "/")) continue;
        if (name[0] == '.' && name != "..") continue; // hidden files stay hidden
        std::string path = folder + (folder == "/" ? "" : "/") + name;
        if (isfolder(path))
            entries.push_back({"[" + name + "]", name, true});
        else if (fnmatch(match, name.c_str(), FNM_CASEFOLD) == 0)
            entries.push_back({name, name, false});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), listorder);

    d.folder = folder;
    d.entries = std::move(entries);
    d.szFileSpec = pattern;
    return true;
}

void opendialog(dialogstate& d) {
    if (d.folder.empty()) {
        char cwd[PATH_MAX];
        d.folder = getcwd(cwd, sizeof cwd) ? cwd : "/";
    }
    std::string spec = dialogtext(d.szFileSpec);
    if (!dirlist(d, spec)) {
        // A specification that lists nothing (its folder is gone, say)
        // still leaves the folder's contents in the list and itself in the field.
        if (!dirlist(d, "")) d.entries.clear();
        d.szFileSpec = spec;
    }
    d.szFileName = d.szFileSpec;
    d.wtwmode = 2;
}

dialogresult dialogok(dialogstate& d) {
    std::string name = dialogtext(d.szFileName);
    if (name.empty()) return dialogbeep;
    if (name.back() == '/') name += d.szFileSpec;

    // A wildcard lists that folder and pattern; a folder's name lists it
    // with the current pattern. Either way the dialog stays with the
    // pattern in the field.
    if (haswildcard(name)) {
        if (!dirlist(d, name)) return dialogbeep;
        d.szFileName = d.szFileSpec;
        return dialogstay;
    }
    if (dirlist(d, name + "/" + d.szFileSpec)) {
        d.szFileName = d.szFileSpec;
        return dialogstay;
    }

    // A file: as typed, else with .BAS, else with .bas.
    for (const char* ext : {"", defext, ".bas"}) {
        if (readablefile(infolder(d, name + ext))) {
            d.szFileName = name;
            d.sourcefile = name + ext;
            return dialogdone;
        }
    }
    return dialogbeep;
}

void dialogselect(dialogstate& d, int index) {
    if (index < 0 || size_t(index) >= d.entries.size()) return;
    const listentry& e = d.entries[size_t(index)];
    d.szFileName = e.isfolder ? e.name + "/" + d.szFileSpec : e.name;
}

dialogresult dialogdoubleclick(dialogstate& d, int index) {
    if (index < 0 || size_t(index) >= d.entries.size()) return dialogstay;
    listentry e = d.entries[size_t(index)];
    if (!e.isfolder) {
        d.szFileName = e.name;
        return dialogok(d);
    }
    if (!dirlist(d, e.name + "/" + d.szFileSpec)) return dialogbeep;
    d.szFileName = d.szFileSpec;
    return dialogstay;
}

bool showsline(int filelinenumber) {
    if (filelinenumber <= 0) return false;
    int step = filelinenumber < 50 ? 1 : filelinenumber < 150 ? 2 : 4;
    return filelinenumber % step == 0;
}

int dialogx(int units, int avgwidth) { return (units * avgwidth + 2) / 4; }
int dialogy(int units, int height) { return (units * height + 4) / 8; }

} // namespace compiler
