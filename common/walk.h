// The bytecode walker: decodes statements, expression blocks and operand
// references by the layouts of opcodes.h and operands.h without evaluating
// anything. The link pass, image validation, the disassembler and the run
// time's stepping over operands all use it, so they cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bytes.h"

namespace common {

struct programimage;

// The one bytecode reader: reads at `pos` of code[0, size) and advances
// pos exactly by the layout. A read past the end gives 0 (as the two zero
// bytes the loader appends would) and still advances pos, so pos > size
// tells that a read ran past the end. A word or reference that lies wholly
// inside is read at once. P is the position's type (the run time's
// runpoint, a cursor's pos).
template <class P> inline uint8_t readbyte(const uint8_t* code, size_t size, P& pos) {
    P p = pos++;
    return size_t(p) < size ? code[p] : 0;
}
template <class P> inline uint16_t readword(const uint8_t* code, size_t size, P& pos) {
    P p = pos;
    if (size_t(p) + 2 <= size) {
        pos = p + 2;
        return getword(code + p);
    }
    uint16_t hi = readbyte(code, size, pos);
    return uint16_t((hi << 8) | readbyte(code, size, pos));
}
template <class P> inline operandref readref(const uint8_t* code, size_t size, P& pos) {
    P p = pos;
    if (size_t(p) + operandrefsize <= size) {
        pos = p + P(operandrefsize);
        return getref(code + p);
    }
    operandref r;
    r.type = readbyte(code, size, pos);
    r.number = readword(code, size, pos);
    return r;
}
// A label reference: 0, 0, then the target.
template <class P> inline uint16_t readlabel(const uint8_t* code, size_t size, P& pos) {
    pos += 2;
    return readword(code, size, pos);
}

// A read position over a byte buffer, for decoding whole statements. Reads
// past the end give 0 and mark the cursor as overrun.
struct codecursor {
    const uint8_t* code = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool overrun = false;
    int depth = 0;        // nesting of subscript lists and function arguments
    bool toodeep = false; // nesting went beyond maxnesting

    uint8_t byte() { return checked(readbyte(code, size, pos)); }
    uint16_t word() { return checked(readword(code, size, pos)); }
    operandref ref() { return checked(readref(code, size, pos)); }
    uint16_t label() { return checked(readlabel(code, size, pos)); }

  private:
    template <class T> T checked(T v) {
        overrun = overrun || pos > size;
        return v;
    }
};

// Nesting of subscripts and arguments beyond this is treated as malformed:
// no compiled program comes near it, and it bounds the walker's recursion.
constexpr int maxnesting = 64;

// Receives what the walker decodes, in bytecode order. Every method has an
// empty default, so a visitor overrides only what it needs.
struct walkvisitor {
    virtual ~walkvisitor() = default;
    virtual void statement(size_t /*offset*/, uint8_t /*op*/) {}
    virtual void exprbegin() {}
    virtual void operation(uint8_t /*op*/, uint8_t /*mode*/, uint8_t /*slot*/) {}
    virtual void operationend() {}
    virtual void exprresult() {} // after the end marker, before the result reference
    virtual void exprend() {}
    // An operand reference read at `at`; its subscripts or arguments follow
    // between listbegin and listend.
    virtual void ref(size_t /*at*/, operandref /*r*/) {}
    virtual void listbegin(int /*count*/) {}
    virtual void listend() {}
    virtual void label(size_t /*at*/, uint16_t /*value*/) {} // at: first byte of the 4-byte reference
    virtual void byteoperand(uint8_t /*v*/) {}
    virtual void wordoperand(uint16_t /*v*/) {}
    virtual void data(size_t /*textat*/, size_t /*textlength*/, uint16_t /*next*/) {}
};

enum walkstatus {
    walkok,        // a statement was decoded; the cursor is on the next one
    walkfinished,  // the end opcode 0 was read
    walkbadopcode, // an opcode outside the table; the cursor is past it
    walkoverrun,   // the operands ran past the end of the buffer
    walktoodeep,   // subscripts or arguments nested beyond maxnesting
};

// Operand reference with its subscript list or function arguments.
void walkref(codecursor& c, walkvisitor& v);
// Expression block (255 ... 254) and its result reference.
void walkexpression(codecursor& c, walkvisitor& v);
// The operands of opcode op, with the cursor just past the opcode.
void walkoperands(codecursor& c, uint8_t op, walkvisitor& v);
// One statement: reads the opcode at the cursor and its operands.
walkstatus walkstatement(codecursor& c, walkvisitor& v);

// Stepping over without a visitor.
void skipref(codecursor& c);
void skipexpression(codecursor& c);
void skipoperands(codecursor& c, uint8_t op);

// Whole-program checks used by the loader: every statement decodes, every
// operand reference names an entry that exists, every label and DATA
// offset lies inside the bytecode. Returns 0 or 235.
[[nodiscard]] int validateimage(const programimage& img);

// A listing of the bytecode, one statement a line: offset, opcode name and
// operands. With an image, constants and literals are shown with their values.
std::string listbytecode(const uint8_t* code, size_t size, const programimage* img = nullptr);

} // namespace common
