// The hosts this build has, by their WTW_DISPLAY names. A new host adds its
// name here and to hostnames.
#include "runtime/shell/host.h"

namespace runtime {

const char* const hostnames = "headless";

std::unique_ptr<host> makehost(std::string_view name) {
    if (name.empty() || name == "headless") return makeheadlesshost();
    return nullptr;
}

} // namespace runtime
