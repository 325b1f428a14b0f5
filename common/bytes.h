// Byte layout shared by compiler and run time: big-endian 16-bit words,
// 4-byte number records, 4-byte label references and 3-byte operand
// references. Nothing else in the project assembles bytes into numbers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

// A 16-bit number, high byte first.
inline uint16_t getword(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline void putword(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v & 255);
}

// Number record: 0, 0, high byte, low byte. The reader ignores bytes 0 and 1.
constexpr size_t numrecsize = 4;
inline uint16_t getnumrec(const uint8_t* p) { return getword(p + 2); }
inline void putnumrec(uint8_t* p, uint16_t v) {
    p[0] = 0;
    p[1] = 0;
    putword(p + 2, v);
}

// Label reference in the bytecode: 0, 0, then a label number (in the
// compiler, before the link pass) or a bytecode offset (after it).
constexpr size_t labelrefsize = 4;
inline uint16_t getlabelref(const uint8_t* p) { return getword(p + 2); }
inline void putlabelref(uint8_t* p, uint16_t v) { putnumrec(p, v); }

// Operand reference: a type byte and a 16-bit number. Array elements and
// built-in functions are followed by their subscript list or arguments.
constexpr size_t operandrefsize = 3;
struct operandref {
    uint8_t type = 0;
    uint16_t number = 0;
};
inline operandref getref(const uint8_t* p) { return {p[0], getword(p + 1)}; }
inline void putref(uint8_t* p, operandref r) {
    p[0] = r.type;
    putword(p + 1, r.number);
}

} // namespace common
