// The program loader (first load and CHAIN) and the release of a run.
#include "runtime/core/core.h"

namespace runtime {

int readrtimage(runstate&, const uint8_t*, size_t, int) { return errbadimage; }
int readrt(runstate&, const char*, int) { return errbadimage; }
void cleanup(runstate&) {}

} // namespace runtime
