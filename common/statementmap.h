// The statement map: a small text file the compiler writes beside an
// executable (PROG.EXE gets PROG.map) that tells the run time which source
// line each statement's bytecode came from, so a run-time error can name
// the line. The run time reads it only when it reports an error. Format:
//
//   wtw statement map 1
//   code N                 the bytecode length of the executable it belongs to
//   file K NAME            source file K (from 0), as the compiler opened it
//   at OFFSET K LINE TEXT  from OFFSET on, the statements of line LINE of file K
//
// `at` lines come in rising order of OFFSET; TEXT is the line as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct mapentry {
    uint32_t offset = 0; // the first byte of the line's first statement
    int file = 0;        // index into statementmap::files
    int line = 0;        // physical line in that file, from 1
    std::string text;    // the source line as written
};

struct statementmap {
    uint32_t codesize = 0;
    std::vector<std::string> files;
    std::vector<mapentry> entries;
};

// The map's path for an executable: its path with the extension of the last
// component replaced by ".map".
std::string mappath(const std::string& executable);
// Adds that statements from `offset` on come from line `line` of `file`.
// A line that left no bytecode of its own is replaced by the next.
void addmapentry(statementmap& m, uint32_t offset, const std::string& file, int line,
                 const std::string& text);
// The text of a map, and back; readmap is false for text that is not a map.
std::string writemap(const statementmap& m);
bool readmap(std::string_view text, statementmap& m);
// The entry of the statement that starts at `offset`; nullptr when none.
const mapentry* findmapentry(const statementmap& m, uint32_t offset);

} // namespace common
