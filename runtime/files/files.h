// File channels, records, serial ports and the directory statements.
#pragma once

namespace runtime {

struct filesstate {
    int currentfile = 0; // the #n prefix of the channel statements
};

} // namespace runtime
