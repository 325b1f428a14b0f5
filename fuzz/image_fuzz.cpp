// Fuzz target: any bytes as the program image of a compiled executable,
// behind a stub of the right size, loaded and run headless. The bytes
// after the end of the image (as its own counts give it) are the keys the
// program reads. A run ends after a fixed number of statements, since a
// program may loop forever by design.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/image.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::absolutepaths(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inworkfolder here;
    const std::string& dir = fuzz::workfolder();
    const std::string exe = dir + "/prog.EXE";
    std::vector<uint8_t> file(common::stubsize, 0);
    file.insert(file.end(), data, data + size);
    if (!fuzz::writefile(exe, file.data(), file.size())) std::abort();

    // An image that does not read has no end, and no keys either.
    size_t keysat = size;
    common::programimage img;
    if (common::readimage(data, size, img) == 0) keysat = std::min(size, common::imagesize(img));
    fuzz::runexecutable(exe, data + keysat, size - keysat);
    return 0;
}
