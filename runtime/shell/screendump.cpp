// The screen dump every host writes at the end of a run when WTW_SCREENDUMP
// names a file: what the grid holds, as text.
#include <cstdio>

#include "runtime/shell/cp437.h"
#include "runtime/shell/host.h"

namespace runtime {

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
    std::fclose(f);
}

} // namespace runtime
