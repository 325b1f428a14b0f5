// The file control blocks: emptying the table, and closing a channel.
#include "runtime/files/files.h"

namespace runtime {

void closefcb(fcblayout& b) {
    b.filenumber.reset(); // the closer writes the end mark of OUTPUT and APPEND
    b.fdevicenum.reset();
    b.fbuffer = {};
    b.myfields = {};
    b.usernumber = 0;
}

void initfcbs(filesstate& f) {
    for (fcblayout& b : f.fcbs) {
        closefcb(b);
        b.opentype = modenone;
    }
    f.maxfcb = maxfcbs;
}

void resetfiles(filesstate& f) { f.currentfile = 0; }

void releasefiles(filesstate& f) {
    for (fcblayout& b : f.fcbs)
        if (b.usernumber != 0) closefcb(b);
}

} // namespace runtime
