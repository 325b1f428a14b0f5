// The string store. Every string value lives in the heap `svdata` of 8-byte
// blocks: a 2-byte link (0 free, 65535 last of its chain, else the next
// block) and 6 characters. A string variable, temporary or array element is
// a 6-byte descriptor: 0, length (2 bytes), then either up to 3 characters
// (variables and array elements of 0 to 3 characters) or 0 and the number of
// the chain's first block. The blocks of a chain have rising numbers; a free
// block is known only by its zero link.
#include <algorithm>
#include <bit>
#include <cstring>

#include "common/bytes.h"
#include "common/image.h"
#include "runtime/core/core.h"

namespace runtime {

using common::getword;
using common::operandref;
using common::putword;

namespace {

constexpr size_t charsperblock = blocksize - 2;
constexpr size_t shortmax = 3;      // characters kept in the descriptor itself
constexpr size_t maxlength = 65535; // the length field is 16 bits

uint32_t blockcount(uint32_t length) { return uint32_t((length + charsperblock - 1) / charsperblock); }

// Makes sure block k lies inside the heap's capacity.
void ensureblock(corerun& rt, uint32_t k) {
    corestate& c = rt.core;
    if (8 * k + 16 > c.svdatamax) moresvdata(rt, 8 * k + 16 - c.svdatamax);
}

uint16_t blocklink(const corestate& c, uint32_t k) { return getword(&c.svdata[8 * size_t(k)]); }

// Keeps block k's bit in step with its link.
void markblock(corestate& c, uint32_t k, bool used) {
    size_t w = k / 64;
    if (w >= c.blockused.size()) c.blockused.resize(w + 1, 0);
    uint64_t bit = uint64_t(1) << (k % 64);
    if (used)
        c.blockused[w] |= bit;
    else
        c.blockused[w] &= ~bit;
}

// The lowest block at or above k whose bit is clear; it may lie beyond the
// heap's present blocks.
uint32_t firstclear(const corestate& c, uint32_t k) {
    size_t w = k / 64;
    if (w >= c.blockused.size()) return k;
    uint64_t clear = ~c.blockused[w] & (~uint64_t(0) << (k % 64));
    while (clear == 0) {
        if (++w >= c.blockused.size()) return uint32_t(w * 64);
        clear = ~c.blockused[w];
    }
    return uint32_t(w * 64 + size_t(std::countr_zero(clear)));
}

// Whether the bits of blocks from to to (from <= to) are all set, which is
// firstclear(c, from) > to without looking beyond block to.
bool allused(const corestate& c, uint32_t from, uint32_t to) {
    size_t w = from / 64, last = to / 64;
    if (last >= c.blockused.size()) return false;
    const uint64_t* bits = c.blockused.data();
    uint64_t need = ~uint64_t(0) << (from % 64);
    for (; w < last; ++w, need = ~uint64_t(0))
        if ((bits[w] & need) != need) return false;
    need &= ~uint64_t(0) >> (63 - to % 64);
    return (bits[last] & need) == need;
}

// The first free block at or above k, growing the heap as needed. Blocks
// in use all lie inside the capacity already, so only the block found can
// make the heap grow, exactly as when every block is looked at in turn.
uint32_t freeblockfrom(corerun& rt, uint32_t k) {
    corestate& c = rt.core;
    for (;;) {
        k = firstclear(c, k);
        ensureblock(rt, k);
        if (blocklink(c, k) == 0) return k;
        markblock(c, k, true); // a link written behind the bits' back
        ++k;
    }
}

// Copies s into a chain of free blocks searched upward from `from`, the
// first characters going into block `first` after its `used` characters
// when first is not lastblock. Returns the first block of the new part
// (lastblock when none was needed); `last` receives the chain's last block.
uint32_t writechain(corerun& rt, uint32_t from, uint32_t first, size_t used, std::string_view s,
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
    // The heap and its bits are held in locals (writes through the byte
    // pointer would otherwise make the compiler fetch them again each time)
    // and fetched afresh whenever the search may have grown the heap.
    uint8_t* heap = c.svdata.data();
    uint64_t* bits = c.blockused.data();
    size_t words = c.blockused.size();
    uint32_t capacity = c.svdatamax;
    while (pos < s.size()) {
        // Block b itself when it is free and inside the capacity (the usual
        // case in a tidy heap), else the search.
        // The lowest block at or above b whose bit is clear; it is taken
        // here when it lies inside the capacity, else the search (which may
        // grow the heap) decides.
        size_t w = b / 64;
        uint64_t clear = w < words ? ~bits[w] & (~uint64_t(0) << (b % 64)) : 0;
        while (clear == 0 && w + 1 < words)
            clear = ~bits[++w];
        uint32_t found = uint32_t(w * 64 + size_t(std::countr_zero(clear)));
        if (clear != 0 && 8 * found + 16 <= capacity && getword(heap + 8 * size_t(found)) == 0) {
            b = found;
        } else {
            b = freeblockfrom(rt, b);
            heap = c.svdata.data();
            bits = c.blockused.data();
            words = c.blockused.size();
            capacity = c.svdatamax;
            w = b / 64;
        }
        if (prev != lastblock) putword(heap + 8 * size_t(prev), uint16_t(b)); // prev's bit is set already
        if (head == lastblock) head = b;
        uint8_t* block = heap + 8 * size_t(b);
        size_t n = s.size() - pos;
        if (n >= charsperblock) {
            std::memcpy(block + 2, s.data() + pos, charsperblock);
            n = charsperblock;
        } else {
            std::memcpy(block + 2, s.data() + pos, n);
        }
        putword(block, lastblock); // the block is taken at once
        if (w < words)
            bits[w] |= uint64_t(1) << (b % 64);
        else
            markblock(c, b, true);
        pos += n;
        prev = b;
        ++b;
    }
    last = prev;
    return head;
}

// Appends s to a chain whose last block `last` holds `used` characters,
// going on into free blocks upward from the next one as an append does;
// returns the chain's new last block.
uint32_t extendchain(corerun& rt, uint32_t last, size_t used, std::string_view s) {
    corestate& c = rt.core;
    if (s.size() <= charsperblock - used) {
        if (!s.empty()) std::memcpy(&c.svdata[8 * size_t(last) + 2 + used], s.data(), s.size());
        return last;
    }
    uint32_t end = last;
    writechain(rt, 0, last, used, s, end);
    return end;
}

// The one-block case of reusechain below: 4 to 6 characters over a string
// of 4 to 6 characters in one block, every block from the search's start
// up to it in use.
[[gnu::always_inline]] inline bool reuseblock(corestate& c, uint8_t* desc, std::string_view s) {
    size_t oldlen = getword(desc + 1);
    if (oldlen - (shortmax + 1) > charsperblock - (shortmax + 1) ||
        s.size() - (shortmax + 1) > charsperblock - (shortmax + 1))
        return false;
    // The block lies inside the heap and its capacity (reusechain's test,
    // without the divisions), its bit is set and so are those of the blocks
    // from firstemptyblock up to it.
    size_t head = getword(desc + 4);
    if (blocksize * head + blocksize > c.svdata.size() || blocksize * head + 2 * blocksize > c.svdatamax)
        return false;
    uint8_t* block = c.svdata.data() + blocksize * head;
    if (getword(block) != lastblock || head / 64 >= c.blockused.size() ||
        (c.blockused[head / 64] >> (head % 64) & 1) == 0)
        return false;
    if (c.firstemptyblock < head && !allused(c, c.firstemptyblock, uint32_t(head))) return false;
    // 4 to 6 characters as two overlapping words.
    std::memcpy(block + 2, s.data(), 4);
    std::memcpy(block + 2 + s.size() - 4, s.data() + s.size() - 4, 4);
    c.firstemptyblock = uint32_t(head + 1);
    desc[0] = 0;
    putword(desc + 1, uint16_t(s.size()));
    desc[3] = 0;
    return true;
}

// A long string assigned over a long one whose chain is whole and no
// shorter, where every block from the search's start (firstemptyblock, or
// the chain's first block when that is lower) up to the chain's last is in
// use: freeing the chain and taking the lowest free blocks gives the
// chain's own blocks back, in order, so the new string is written over
// them and the blocks it does not need are freed. False, having changed
// nothing, where that does not hold; the heap never grows here. A run
// without quick forms writes every chain afresh (tests compare the two).
bool reusechain(corestate& c, uint8_t* desc, std::string_view s) {
    size_t oldlen = getword(desc + 1);
    if (oldlen <= shortmax || s.size() <= shortmax) return false;
    uint8_t* heap = c.svdata.data();
    size_t blocks = std::min(c.svdata.size() / blocksize, size_t(c.svdatamax) / blocksize - 1);
    uint32_t head = getword(desc + 4);
    if (head >= blocks) return false;
    if (oldlen <= charsperblock && s.size() <= charsperblock) return reuseblock(c, desc, s);
    uint32_t need = blockcount(uint32_t(s.size())), have = blockcount(uint32_t(oldlen));
    if (need > have) return false;
    uint32_t k = head;
    for (uint32_t i = have; i > 1; --i) {
        uint16_t next = getword(heap + 8 * size_t(k));
        if (next <= k || next >= blocks) return false;
        k = next;
    }
    if (getword(heap + 8 * size_t(k)) != lastblock) return false;
    if (firstclear(c, std::min(c.firstemptyblock, head)) <= k) return false;
    k = head;
    for (uint32_t i = 0; i < need; ++i) {
        uint8_t* block = heap + 8 * size_t(k);
        size_t n = std::min(charsperblock, s.size() - charsperblock * i);
        const char* from = s.data() + charsperblock * i;
        if (n >= 4) {
            // 4 to 6 characters as two overlapping words.
            std::memcpy(block + 2, from, 4);
            std::memcpy(block + 2 + n - 4, from + n - 4, 4);
        } else {
            std::memcpy(block + 2, from, n);
        }
        uint32_t next = getword(block);
        if (i + 1 == need) {
            putword(block, lastblock);
            c.firstemptyblock = k + 1;
        }
        k = next;
    }
    // The rest of the old chain goes back to the heap.
    for (uint32_t i = need; i < have; ++i) {
        uint8_t* block = heap + 8 * size_t(k);
        uint32_t next = getword(block);
        putword(block, 0);
        markblock(c, k, false);
        k = next;
    }
    std::memset(desc, 0, descriptorsize);
    putword(desc + 1, uint16_t(s.size()));
    putword(desc + 4, uint16_t(head));
    return true;
}

// Assigns s to the variable or array element descriptor at desc (which lies
// in svindex or in the array heap, neither of which moves while the string
// heap grows).
void assigndescriptor(corerun& rt, uint8_t* desc, std::string_view s) {
    corestate& c = rt.core;
    if (c.flat.desc == desc) c.flat.desc = nullptr;
    s = s.substr(0, maxlength);
    if (c.quickforms && reusechain(c, desc, s)) return;
    uint16_t oldlen = getword(desc + 1);
    if (oldlen > shortmax) erasestring(rt, getword(desc + 4), oldlen);
    std::memset(desc, 0, descriptorsize);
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

bool assigninblock(corestate& c, uint8_t* desc, std::string_view s) {
    if (!c.quickforms || !reuseblock(c, desc, s)) return false;
    if (c.flat.desc == desc) c.flat.desc = nullptr;
    return true;
}

uint8_t* svdescriptor(corerun& rt, uint16_t number, int error) {
    if (number >= rt.core.svindexmax) displayrterror(rt, error);
    return &rt.core.svindex[descriptorsize * number];
}

uint8_t* ssvdescriptor(corerun& rt, uint16_t number, int error) {
    if (number >= ssvindexmax || rt.core.ssvindex.size() < descriptorsize * ssvindexmax)
        displayrterror(rt, error);
    return &rt.core.ssvindex[descriptorsize * number];
}

void erasestring(corerun& rt, uint32_t block, uint32_t length) {
    corestate& c = rt.core;
    if (block < c.firstemptyblock) c.firstemptyblock = block;
    uint8_t* heap = c.svdata.data();
    uint64_t* bits = c.blockused.data();
    size_t words = c.blockused.size();
    size_t blocks = c.svdata.size() / blocksize;
    for (uint32_t i = blockcount(length); i > 0 && block < blocks; --i) {
        uint8_t* at = heap + 8 * size_t(block);
        uint16_t link = getword(at);
        putword(at, 0);
        if (block / 64 < words) bits[block / 64] &= ~(uint64_t(1) << (block % 64));
        if (link == lastblock || link == 0) break;
        block = link;
    }
}

void moresvdata(corerun& rt, uint32_t theneed) {
    corestate& c = rt.core;
    if (c.svdatamax > heaplimit) displayrterror(rt, errstringheap);
    uint32_t g = std::max(theneed, stringheapstep);
    // Block numbers are 16-bit and 65535 marks the end of a chain, so the
    // heap never holds more blocks than that.
    if (size_t(c.svdatamax) + g > size_t(lastblock - 1) * blocksize) displayrterror(rt, errstringheap);
    c.svdata.resize(c.svdata.size() + 2 * size_t(g), 0);
    c.svdatamax += g;
    c.blockused.resize((c.svdata.size() / blocksize + 63) / 64, 0);
}

void resetblockmap(corestate& c) {
    size_t blocks = c.svdata.size() / blocksize;
    c.blockused.assign((blocks + 63) / 64, 0);
    for (size_t k = 0; k < blocks; ++k)
        if (getword(&c.svdata[8 * k]) != 0) c.blockused[k / 64] |= uint64_t(1) << (k % 64);
}

void putstring(corerun& rt, uint16_t number, std::string_view s) {
    dropmember(rt.core.append, true, number);
    assigndescriptor(rt, svdescriptor(rt, number, errsvassign), s);
}

void putastring(corerun& rt, uint32_t thedata, std::string_view s) {
    corestate& c = rt.core;
    if (size_t(thedata) + descriptorsize > c.freespace.size()) displayrterror(rt, errbadreference);
    assigndescriptor(rt, &c.freespace[thedata], s);
}

void stringtosv(corerun& rt, int addnew, uint16_t tonum, std::string_view name) {
    corestate& c = rt.core;
    dropmember(c.append, false, tonum);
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

void concatenate(corerun& rt, uint16_t tonum, std::string_view a, std::string_view b) {
    corestate& c = rt.core;
    dropmember(c.append, false, tonum);
    uint8_t* desc = ssvdescriptor(rt, tonum, errtempbuild);
    uint16_t oldlen = getword(desc + 1);
    if (oldlen > 0) erasestring(rt, getword(desc + 4), oldlen);
    a = a.substr(0, maxlength);
    b = b.substr(0, maxlength - a.size());
    // The second string goes on in the last block of the first, as an
    // append after the first string's chain would put it.
    uint32_t last = lastblock;
    uint32_t head = writechain(rt, c.firstemptyblock, lastblock, 0, a, last);
    size_t used = a.empty() ? 0 : a.size() - charsperblock * (blockcount(uint32_t(a.size())) - 1);
    uint32_t tail = writechain(rt, c.firstemptyblock, a.empty() ? lastblock : last, used, b, last);
    if (a.empty()) head = tail;
    size_t newlen = a.size() + b.size();
    desc = ssvdescriptor(rt, tonum, errtempbuild);
    desc[0] = 0;
    putword(desc + 1, uint16_t(newlen));
    desc[3] = 0;
    putword(desc + 4, uint16_t(newlen > 0 ? head : 0));
}

namespace {

// The last block of a chain of `length` characters from block k, when the
// chain is whole: every link leads to a higher block inside the heap and
// the last one ends it.
bool chainlast(const corestate& c, uint32_t k, size_t length, uint32_t& last) {
    size_t blocks = c.svdata.size() / blocksize;
    if (k >= blocks) return false;
    for (uint32_t i = blockcount(uint32_t(length)); i > 1; --i) {
        uint16_t next = blocklink(c, k);
        if (next <= k || next == lastblock || next >= blocks) return false;
        k = next;
    }
    if (blocklink(c, k) != lastblock) return false;
    last = k;
    return true;
}

bool addmember(appendtrack& t, bool var, uint16_t number, uint32_t length, uint32_t last) {
    if (t.count >= appendtrack::maxmembers) return false;
    t.members[size_t(t.count++)] = {var, number, length, last};
    return true;
}

// The characters in the last block of a chain of `length` (> 0) characters.
size_t lastused(size_t length) { return length - charsperblock * (blockcount(uint32_t(length)) - 1); }

} // namespace

appendmember* findmember(appendtrack& t, bool var, uint16_t number) {
    if (!t.valid) return nullptr;
    for (int i = 0; i < t.count; ++i) {
        appendmember& m = t.members[size_t(i)];
        if (m.var == var && m.number == number) return &m;
    }
    return nullptr;
}

void dropmember(appendtrack& t, bool var, uint16_t number) {
    if (appendmember* m = findmember(t, var, number)) {
        *m = t.members[size_t(--t.count)];
        if (t.count == 0) t.valid = false;
    }
}

namespace {

const appendmember* trackedmember(const corestate& c, operandref r1) {
    const appendtrack& t = c.append;
    if (!t.valid || (r1.type != common::otstringvar && r1.type != common::otstringtemp)) return nullptr;
    for (int i = 0; i < t.count; ++i) {
        const appendmember& m = t.members[size_t(i)];
        if (m.var == (r1.type == common::otstringvar) && m.number == r1.number) return &m;
    }
    return nullptr;
}

} // namespace

bool appendtracked(const corestate& c, operandref r1) { return trackedmember(c, r1) != nullptr; }

bool appendread(const corestate& c, operandref r1, std::string& out) {
    const appendmember* m = trackedmember(c, r1);
    if (!m) return false;
    out.assign(c.append.text, 0, m->length);
    return true;
}

bool appendinplace(corerun& rt, uint16_t tonum, operandref r1, std::string_view b) {
    corestate& c = rt.core;
    appendtrack& t = c.append;
    if (r1.type != common::otstringvar && r1.type != common::otstringtemp) return false;
    const appendmember* a = findmember(t, r1.type == common::otstringvar, r1.number);
    appendmember* m = findmember(t, false, tonum);
    if (!a || !m || a == m || a->length != t.text.size()) return false;
    // Within the length that reading a string delivers whole, nothing is cut.
    if (t.text.size() + b.size() > maxstringlen) return false;
    uint8_t* desc = &c.ssvindex[descriptorsize * tonum];
    if (getword(desc + 1) != m->length) return false;
    // Building afresh frees the chain (lowering firstemptyblock to its first
    // block) and searches from there: with every block up to the chain's
    // last in use, it takes the chain's own blocks again, in order, and
    // goes on from its last block as an append does. The temporary holds
    // the start of r1's string already; the rest and b follow.
    uint32_t from = std::min(c.firstemptyblock, uint32_t(getword(desc + 4)));
    if (firstclear(c, from) <= m->last) return false;
    c.firstemptyblock = from;
    if (m->length == t.text.size()) {
        m->last = extendchain(rt, m->last, lastused(m->length), b);
    } else {
        t.piece.assign(t.text, m->length);
        t.piece.append(b);
        m->last = extendchain(rt, m->last, lastused(m->length), t.piece);
    }
    t.text.append(b);
    m->length = uint32_t(t.text.size());
    desc = &c.ssvindex[descriptorsize * tonum];
    putword(desc + 1, uint16_t(m->length));
    return true;
}

void noteappend(corerun& rt, uint16_t tonum, operandref r1, std::string_view b) {
    corestate& c = rt.core;
    appendtrack& t = c.append;
    if (r1.type != common::otstringvar && r1.type != common::otstringtemp) return;
    const appendmember* a = findmember(t, r1.type == common::otstringvar, r1.number);
    if (!a || a->length != t.text.size() || findmember(t, false, tonum)) return;
    size_t length = t.text.size() + b.size();
    if (length > maxstringlen || tonum >= ssvindexmax || c.ssvindex.size() < descriptorsize * ssvindexmax)
        return;
    const uint8_t* desc = &c.ssvindex[descriptorsize * tonum];
    uint32_t last = 0;
    if (getword(desc + 1) != length || !chainlast(c, getword(desc + 4), length, last)) return;
    if (addmember(t, false, tonum, uint32_t(length), last)) t.text.append(b);
}

bool assignappended(corerun& rt, uint16_t number, uint16_t tonum) {
    corestate& c = rt.core;
    appendtrack& t = c.append;
    appendmember* tm = findmember(t, false, tonum);
    appendmember* vm = findmember(t, true, number);
    if (!tm || !vm || tm->length < vm->length) return false;
    uint8_t* desc = &c.svindex[descriptorsize * number];
    if (c.flat.desc == desc) c.flat.desc = nullptr;
    if (getword(desc + 1) != vm->length || getword(&c.ssvindex[descriptorsize * tonum + 1]) != tm->length)
        return false;
    // As for the temporary: the assignment frees the variable's chain and
    // takes the lowest free blocks, which are its own while every block up
    // to its last is in use.
    uint32_t from = std::min(c.firstemptyblock, uint32_t(getword(desc + 4)));
    if (firstclear(c, from) <= vm->last) return false;
    std::string_view rest = std::string_view(t.text).substr(vm->length, tm->length - vm->length);
    vm->last = extendchain(rt, vm->last, lastused(vm->length), rest);
    c.firstemptyblock = vm->last + 1;
    vm->length = tm->length;
    putword(desc + 1, uint16_t(vm->length));
    return true;
}

void notecopy(corerun& rt, uint16_t number, uint16_t tonum) {
    corestate& c = rt.core;
    appendtrack& t = c.append;
    if (number >= c.svindexmax || tonum >= ssvindexmax || c.ssvindex.size() < descriptorsize * ssvindexmax) {
        t.valid = false;
        return;
    }
    const uint8_t* v = &c.svindex[descriptorsize * number];
    const uint8_t* s = &c.ssvindex[descriptorsize * tonum];
    size_t length = getword(v + 1);
    // A string cut on reading, or one kept in its descriptor, does not join.
    bool fits = length > shortmax && length <= maxstringlen && getword(s + 1) == length;
    uint32_t varlast = 0, templast = 0;
    if (!fits || !chainlast(c, getword(v + 4), length, varlast)) return;
    // The variable joins the temporary's members, or the two start afresh.
    if (const appendmember* tm = findmember(t, false, tonum); tm && tm->length == length) {
        addmember(t, true, number, uint32_t(length), varlast);
        return;
    }
    t.valid = false;
    if (!chainlast(c, getword(s + 4), length, templast)) return;
    t.valid = true;
    t.count = 0;
    addmember(t, false, tonum, uint32_t(length), templast);
    addmember(t, true, number, uint32_t(length), varlast);
    readdescriptor(rt, s, true, t.text);
}

void putsbuffer(corerun& rt, uint8_t type, uint16_t number, uint32_t thedata, std::string_view s) {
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
    if (rt.lsetstored) rt.lsetstored(rt, type, number, thedata, padded);
}

// Reads the chain of a long string of `length` characters into out.
void readchain(const corestate& c, const uint8_t* desc, size_t length, std::string& out);

namespace {

// A string variable's descriptor, which the flat copy may keep.
bool flatvariable(const corestate& c, const uint8_t* desc, bool temporary) {
    return !temporary && !c.svindex.empty() && desc >= c.svindex.data() &&
           desc < c.svindex.data() + c.svindex.size();
}

} // namespace

void readdescriptor(corerun& rt, const uint8_t* desc, bool temporary, std::string& out) {
    corestate& c = rt.core;
    size_t length = std::min<size_t>(getword(desc + 1), maxstringlen);
    if (length == 0) {
        out.clear();
        return;
    }
    if (!temporary && getword(desc + 1) <= shortmax) {
        out.assign(reinterpret_cast<const char*>(desc + 3), length);
        return;
    }
    if (c.flat.desc == desc) {
        out.assign(c.flat.text);
        return;
    }
    readchain(c, desc, length, out);
    if (flatvariable(c, desc, temporary)) {
        c.flat.desc = desc;
        c.flat.text.assign(out);
    }
}

std::string_view flatview(corestate& c, const uint8_t* desc) {
    size_t full = getword(desc + 1);
    size_t length = std::min(full, maxstringlen);
    if (length == 0) return {};
    if (full <= shortmax) return std::string_view(reinterpret_cast<const char*>(desc + 3), length);
    if (c.flat.desc != desc) {
        readchain(c, desc, length, c.flat.text);
        c.flat.desc = desc;
    }
    return c.flat.text;
}

void readchain(const corestate& c, const uint8_t* desc, size_t length, std::string& out) {
    const uint8_t* heap = c.svdata.data();
    size_t blocks = c.svdata.size() / blocksize;
    uint32_t k = getword(desc + 4);
    if (length <= charsperblock && k < blocks) {
        out.assign(reinterpret_cast<const char*>(heap + 8 * size_t(k) + 2), length); // one block
        return;
    }
    out.resize(length);
    char* to = out.data();
    size_t pos = 0;
    // A broken chain (only a damaged program makes one) gives what it holds.
    while (pos + charsperblock <= length && k < blocks) {
        const uint8_t* block = heap + 8 * size_t(k);
        std::memcpy(to + pos, block + 2, charsperblock);
        pos += charsperblock;
        k = getword(block);
    }
    if (pos < length && k < blocks) {
        std::memcpy(to + pos, heap + 8 * size_t(k) + 2, length - pos);
        pos = length;
    }
    out.resize(pos);
}

void readpart(corerun& rt, const uint8_t* desc, bool temporary, size_t from, size_t count, std::string& out) {
    corestate& c = rt.core;
    out.clear();
    size_t length = std::min<size_t>(getword(desc + 1), maxstringlen);
    if (from >= length) return;
    count = std::min(count, length - from);
    if (!temporary && getword(desc + 1) <= shortmax) {
        out.assign(reinterpret_cast<const char*>(desc + 3 + from), count);
        return;
    }
    // A long variable is read whole once; its parts come from that copy.
    if (flatvariable(c, desc, temporary) && c.flat.desc != desc) {
        readchain(c, desc, length, c.flat.text);
        c.flat.desc = desc;
    }
    if (c.flat.desc == desc) {
        // A broken chain gives what reading the whole string gives of the part.
        if (from < c.flat.text.size()) out.assign(c.flat.text, from, count);
        return;
    }
    const uint8_t* heap = c.svdata.data();
    size_t blocks = c.svdata.size() / blocksize;
    uint32_t k = getword(desc + 4);
    // The blocks before the part are only followed; a broken chain gives
    // what reading the whole string would give of the part.
    for (size_t skip = from / charsperblock; skip > 0 && k < blocks; --skip)
        k = getword(heap + 8 * size_t(k));
    size_t at = from % charsperblock;
    while (count > 0 && k < blocks) {
        size_t n = std::min(count, charsperblock - at);
        out.append(reinterpret_cast<const char*>(heap + 8 * size_t(k) + 2 + at), n);
        count -= n;
        at = 0;
        k = getword(heap + 8 * size_t(k));
    }
}

bool literalview(const corestate& c, uint16_t number, std::string_view& out) {
    uint16_t start = 0, length = 0;
    if (!common::getliteral(c.sliteralpbuf, c.sliteralbuf.size(), number, start, length)) return false;
    out = std::string_view(reinterpret_cast<const char*>(c.sliteralbuf.data() + start),
                           std::min(size_t(length), maxstringlen));
    return true;
}

void getliteraltext(corerun& rt, uint16_t number, std::string& out) {
    std::string_view text;
    if (!literalview(rt.core, number, text)) displayrterror(rt, errliteral);
    out.assign(text);
}

int comparestring(std::string_view a, std::string_view b, bool books) {
    if (books) {
        int order = a.compare(b);
        return order == 0 ? 0 : order < 0 ? 1 : 2;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? 1 : 2;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return uint8_t(a[i]) < uint8_t(b[i]) ? 1 : 2;
    return 0;
}

} // namespace runtime
