// The string store. Every string value lives in the heap `svdata` of 8-byte
// blocks: a 2-byte link (0 free, 65535 last of its chain, else the next
// block) and 6 characters. A string variable, temporary or array element is
// a 6-byte descriptor: 0, length (2 bytes), then either up to 3 characters
// (variables and array elements of 0 to 3 characters) or 0 and the number of
// the chain's first block. The blocks of a chain have rising numbers; a free
// block is known only by its zero link.
#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/image.h"
#include "runtime/core/core.h"

namespace runtime {

using common::getword;
using common::putword;

namespace {

constexpr size_t charsperblock = blocksize - 2;
constexpr size_t shortmax = 3;      // characters kept in the descriptor itself
constexpr size_t maxlength = 65535; // the length field is 16 bits
constexpr uint32_t growstep = 5000; // least growth of the heap, in usable bytes

uint32_t blockcount(uint32_t length) { return uint32_t((length + charsperblock - 1) / charsperblock); }

// Makes sure block k lies inside the heap's capacity.
void ensureblock(runstate& rt, uint32_t k) {
    corestate& c = rt.core;
    if (8 * k + 16 > c.svdatamax) moresvdata(rt, 8 * k + 16 - c.svdatamax);
}

uint16_t blocklink(const corestate& c, uint32_t k) { return getword(&c.svdata[8 * size_t(k)]); }
void setlink(corestate& c, uint32_t k, uint16_t link) { putword(&c.svdata[8 * size_t(k)], link); }

// The first free block at or above k, growing the heap as needed.
uint32_t freeblockfrom(runstate& rt, uint32_t k) {
    for (;;) {
        ensureblock(rt, k);
        if (blocklink(rt.core, k) == 0) return k;
        ++k;
    }
}

// Copies s into a chain of free blocks searched upward from `from`, the
// first characters going into block `first` after its `used` characters
// when first is not lastblock. Returns the first block of the new part
// (lastblock when none was needed); `last` receives the chain's last block.
uint32_t writechain(runstate& rt, uint32_t from, uint32_t first, size_t used, std::string_view s,
                    uint32_t& last) {
    corestate& c = rt.core;
    uint32_t head = lastblock;
    uint32_t prev = first;
    size_t pos = 0;
    if (prev != lastblock && used < charsperblock && !s.empty()) {
        size_t n = std::min(charsperblock - used, s.size());
        std::memcpy(&c.svdata[8 * size_t(prev) + 2 + used], s.data(), n);
        pos = n;
    }
    uint32_t b = prev != lastblock ? prev + 1 : from;
    while (pos < s.size()) {
        b = freeblockfrom(rt, b);
        if (prev != lastblock) setlink(c, prev, uint16_t(b));
        if (head == lastblock) head = b;
        size_t n = std::min(charsperblock, s.size() - pos);
        std::memcpy(&c.svdata[8 * size_t(b) + 2], s.data() + pos, n);
        setlink(c, b, lastblock); // marks the block as taken at once
        pos += n;
        prev = b;
        ++b;
    }
    last = prev;
    return head;
}

// Assigns s to the variable or array element descriptor at desc (which lies
// in svindex or in the array heap, neither of which moves while the string
// heap grows).
void assigndescriptor(runstate& rt, uint8_t* desc, std::string_view s) {
    corestate& c = rt.core;
    uint16_t oldlen = getword(desc + 1);
    if (oldlen > shortmax) erasestring(rt, getword(desc + 4), oldlen);
    std::memset(desc, 0, descriptorsize);
    s = s.substr(0, maxlength);
    putword(desc + 1, uint16_t(s.size()));
    if (s.size() <= shortmax) {
        if (!s.empty()) std::memcpy(desc + 3, s.data(), s.size());
        return;
    }
    uint32_t last = lastblock;
    putword(desc + 4, uint16_t(writechain(rt, c.firstemptyblock, lastblock, 0, s, last)));
    // Every block up to the string's last one is now taken.
    c.firstemptyblock = last + 1;
}

} // namespace

uint8_t* svdescriptor(runstate& rt, uint16_t number, int error) {
    if (number >= rt.core.svindexmax) displayrterror(rt, error);
    return &rt.core.svindex[descriptorsize * number];
}

uint8_t* ssvdescriptor(runstate& rt, uint16_t number, int error) {
    if (number >= ssvindexmax || rt.core.ssvindex.size() < descriptorsize * ssvindexmax)
        displayrterror(rt, error);
    return &rt.core.ssvindex[descriptorsize * number];
}

void erasestring(runstate& rt, uint32_t block, uint32_t length) {
    corestate& c = rt.core;
    if (block < c.firstemptyblock) c.firstemptyblock = block;
    size_t blocks = c.svdata.size() / blocksize;
    for (uint32_t i = blockcount(length); i > 0 && block < blocks; --i) {
        uint16_t link = blocklink(c, block);
        setlink(c, block, 0);
        if (link == lastblock || link == 0) break;
        block = link;
    }
}

void moresvdata(runstate& rt, uint32_t theneed) {
    corestate& c = rt.core;
    if (c.svdatamax > heaplimit) displayrterror(rt, errstringheap);
    uint32_t g = std::max(theneed, growstep);
    // Block numbers are 16-bit and 65535 marks the end of a chain, so the
    // heap never holds more blocks than that.
    if (size_t(c.svdatamax) + g > size_t(lastblock - 1) * blocksize) displayrterror(rt, errstringheap);
    c.svdata.resize(c.svdata.size() + 2 * size_t(g), 0);
    c.svdatamax += g;
}

void putstring(runstate& rt, uint16_t number, std::string_view s) {
    assigndescriptor(rt, svdescriptor(rt, number, errsvassign), s);
}

void putastring(runstate& rt, uint32_t thedata, std::string_view s) {
    corestate& c = rt.core;
    if (size_t(thedata) + descriptorsize > c.freespace.size()) displayrterror(rt, errbadreference);
    assigndescriptor(rt, &c.freespace[thedata], s);
}

void stringtosv(runstate& rt, int addnew, uint16_t tonum, std::string_view name) {
    corestate& c = rt.core;
    uint8_t* desc = ssvdescriptor(rt, tonum, errtempbuild);
    uint16_t oldlen = getword(desc + 1);
    if (addnew == 0) {
        if (oldlen > 0) erasestring(rt, getword(desc + 4), oldlen);
        oldlen = 0;
    }
    name = name.substr(0, maxlength - oldlen);
    size_t newlen = size_t(oldlen) + name.size();
    // Temporaries always use the long form. Every block below firstemptyblock
    // is in use, so the search for free blocks starts there.
    uint32_t first = lastblock;
    size_t used = 0;
    if (oldlen > 0) {
        // Walk to the last block of the existing chain.
        size_t blocks = c.svdata.size() / blocksize;
        uint32_t k = getword(desc + 4);
        for (uint32_t i = blockcount(oldlen); i > 1 && blocklink(c, k) < blocks; --i)
            k = blocklink(c, k);
        first = k;
        used = oldlen - charsperblock * (blockcount(oldlen) - 1);
    }
    uint32_t last = lastblock;
    uint32_t head = writechain(rt, c.firstemptyblock, first, used, name, last);
    desc = ssvdescriptor(rt, tonum, errtempbuild);
    desc[0] = 0;
    putword(desc + 1, uint16_t(newlen));
    desc[3] = 0;
    if (oldlen == 0) putword(desc + 4, uint16_t(newlen > 0 ? head : 0));
}

void putsbuffer(runstate& rt, uint8_t type, uint16_t number, uint32_t thedata, std::string_view s) {
    corestate& c = rt.core;
    const uint8_t* desc = nullptr;
    if (type == common::otstringvar) {
        desc = svdescriptor(rt, number, errsvassign);
    } else {
        if (size_t(thedata) + descriptorsize > c.freespace.size()) displayrterror(rt, errbadreference);
        desc = &c.freespace[thedata];
    }
    size_t oldlen = getword(desc + 1);
    std::string padded(s);
    if (padded.size() < oldlen) padded.resize(oldlen, ' ');
    if (type == common::otstringvar)
        putstring(rt, number, padded);
    else
        putastring(rt, thedata, padded);
}

void readdescriptor(runstate& rt, const uint8_t* desc, bool temporary, std::string& out) {
    const corestate& c = rt.core;
    size_t length = std::min<size_t>(getword(desc + 1), maxstringlen);
    out.clear();
    if (length == 0) return;
    if (!temporary && getword(desc + 1) <= shortmax) {
        out.assign(reinterpret_cast<const char*>(desc + 3), length);
        return;
    }
    size_t blocks = c.svdata.size() / blocksize;
    uint32_t k = getword(desc + 4);
    while (out.size() < length && k < blocks) {
        size_t n = std::min(charsperblock, length - out.size());
        out.append(reinterpret_cast<const char*>(&c.svdata[8 * size_t(k) + 2]), n);
        k = blocklink(c, k);
    }
}

void getliteraltext(runstate& rt, uint16_t number, std::string& out) {
    const corestate& c = rt.core;
    size_t at = size_t(number) * common::literalentrysize;
    if (at + common::literalentrysize > c.sliteralpbuf.size()) displayrterror(rt, errliteral);
    size_t start = getword(&c.sliteralpbuf[at + 1]);
    size_t length = getword(&c.sliteralpbuf[at + 4]);
    if (start + length > c.sliteralbuf.size()) displayrterror(rt, errliteral);
    out.assign(reinterpret_cast<const char*>(c.sliteralbuf.data() + start), std::min(length, maxstringlen));
}

int comparestring(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? 1 : 2;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return uint8_t(a[i]) < uint8_t(b[i]) ? 1 : 2;
    return 0;
}

} // namespace runtime
