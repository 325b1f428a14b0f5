// Operand references, expression blocks and built-in functions: the
// vocabulary of the expression bytecode shared by compiler and run time.
//
// An expression block is 255, then nine-byte operations
//   operator, mode (1 integer, 0 float), result slot, first ref, second ref
// (each ref followed by its subscript list or function arguments), then 254,
// then the result reference. An empty block is 255 254 followed by a ref
// that names the value directly.
#pragma once

#include <array>
#include <cstdint>

namespace common {

// Operand types (the first byte of an operand reference).
enum operandtype : uint8_t {
    otfloatconst = 1,  // index into the float constants
    otstringvar = 2,   // string variable
    otfloatvar = 3,    // float variable; 0 is ERR
    otfloatarray = 4,  // float array element: array number, subscript list follows
    otstringarray = 5, // string array element: array number, subscript list follows
    otintvar = 6,      // integer variable
    otintarray = 7,    // integer array element: array number, subscript list follows
    otintconst = 8,    // index into the integer constants
    otliteral = 31,    // string literal: entry of the literal directory
    otfloattemp = 32,  // float temporary 0..98
    otstringtemp = 33, // string temporary 0..98
    otinttemp = 34,    // integer temporary 0..98
    otfunction = 253,  // built-in function: number is the function code, arguments follow
};

constexpr uint8_t exprbegin = 255; // block marker
constexpr uint8_t exprend = 254;   // end of the operations; the result ref follows
constexpr int maxtemps = 99;       // temporaries 0..98 of each kind
constexpr int maxarrays = 100;     // array numbers 0..99
constexpr int maxsubscripts = 255; // a subscript count is one byte

// Operator codes of an operation. Any other code performs no operation.
enum exproperator : uint8_t {
    bomul = 42,  // *
    boadd = 43,  // + (concatenation when the first operand is a string)
    bosub = 45,  // -
    bodiv = 47,  // /
    bolt = 60,   // <
    boeq = 61,   // =
    bogt = 62,   // >
    boidiv = 92, // \ integer division
    bopow = 94,  // ^
    boor = 216,  // OR (bitwise on 16-bit values)
    boge = 217,  // >=
    boand = 218, // AND (bitwise on 16-bit values)
    bole = 219,  // <=
    bone = 220,  // <>
};

constexpr uint8_t modefloat = 0;
constexpr uint8_t modeinteger = 1;

inline bool isarraykind(uint8_t t) { return t == otfloatarray || t == otstringarray || t == otintarray; }
inline bool isintkind(uint8_t t) {
    return t == otintvar || t == otintarray || t == otintconst || t == otinttemp;
}
// Kinds whose value is a string; a function is a string kind when its code is 100 or more.
inline bool isstringkind(uint8_t t, uint16_t number) {
    return t == otstringvar || t == otstringarray || t == otliteral || t == otstringtemp ||
           (t == otfunction && number >= 100);
}

// Built-in function codes. Codes below 100 give a float, 100 and above a string.
enum functioncode : uint16_t {
    fnasc = 1,
    fnint = 3,
    fnlen = 5,
    fnval = 11,
    fncsrlin = 12,
    fnpos = 13,
    fnrnd = 15, // an argument in the source is ignored
    fneof = 18,
    fnfreemem = 19, // an argument in the source is ignored
    fntimer = 20,
    fnostype = 21,
    fninstr3 = 22, // INSTR(start, a$, b$)
    fninstr2 = 23, // INSTR(a$, b$)
    fnabs = 24,
    fnfix = 25,
    fnloc = 26,
    fncomstati = 27,
    fnmouseon = 28,
    fnmousex = 29,
    fnmousey = 30,
    fnmouseb = 31,
    // Extensions of the dialect: codes kept apart from the dialect's own.
    fnsqr = 60,
    fnsin = 61,
    fncos = 62,
    fntan = 63,
    fnatn = 64,
    fnlog = 65,
    fnexp = 66,
    fnsgn = 67,
    fnrndclassic = 68, // RND of a classic program: 0 <= RND < 1, an argument is ignored
    fnintwhole = 69,   // INT of a program of the old books: over the whole single range
    fnfixwhole = 70,   // FIX of a program of the old books: over the whole single range
    fnrndbooks = 71,   // RND(X) of a program of the old books: 0 the last number again, below 0 reseeds
    fnrndbooks0 = 72,  // RND of a program of the old books, without an argument: the next number
    fncint = 73,       // CINT of a program of the old books: rounded, a half away from 0; 2003 past 16 bits
    fninkey = 100,
    fnchr = 101,
    fnright = 102,
    fnleft = 103,
    fnmid = 104, // also the target of the MID$ statement
    fnstr = 105,
    fnstring = 106,
    fnspace = 107,
    fntime = 108,
    fndate = 109,
    fndir0 = 110, // DIR$ without parentheses
    fndir1 = 111,
    fndir2 = 112,
    fnucase = 113,
    fntab = 114,
    fninput1 = 115, // INPUT$(n)
    fninput2 = 116, // INPUT$(n, f)
    fnhex = 117,    // HEX$ of a program of the old books
    fnoct = 118,    // OCT$ of a program of the old books
};

// How the compiler recognises a function's name at the start of an operand
// text, by what may follow the name.
enum functionnaming : uint8_t {
    fnvariant = 0,  // never named in the source: a form chosen by its argument count
    fnnamed,        // the end of the operand, or its argument list
    fnprefix,       // anything: every operand that begins with the name (CSRLIN, POS, RND, DIR$)
    fnnamedalone,   // only the end of the operand (INKEY$ takes no arguments)
    fnnamedorblank, // as fnnamed, or a blank
    fnnamedorclose, // as fnnamed, or the "]" closing a list it stands in
    fnnamedcall,    // only with its argument list: written alone the name is a variable
};

struct functioninfo {
    const char* name = nullptr; // nullptr: not a function code
    int8_t args = 0;            // argument references that follow the function ref
    functionnaming naming = fnvariant;
    // The code of the same function written with another argument count
    // (INSTR with 3 or 2, INPUT$ with 1 or 2, DIR$ with 0, 1 or 2); 0: none.
    uint16_t alternative = 0;
    bool ignoresargs = false; // an argument list written in the source is dropped
    // An extension of the dialect: not a function under --strict, nor where
    // the program dimensioned an array of the same name.
    bool extension = false;
};

// The one table of function facts: the compiler recognises names and
// counts arguments from it, the evaluator dispatches from it and the walker
// steps over the arguments. The compiler tries the named codes in
// ascending order, so a name that begins another (INT, INSTR) comes first.
constexpr std::array<functioninfo, 256> makefunctiontable() {
    std::array<functioninfo, 256> t{};
    t[fnasc] = {"ASC", 1, fnnamed};
    t[fnint] = {"INT", 1, fnnamed};
    t[fnlen] = {"LEN", 1, fnnamed};
    t[fnval] = {"VAL", 1, fnnamed};
    t[fncsrlin] = {"CSRLIN", 0, fnprefix};
    t[fnpos] = {"POS", 1, fnprefix};
    t[fnrnd] = {"RND", 0, fnprefix, 0, true};
    t[fneof] = {"EOF", 1, fnnamed};
    t[fnfreemem] = {"FREEMEM", 0, fnnamed, 0, true};
    t[fntimer] = {"TIMER", 0, fnnamed};
    t[fnostype] = {"OSTYPE", 0, fnnamed};
    t[fninstr3] = {"INSTR", 3, fnnamed, fninstr2};
    t[fninstr2] = {"INSTR", 2};
    t[fnabs] = {"ABS", 1, fnnamed};
    t[fnfix] = {"FIX", 1, fnnamed};
    t[fnloc] = {"LOC", 1, fnnamed};
    t[fncomstati] = {"COMSTATI", 1, fnnamed};
    t[fnmouseon] = {"MOUSEON", 0, fnnamed};
    t[fnmousex] = {"MOUSEX", 0, fnnamed};
    t[fnmousey] = {"MOUSEY", 0, fnnamed};
    t[fnmouseb] = {"MOUSEB", 0, fnnamed};
    t[fnsqr] = {"SQR", 1, fnnamedcall, 0, false, true};
    t[fnsin] = {"SIN", 1, fnnamedcall, 0, false, true};
    t[fncos] = {"COS", 1, fnnamedcall, 0, false, true};
    t[fntan] = {"TAN", 1, fnnamedcall, 0, false, true};
    t[fnatn] = {"ATN", 1, fnnamedcall, 0, false, true};
    t[fnlog] = {"LOG", 1, fnnamedcall, 0, false, true};
    t[fnexp] = {"EXP", 1, fnnamedcall, 0, false, true};
    t[fnsgn] = {"SGN", 1, fnnamedcall, 0, false, true};
    t[fnrndclassic] = {"RND", 0, fnvariant, 0, true};
    t[fnintwhole] = {"INT", 1, fnvariant};
    t[fnfixwhole] = {"FIX", 1, fnvariant};
    t[fnrndbooks] = {"RND", 1, fnvariant, fnrndbooks0};
    t[fnrndbooks0] = {"RND", 0, fnvariant};
    t[fncint] = {"CINT", 1, fnvariant};
    t[fninkey] = {"INKEY$", 0, fnnamedalone};
    t[fnchr] = {"CHR$", 1, fnnamed};
    t[fnright] = {"RIGHT$", 2, fnnamed};
    t[fnleft] = {"LEFT$", 2, fnnamedorblank};
    t[fnmid] = {"MID$", 3, fnnamed};
    t[fnstr] = {"STR$", 1, fnnamed};
    t[fnstring] = {"STRING$", 2, fnnamed};
    t[fnspace] = {"SPACE$", 1, fnnamed};
    t[fntime] = {"TIME$", 0, fnnamed};
    t[fndate] = {"DATE$", 0, fnnamedorclose};
    t[fndir0] = {"DIR$", 0, fnprefix, fndir1};
    t[fndir1] = {"DIR$", 1, fnvariant, fndir2};
    t[fndir2] = {"DIR$", 2};
    t[fnucase] = {"UCASE$", 1, fnnamed};
    t[fntab] = {"TAB", 1, fnnamed};
    t[fninput1] = {"INPUT$", 1, fnnamed, fninput2};
    t[fninput2] = {"INPUT$", 2};
    t[fnhex] = {"HEX$", 1, fnvariant};
    t[fnoct] = {"OCT$", 1, fnvariant};
    return t;
}
inline constexpr std::array<functioninfo, 256> functiontable = makefunctiontable();

// Facts about a function code; codes outside the table read no arguments.
inline const functioninfo& getfunctioninfo(uint16_t code) {
    static constexpr functioninfo none{};
    return code < functiontable.size() ? functiontable[code] : none;
}
inline bool isstringfunction(uint16_t code) { return code >= 100; }

} // namespace common
