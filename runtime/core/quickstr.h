// Quick forms of string statements (quickstr.cpp): what quick.cpp and
// quickstr.cpp share. String operands take the quickref kinds after the
// number kinds of core.h.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/core.h"

namespace runtime {

// String operands: a variable (number), an element of a string array
// (number, count subscripts from quicksubs[first]; at: where the subscript
// lies when it is one integer, else null), a literal (its
// characters at sliteralbuf[first], number of them) and MID$ (count
// arguments from quicksubs[first]). The number functions of strings
// (ASC, LEN, INSTR: number is the function code, count arguments from
// quicksubs[first]) give numbers. A string temporary (number) is only the
// first operand of an append, or the value of the assignment it ends.
constexpr uint8_t qkstringvar = 8;
constexpr uint8_t qkstringarray = 9;
constexpr uint8_t qkliteral = 10;
constexpr uint8_t qkmid = 11;
constexpr uint8_t qkstringnumber = 12;
constexpr uint8_t qkstringtemp = 13;
// The kinds that are strings.
inline bool isquickstring(uint8_t kind) {
    return (kind >= qkstringvar && kind <= qkmid) || kind == qkstringtemp;
}

// ---- quick.cpp
// The heap address of an element of a string array (its descriptor), as
// pointtoarrayelement finds it; null where that would report an error.
uint8_t* stringelementslow(corestate& c, const quickref& r);

// The same for an element of a one-dimensional array of operand type
// `type` (elements of `size` bytes) at one integer subscript, the usual
// case, inline.
inline uint8_t* firstelement(corestate& c, const quickref& r, uint8_t type, size_t size) {
    const arrayheader& a = c.arrayindex[r.number];
    if (a.adimensions != 1 || a.atype != type || c.classic) return nullptr;
    if (a.aend > c.freespace.size() || size_t(a.apointer) + 3 > a.aend)
        return nullptr; // the dimension header
    int16_t i = *static_cast<const int16_t*>(c.quicksubs[r.first].at);
    const uint8_t* dim = c.freespace.data() + a.apointer;
    if (i < dim[0] || i > int16_t(common::getword(dim + 1))) return nullptr; // dim[0]: the lowest subscript
    size_t at = size_t(a.apointer) + 3 + size_t(i) * size;
    return at + size > a.aend ? nullptr : c.freespace.data() + at;
}
// An element at one integer subscript of an array whose shape is kept
// needs only the subscript checked.
inline uint8_t* quickstringelement(corestate& c, const quickref& r) {
    const quickshape& s = c.quickshapes[r.number];
    if (r.at && s.kind == qkstringarray && !c.classic) {
        int32_t i = *static_cast<const int16_t*>(r.at);
        if (i < s.lower[0] || i > s.upper[0]) return nullptr;
        size_t at = s.elements + size_t(i) * descriptorsize;
        return at + descriptorsize > s.end ? nullptr : c.freespace.data() + at;
    }
    return stringelementslow(c, r);
}
// The operations of a block lie one after another in quickops, with an
// end mark behind the last whose run returns true; each goes on to the
// next one itself, and the first runs them all. False at the first that
// would raise an error.
[[gnu::always_inline]] inline bool nextop(corestate& c, const quickop& q) {
    const quickop& n = (&q)[1];
    return n.run(c, n);
}
inline bool runops(corestate& c, uint32_t first, uint32_t count) {
    if (count == 0) return true;
    const quickop& q = c.quickops[first];
    return q.run(c, q);
}

// ---- quickstr.cpp
// A string variable or literal operand, resolved; false where its handler
// would report an error (a number beyond its table).
bool decodestringscalar(const corestate& c, common::operandref r, quickref& out);
// A function operand whose arguments are decoded (out.number its code,
// out.count arguments from quicksubs[out.first]): MID$ of a string and two
// plain numbers, ASC or LEN of a string, INSTR of strings after a plain
// number or none. Sets its kind; false for any other.
bool decodestringfunction(const corestate& c, quickref& out);
// The value of a number function of strings; false where its handler would
// report an error (ASC of the empty string, an element outside its array).
bool stringnumber(corestate& c, const quickref& r, float& v);
// An assignment to a string (q.target a string variable or element) whose
// value is a string: a plain one, or the temporary that appends to a
// string variable build (S$ = S$ + X + Y ..., the appends after the number
// operations, each on the temporary the one before built; E = E + X ...
// for an element E at one integer subscript). False for any other.
bool decodestringassign(corestate& c, quickstmt& q);
// The run of an operation with a string operand: the string comparisons
// of two strings; null for any other (the statement then has no quick form).
bool (*choosestringop(const quickop& q))(corestate&, const quickop&);
// Runs an assignment whose source and target are strings (q.value and
// q.target of the string kinds), its operations included.
bool runquickstring(corerun& rt, const quickstmt& q);

// ---- strings.cpp
// Assigns s to the descriptor at desc where both are of 4 to 6 characters,
// the old one in a block of its own and every block below it that the
// search for a free block would look at in use: the new characters are
// written over the old where freeing the block and writing s afresh would
// put them. False, having changed nothing, for any other.
bool assigninblock(corestate& c, uint8_t* desc, std::string_view s);
// Reads the chain of a long string of `length` characters into out.
void readchain(const corestate& c, const uint8_t* desc, size_t length, std::string& out);

} // namespace runtime
