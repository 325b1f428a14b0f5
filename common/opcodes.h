// Statement opcodes and their operand layouts. This table is the one
// description of what follows each opcode: the interpreter's handlers
// consume exactly these operands in this order, and the walker (walk.h)
// steps over them for the link pass, image validation and the disassembler.
//
// Layout letters:
//   E  expression block and its result reference (with subscripts/arguments)
//   L  label reference: 0, 0, target (a label number before the link pass)
//   V  operand reference of exactly 3 bytes (FOR's loop variable)
//   B  one byte
//   W  16-bit word
//   N  a count byte n, then n times E (DIM's upper bounds)
//   D  DATA item text up to a 0 byte, then 0, 0 and the next DATA offset
//   T  a count byte n, then n times L (the targets of ON ... GOTO)
//
// Opcodes 160 and up are extensions of the dialect (ON, RANDOMIZE); only a
// program that uses an extension contains them.
#pragma once

#include <array>
#include <cstdint>

namespace common {

enum opcode : uint8_t {
    opend = 0,          // end of program
    opchain = 2,        // E file name
    opfield = 3,        // E width, E target: FIELD, first entry
    opfieldnext = 4,    // E width, E target: FIELD, each further entry
    opputrec = 5,       // E n, E record
    opputrecx = 6,      // E n, E record, E x
    opgetrec = 7,       // E n, E record
    opgetrecx = 8,      // E n, E record, E x
    opsetcom = 10,      // E n, E settings
    opcbutton = 11,     // 11 x E
    opdbutton = 12,     // E button
    opradioon = 13,     // E button
    opradiooff = 14,    // E button
    opscrollarea = 15,  // 4 x E
    opmainmenu = 16,    // 6 x E
    opaddsubmenu = 17,  // 3 x E
    opmenuitemgray = 18,// E item
    opmenuitemon = 19,  // E item
    opassign = 61,      // E source, E target
    opongoto = 160,     // E selector, B 1: out of range is an error, T targets
    opongosub = 161,    // E selector, B 1: out of range is an error, T targets
    oprandomize = 162,  // E seed: RND starts a sequence of its own
    opclockseed = 163,  // - RANDOMIZE alone: seeded from the clock
    opclassic = 164,    // B OPTION BASE: a classic program from here on (see procclassic)
    opinputlist = 165,  // N the variables: INPUT of a classic program, one reply line for all
    opprint = 200,      // E item, then end of line
    opgoto = 201,       // L target
    opif = 202,         // E condition, L false target
    opendif = 203,      // never written: no operands
    opelseif = 204,     // never written: no operands
    opelse = 205,       // never written: no operands
    opprintsemi = 206,  // E item followed by ';' (also INPUT's prompt)
    opdim = 207,        // B type, W array number, N upper bounds
    opunused208 = 208,  // never written: no operands
    opprintcomma = 209, // E item followed by ','
    opinput = 210,      // E variable: INPUT, last variable
    oplineinput = 211,  // E string variable: LINE INPUT from the keyboard, the whole line
    opgosub = 212,      // L target
    opreturn = 213,     // -
    opstop = 214,       // -
    oplocate = 215,     // E row, E column, E cursor
    opcls = 221,        // -
    opbeep = 222,       // -
    opdata = 223,       // D item text, 0, 0 0 next DATA offset
    oprestore = 224,    // L DATA statement
    opread = 225,       // E variable
    opprintusing = 226, // E format
    opprintuc = 227,    // E item followed by a separator
    opcolor = 228,      // E foreground, E background
    opopen = 229,       // E name, E file number, E record length, B mode, B 0, B 0
    opprintulast = 230, // E last item
    opclose = 231,      // E file number (0 for all)
    opfprint = 232,     // E item, then end of line
    opfprintusing = 233,// E format: PRINT # USING, on the channel of the # prefix
    opfprintsemi = 234, // E item followed by ';'
    opfprintcomma = 235,// E item followed by ','
    opfilenum = 236,    // E file number: selects the current file
    opinputcomma = 237, // E variable followed by ','
    opfinput = 238,     // E variable
    opfor = 239,        // E start, E limit, E step, V loop variable, L exit
    opnext = 240,       // -
    oplprint = 241,     // - printer echo on
    opseterrlevel = 242,// E level
    opflineinput = 243, // E variable
    opgetfile = 244,    // E file number
    opputfile = 245,    // E file number
    opmkdir = 246,      // E path
    oprmdir = 247,      // E path
    opkill = 248,       // E file name
    oplprintend = 249,  // - printer echo off
    opwrite = 250,      // E last item
    opwritesep = 251,   // E item followed by a separator
    oplset = 252,       // E source, E target
};

struct opcodeinfo {
    const char* name = nullptr;   // nullptr: not an opcode of the bytecode
    const char* layout = nullptr; // operand layout letters, see above
};

constexpr std::array<opcodeinfo, 256> makeopcodetable() {
    std::array<opcodeinfo, 256> t{};
    t[opend] = {"END", ""};
    t[opchain] = {"CHAIN", "E"};
    t[opfield] = {"FIELD", "EE"};
    t[opfieldnext] = {"FIELD+", "EE"};
    t[opputrec] = {"PUT", "EE"};
    t[opputrecx] = {"PUT", "EEE"};
    t[opgetrec] = {"GET", "EE"};
    t[opgetrecx] = {"GET", "EEE"};
    t[opsetcom] = {"SETCOM", "EE"};
    t[opcbutton] = {"CBUTTON", "EEEEEEEEEEE"};
    t[opdbutton] = {"DBUTTON", "E"};
    t[opradioon] = {"RADIOON", "E"};
    t[opradiooff] = {"RADIOOFF", "E"};
    t[opscrollarea] = {"SCROLLAREA", "EEEE"};
    t[opmainmenu] = {"MAINMENU", "EEEEEE"};
    t[opaddsubmenu] = {"ADDSUBMENU", "EEE"};
    t[opmenuitemgray] = {"MENUITEMGRAY", "E"};
    t[opmenuitemon] = {"MENUITEMON", "E"};
    t[opassign] = {"LET", "EE"};
    t[opongoto] = {"ONGOTO", "EBT"};
    t[opongosub] = {"ONGOSUB", "EBT"};
    t[oprandomize] = {"RANDOMIZE", "E"};
    t[opclockseed] = {"RANDOMIZE", ""};
    t[opclassic] = {"CLASSIC", "B"};
    t[opinputlist] = {"INPUTLIST", "N"};
    t[opprint] = {"PRINT", "E"};
    t[opgoto] = {"GOTO", "L"};
    t[opif] = {"IF", "EL"};
    t[opendif] = {"(203)", ""};
    t[opelseif] = {"(204)", ""};
    t[opelse] = {"(205)", ""};
    t[opprintsemi] = {"PRINT;", "E"};
    t[opdim] = {"DIM", "BWN"};
    t[opunused208] = {"(208)", ""};
    t[opprintcomma] = {"PRINT,", "E"};
    t[opinput] = {"INPUT", "E"};
    t[oplineinput] = {"LINEINPUT", "E"};
    t[opgosub] = {"GOSUB", "L"};
    t[opreturn] = {"RETURN", ""};
    t[opstop] = {"STOP", ""};
    t[oplocate] = {"LOCATE", "EEE"};
    t[opcls] = {"CLS", ""};
    t[opbeep] = {"BEEP", ""};
    t[opdata] = {"DATA", "D"};
    t[oprestore] = {"RESTORE", "L"};
    t[opread] = {"READ", "E"};
    t[opprintusing] = {"USING", "E"};
    t[opprintuc] = {"USING,", "E"};
    t[opcolor] = {"COLOR", "EE"};
    t[opopen] = {"OPEN", "EEEBBB"};
    t[opprintulast] = {"USINGEND", "E"};
    t[opclose] = {"CLOSE", "E"};
    t[opfprint] = {"PRINT#", "E"};
    t[opfprintusing] = {"USING#", "E"};
    t[opfprintsemi] = {"PRINT#;", "E"};
    t[opfprintcomma] = {"PRINT#,", "E"};
    t[opfilenum] = {"#", "E"};
    t[opinputcomma] = {"INPUT,", "E"};
    t[opfinput] = {"INPUT#", "E"};
    t[opfor] = {"FOR", "EEEVL"};
    t[opnext] = {"NEXT", ""};
    t[oplprint] = {"LPRINT", ""};
    t[opseterrlevel] = {"SETERRLEVEL", "E"};
    t[opflineinput] = {"LINEINPUT#", "E"};
    t[opgetfile] = {"GET", "E"};
    t[opputfile] = {"PUT", "E"};
    t[opmkdir] = {"MKDIR", "E"};
    t[oprmdir] = {"RMDIR", "E"};
    t[opkill] = {"KILL", "E"};
    t[oplprintend] = {"LPRINTEND", ""};
    t[opwrite] = {"WRITE", "E"};
    t[opwritesep] = {"WRITE,", "E"};
    t[oplset] = {"LSET", "EE"};
    return t;
}
inline constexpr std::array<opcodeinfo, 256> opcodetable = makeopcodetable();

// An opcode the walker and the interpreter know.
inline bool isknownopcode(uint8_t op) { return opcodetable[op].layout != nullptr; }

} // namespace common
