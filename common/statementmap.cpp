// The statement map's text form (see statementmap.h).
#include "common/statementmap.h"

#include <cstdio>
#include <cstdlib>

namespace common {

namespace {

// Builds, writes, parses and searches the list that ties bytecode offsets to source lines.
// addmapentry grows a map in memory, writemap turns it into text, readmap rebuilds it, and
// findmapentry looks an offset up. Entries must stand in rising order of offset: addmapentry
// compares with the last entry only, and the search stops at the first larger offset.
constexpr std::string_view mapheader = "wtw statement map 1";

// The next line of text from p on, without its newline; p moves past it.
std::string_view nextline(std::string_view text, size_t& p) {
    size_t end = text.find('\n', p);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(p, end - p);
    p = end < text.size() ? end + 1 : end;
    return line;
}

// A decimal number at the start of s, then a blank; s moves past both.
bool takenumber(std::string_view& s, unsigned long& value) {
    size_t k = 0;
    value = 0;
    // At most ten digits are taken; an eleventh is then not a blank, so the number is refused.
    while (k < s.size() && s[k] >= '0' && s[k] <= '9' && k < 10)
        value = value * 10 + unsigned(s[k++] - '0');
    if (k == 0) return false;
    if (k < s.size() && s[k] != ' ') return false;
    s.remove_prefix(k < s.size() ? k + 1 : k);
    return true;
}

bool startswith(std::string_view s, std::string_view word) { return s.substr(0, word.size()) == word; }

} // namespace

std::string mappath(const std::string& executable) {
    size_t slash = executable.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = executable.rfind('.');
    // A dot counts only after the first character of the last component: out.d/prog gives
    // out.d/prog.map, and dir/.prog gives dir/.prog.map.
    std::string stem = dot == std::string::npos || dot <= base ? executable : executable.substr(0, dot);
    return stem + ".map";
}

void addmapentry(statementmap& m, uint32_t offset, const std::string& file, int line,
                 const std::string& text) {
    int k = 0;
    while (k < int(m.files.size()) && m.files[size_t(k)] != file)
        ++k;
    if (k == int(m.files.size())) m.files.push_back(file);
    if (!m.entries.empty()) {
        mapentry& last = m.entries.back();
        // Further statements of the same line add nothing, so the entry keeps the offset of the
        // first.
        if (last.file == k && last.line == line) return;
        if (last.offset == offset) {
            last = {offset, k, line, text};
            return;
        }
    }
    m.entries.push_back({offset, k, line, text});
}

std::string writemap(const statementmap& m) {
    std::string out(mapheader);
    out += "\ncode " + std::to_string(m.codesize) + "\n";
    for (size_t k = 0; k < m.files.size(); ++k)
        out += "file " + std::to_string(k) + " " + m.files[k] + "\n";
    for (const mapentry& e : m.entries) {
        std::string text = e.text;
        // A line break inside the text would start a line of its own, which readmap could refuse.
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        out += "at " + std::to_string(e.offset) + " " + std::to_string(e.file) + " " +
               std::to_string(e.line) + " " + text + "\n";
    }
    return out;
}

bool readmap(std::string_view text, statementmap& m) {
    m = statementmap{};
    size_t p = 0;
    if (nextline(text, p) != mapheader) return false;
    while (p < text.size()) {
        std::string_view line = nextline(text, p);
        unsigned long a = 0, b = 0, c = 0;
        if (startswith(line, "code ")) {
            line.remove_prefix(5);
            if (!takenumber(line, a)) return false;
            m.codesize = uint32_t(a);
        } else if (startswith(line, "file ")) {
            line.remove_prefix(5);
            // File numbers must count up from 0, because an entry uses the number as its index
            // into files.
            if (!takenumber(line, a) || a != m.files.size()) return false;
            m.files.emplace_back(line);
        } else if (startswith(line, "at ")) {
            line.remove_prefix(3);
            if (!takenumber(line, a) || !takenumber(line, b) || !takenumber(line, c)) return false;
            if (b >= m.files.size()) return false;
            if (!m.entries.empty() && a < m.entries.back().offset) return false;
            // takenumber removed just one blank after the line number, so the source line's own
            // indentation survives.
            m.entries.push_back({uint32_t(a), int(b), int(c), std::string(line)});
        } else if (!line.empty()) {
            return false;
        }
    }
    return true;
}

// Gives the last entry at or before the offset: with entries at 0, 40 and 90, offset 57 yields the
// one at 40. The pointer leads into m.entries and holds only until that vector changes.
const mapentry* findmapentry(const statementmap& m, uint32_t offset) {
    const mapentry* found = nullptr;
    for (const mapentry& e : m.entries) {
        if (e.offset > offset) break;
        found = &e;
    }
    return found;
}

} // namespace common
