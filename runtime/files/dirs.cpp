// The file system statements MKDIR, RMDIR and KILL, and DIR$, which returns
// one matching directory entry per call: a call with a pattern starts a new
// search, a call without one goes on with it.
//
// Entries are matched without regard to case, as programs written for a
// case-blind file system expect, and returned in name order. Their
// attribute bytes are those of that system, found from what Linux knows:
// 16 a directory ("." and ".." too), 1 a file without write permission,
// 2 a file whose name starts with a dot (3 when both), 32 every other
// file. Entries that are neither files nor directories are not listed.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "common/opcodes.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

using namespace common;

namespace {

uint8_t lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; }

// ? one character, * any run of characters (also none), without regard
// to case; iterative, with the last star as the only back-track point.
bool wildmatch(std::string_view p, std::string_view s) {
    size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
    while (j < s.size()) {
        if (i < p.size() && (p[i] == '?' || lower(uint8_t(p[i])) == lower(uint8_t(s[j])))) {
            ++i;
            ++j;
        } else if (i < p.size() && p[i] == '*') {
            star = i++;
            mark = j;
        } else if (star != std::string_view::npos) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*')
        ++i;
    return i == p.size();
}

// The attribute byte searched for, from DIR$'s second argument: 0 to 6
// name none, read-only, hidden, system, volume label, directory, archive.
// A value above 6 is 0; any other value keeps the previous one.
void setattr(filesstate& f, float a) {
    static constexpr uint16_t bytes[] = {0, 1, 2, 4, 8, 16, 32};
    if (a > 6) {
        f.attr = 0;
    } else if (a >= 0 && a == std::floor(a)) {
        f.attr = bytes[int(a)];
    }
}

// Does an entry with attribute byte `a` answer a search for `attr`? A
// search for 0 finds the plain files (archive or system alone).
bool attrmatches(uint16_t attr, uint8_t a) { return a == attr || (attr == 0 && (a == 32 || a == 4)); }

// Starts a search: every entry of the pattern's folder whose name matches.
void findfirst(filesstate& f, std::string_view pattern) {
    f.dirfound.clear();
    f.dirnext = 0;
    std::string path;
    if (!hostpath(f, pattern, path)) return;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string namepattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (namepattern.empty()) return;
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        direntrylayout entry;
        entry.name = e->d_name;
        if (!dirmatch(namepattern, entry.name)) continue;
        if (dirattribute(folder + "/" + entry.name, entry.name, entry.attribute)) f.dirfound.push_back(entry);
    }
    closedir(d);
    std::sort(f.dirfound.begin(), f.dirfound.end(), [](const direntrylayout& a, const direntrylayout& b) {
        auto la = [](unsigned char x, unsigned char y) { return lower(x) < lower(y); };
        if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), la))
            return true;
        if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), la))
            return false;
        return a.name < b.name;
    });
}

} // namespace

bool dirmatch(std::string_view pattern, std::string_view name) {
    if (wildmatch(pattern, name)) return true;
    // NAME.* also finds NAME, and *.* every name, with or without a dot.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return wildmatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool dirattribute(const std::string& path, std::string_view name, uint8_t& attribute) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        attribute = 16;
        return true;
    }
    if (!S_ISREG(st.st_mode)) return false;
    attribute = 0;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attribute |= 1;
    if (!name.empty() && name[0] == '.') attribute |= 2;
    if (attribute == 0) attribute = 32;
    return true;
}

// MKDIR, RMDIR, KILL: E name. A failure is error 1015, 1014 or 1016.
void rtfilestuff(filesrun& rt, int rtcmd) {
    std::string name;
    stringexpression(rt, rtcmd, name);
    std::string path;
    bool ok = hostpath(rt.files, name, path);
    int err = rtcmd == opmkdir ? errmkdir : rtcmd == oprmdir ? errrmdir : errkill;
    if (ok) {
        if (rtcmd == opmkdir)
            ok = mkdir(path.c_str(), 0777) == 0;
        else if (rtcmd == oprmdir)
            ok = rmdir(path.c_str()) == 0;
        else
            ok = unlink(path.c_str()) == 0;
    }
    if (!ok) displayrterror(rt, err);
}

// DIR$ (110), DIR$(pattern) (111), DIR$(pattern, attribute) (112): the whole
// name of the next matching entry, "" when there is none.
void rtfdir(filesrun& rt, int code, datum& out) {
    filesstate& f = rt.files;
    out.number = 0;
    out.text.clear();
    if (code != fndir0) {
        datum pattern, attribute;
        getdata(rt, nextref(rt), pattern);
        if (code == fndir2) getdata(rt, nextref(rt), attribute);
        setattr(f, code == fndir2 ? attribute.number : 0);
        findfirst(f, pattern.text);
    }
    while (f.dirnext < f.dirfound.size()) {
        const direntrylayout& e = f.dirfound[f.dirnext++];
        if (attrmatches(f.attr, e.attribute)) {
            out.text = e.name;
            return;
        }
    }
}

} // namespace runtime
