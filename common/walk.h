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

// A read position over a byte buffer. Reads past the end give 0 (as the two
// zero bytes the loader appends would) and mark the cursor as overrun.
struct codecursor {
    const uint8_t* code = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool overrun = false;
    int depth = 0;        // nesting of subscript lists and function arguments
    bool toodeep = false; // nesting went beyond maxnesting

    uint8_t byte() {
        if (pos < size) return code[pos++];
        overrun = true;
        ++pos;
        return 0;
    }
    uint16_t word() {
        uint16_t hi = byte();
        return uint16_t((hi << 8) | byte());
    }
    operandref ref() {
        operandref r;
        r.type = byte();
        r.number = word();
        return r;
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
