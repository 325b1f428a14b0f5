// The string store: descriptors and the heap of 8-byte blocks.
#include "runtime/core/core.h"

namespace runtime {

void putstring(runstate&, uint16_t, std::string_view) {}
void putastring(runstate&, uint32_t, std::string_view) {}
void stringtosv(runstate&, int, uint8_t, uint16_t, uint16_t, std::string_view) {}
int comparestring(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? 1 : 2;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return uint8_t(a[i]) < uint8_t(b[i]) ? 1 : 2;
    return 0;
}
void erasestring(runstate&, uint32_t, uint32_t) {}
void moresvdata(runstate& rt, uint32_t) { displayrterror(rt, errstringheap); }
void readdescriptor(runstate&, const uint8_t*, bool, std::string& out, size_t) { out.clear(); }
void getliteraltext(runstate&, uint16_t, std::string& out) { out.clear(); }

} // namespace runtime
