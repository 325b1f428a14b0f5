// Fuzz target: any bytes as the program image of a compiled executable,
// behind a stub of the right size, loaded and run headless. The bytes
// after the end of the image (as its own counts give it) are the keys the
// program reads. A run ends after a fixed number of statements, since a
// program may loop forever by design.
//
// Most mutations of a whole image break its counts, and the loader turns
// the image away; so the mutator here also changes one section of an
// image that reads (bytecode, constants, literals, counts or keys) and
// writes the image again with counts that fit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/image.h"
#include "fuzz/harness.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxsize);

namespace {

// Mutates the bytes of v in place, keeping at most `most` of them.
template <typename T> void mutatevector(std::vector<T>& v, size_t most) {
    size_t bytes = v.size() * sizeof(T);
    size_t room = std::max<size_t>(bytes * 2 + 16, 64);
    room = std::min(room, most * sizeof(T));
    std::vector<uint8_t> buf(room);
    if (bytes > 0) std::memcpy(buf.data(), v.data(), std::min(bytes, room));
    size_t n = LLVMFuzzerMutate(buf.data(), std::min(bytes, room), room);
    v.resize(n / sizeof(T));
    if (!v.empty()) std::memcpy(v.data(), buf.data(), v.size() * sizeof(T));
}

uint16_t mutatecount(uint16_t v, unsigned seed) {
    switch (seed % 4) {
    case 0: return uint16_t(v + 1);
    case 1: return v > 0 ? uint16_t(v - 1) : 0;
    case 2: return uint16_t(seed >> 8);
    default: return uint16_t(v ^ (1u << ((seed >> 4) % 16)));
    }
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxsize, unsigned seed) {
    common::programimage img;
    if (seed % 5 == 0 || common::readimage(data, size, img) != 0)
        return LLVMFuzzerMutate(data, size, maxsize);
    size_t end = std::min(size, common::imagesize(img));
    std::vector<uint8_t> keys(data + end, data + size);
    constexpr size_t most = 65535;
    switch ((seed / 5) % 9) {
    case 0:
    case 1:
    case 2: mutatevector(img.bytecode, most); break;
    case 3: mutatevector(img.sliteralbuf, most); break;
    case 4: mutatevector(img.sliteralpbuf, most); break;
    case 5: mutatevector(img.intconsts, most); break;
    case 6: mutatevector(img.floatconsts, most); break;
    case 7: mutatevector(keys, 4096); break;
    default: {
        uint16_t* counts[] = {&img.intvarcount,  &img.floatvarcount,    &img.stringvarcount,
                              &img.endcomint,    &img.endcomfloat,      &img.endcomarray,
                              &img.endcomstring, &img.firstdatapointer, &img.leftcol,
                              &img.rightcol,     &img.toprow,           &img.bottomrow};
        uint16_t* c = counts[(seed / 45) % (sizeof counts / sizeof counts[0])];
        *c = mutatecount(*c, seed / 7);
        break;
    }
    }
    img.sliteralpbuf.resize(img.sliteralpbuf.size() / common::literalentrysize * common::literalentrysize);
    std::vector<uint8_t> out;
    (void)common::writeimage(img, out);
    out.insert(out.end(), keys.begin(), keys.end());
    if (out.size() > maxsize) return LLVMFuzzerMutate(data, size, maxsize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::absolutepaths(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inworkfolder here;
    // The stub is all zeros: the part of the file before the image is
    // never written.
    static fuzz::scratchfile exe(fuzz::workfolder() + "/prog.EXE");
    exe.write(data, size, common::stubsize);

    // An image that does not read has no end, and no keys either.
    size_t keysat = size;
    common::programimage img;
    if (common::readimage(data, size, img) == 0) keysat = std::min(size, common::imagesize(img));
    fuzz::runexecutable(exe.path, data + keysat, size - keysat);
    return 0;
}
