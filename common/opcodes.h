// Statement opcodes and their operand layouts. The opcode list below is the
// one description of what follows each opcode: the interpreter's handlers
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

// The opcode list, the one place an opcode's facts are written: its name
// and number, its name in listings, its operand layout, and whether an
// image may hold it (false: never written, no handler runs it). The enum,
// the layout table and the run time's statement table are made from it.
// X(name, number, listing name, layout, in an image)   comment: the operands
// clang-format off
#define WTW_OPCODES(X) \
    X(opend, 0, "END", "", true)                     /* end of program */ \
    X(opchain, 2, "CHAIN", "E", true)                /* E file name */ \
    X(opfield, 3, "FIELD", "EE", true)               /* E width, E target: FIELD, first entry */ \
    X(opfieldnext, 4, "FIELD+", "EE", true)          /* E width, E target: FIELD, each further entry */ \
    X(opputrec, 5, "PUT", "EE", true)                /* E n, E record */ \
    X(opputrecx, 6, "PUT", "EEE", true)              /* E n, E record, E x */ \
    X(opgetrec, 7, "GET", "EE", true)                /* E n, E record */ \
    X(opgetrecx, 8, "GET", "EEE", true)              /* E n, E record, E x */ \
    X(opsetcom, 10, "SETCOM", "EE", true)            /* E n, E settings */ \
    X(opcbutton, 11, "CBUTTON", "EEEEEEEEEEE", true) /* 11 x E */ \
    X(opdbutton, 12, "DBUTTON", "E", true)           /* E button */ \
    X(opradioon, 13, "RADIOON", "E", true)           /* E button */ \
    X(opradiooff, 14, "RADIOOFF", "E", true)         /* E button */ \
    X(opscrollarea, 15, "SCROLLAREA", "EEEE", true)  /* 4 x E */ \
    X(opmainmenu, 16, "MAINMENU", "EEEEEE", true)    /* 6 x E */ \
    X(opaddsubmenu, 17, "ADDSUBMENU", "EEE", true)   /* 3 x E */ \
    X(opmenuitemgray, 18, "MENUITEMGRAY", "E", true) /* E item */ \
    X(opmenuitemon, 19, "MENUITEMON", "E", true)     /* E item */ \
    X(opassign, 61, "LET", "EE", true)               /* E source, E target */ \
    X(opongoto, 160, "ONGOTO", "EBT", true)          /* E selector, B 1: out of range is an error, T \
                                                        targets */ \
    X(opongosub, 161, "ONGOSUB", "EBT", true)        /* E selector, B 1: out of range is an error, T \
                                                        targets */ \
    X(oprandomize, 162, "RANDOMIZE", "E", true)      /* E seed: RND starts a sequence of its own */ \
    X(opclockseed, 163, "RANDOMIZE", "", true)       /* - RANDOMIZE alone: seeded from the clock */ \
    X(opclassic, 164, "CLASSIC", "B", true)          /* B OPTION BASE: a classic program from here on (see \
                                                        procclassic) */ \
    X(opinputlist, 165, "INPUTLIST", "N", true)      /* N the variables: INPUT of a classic program, one \
                                                        reply line for all */ \
    X(opinputprompt, 166, "INPUTPROMPT", "EBN", true) /* E prompt, B 1: "? " after it, N the variables: \
                                                        INPUT of a classic program with a prompt */ \
    X(opclassicfor, 167, "FOR", "EEEVL", true)       /* E start, E limit, E step, V loop variable, L exit: \
                                                        FOR of a classic program (procclassicfor) */ \
    X(opclassicnext, 168, "NEXT", "V", true)         /* V loop variable (type 0: none): NEXT of a classic \
                                                        program, its level found at run time */ \
    X(opclassicerase, 169, "ERASE", "W", true)       /* W array: ERASE of a classic program */ \
    X(opprint, 200, "PRINT", "E", true)              /* E item, then end of line */ \
    X(opgoto, 201, "GOTO", "L", true)                /* L target */ \
    X(opif, 202, "IF", "EL", true)                   /* E condition, L false target */ \
    X(opendif, 203, "(203)", "", false)              /* never written: no operands */ \
    X(opelseif, 204, "(204)", "", false)             /* never written: no operands */ \
    X(opelse, 205, "(205)", "", false)               /* never written: no operands */ \
    X(opprintsemi, 206, "PRINT;", "E", true)         /* E item followed by ';' (also INPUT's prompt) */ \
    X(opdim, 207, "DIM", "BWN", true)                /* B type, W array number, N upper bounds */ \
    X(opunused208, 208, "(208)", "", false)          /* never written: no operands */ \
    X(opprintcomma, 209, "PRINT,", "E", true)        /* E item followed by ',' */ \
    X(opinput, 210, "INPUT", "E", true)              /* E variable: INPUT, last variable */ \
    X(oplineinput, 211, "LINEINPUT", "E", true)      /* E string variable: LINE INPUT from the keyboard, \
                                                        the whole line */ \
    X(opgosub, 212, "GOSUB", "L", true)              /* L target */ \
    X(opreturn, 213, "RETURN", "", true)             /* - */ \
    X(opstop, 214, "STOP", "", true)                 /* - */ \
    X(oplocate, 215, "LOCATE", "EEE", true)          /* E row, E column, E cursor */ \
    X(opcls, 221, "CLS", "", true)                   /* - */ \
    X(opbeep, 222, "BEEP", "", true)                 /* - */ \
    X(opdata, 223, "DATA", "D", true)                /* D item text, 0, 0 0 next DATA offset */ \
    X(oprestore, 224, "RESTORE", "L", true)          /* L DATA statement */ \
    X(opread, 225, "READ", "E", true)                /* E variable */ \
    X(opprintusing, 226, "USING", "E", true)         /* E format */ \
    X(opprintuc, 227, "USING,", "E", true)           /* E item followed by a separator */ \
    X(opcolor, 228, "COLOR", "EE", true)             /* E foreground, E background */ \
    X(opopen, 229, "OPEN", "EEEBBB", true)           /* E name, E file number, E record length, B mode, B \
                                                        0, B 0 */ \
    X(opprintulast, 230, "USINGEND", "E", true)      /* E last item */ \
    X(opclose, 231, "CLOSE", "E", true)              /* E file number (0 for all) */ \
    X(opfprint, 232, "PRINT#", "E", true)            /* E item, then end of line */ \
    X(opfprintusing, 233, "USING#", "E", true)       /* E format: PRINT # USING, on the channel of the # \
                                                        prefix */ \
    X(opfprintsemi, 234, "PRINT#;", "E", true)       /* E item followed by ';' */ \
    X(opfprintcomma, 235, "PRINT#,", "E", true)      /* E item followed by ',' */ \
    X(opfilenum, 236, "#", "E", true)                /* E file number: selects the current file */ \
    X(opinputcomma, 237, "INPUT,", "E", true)        /* E variable followed by ',' */ \
    X(opfinput, 238, "INPUT#", "E", true)            /* E variable */ \
    X(opfor, 239, "FOR", "EEEVL", true)              /* E start, E limit, E step, V loop variable, L exit */ \
    X(opnext, 240, "NEXT", "", true)                 /* - */ \
    X(oplprint, 241, "LPRINT", "", true)             /* - printer echo on */ \
    X(opseterrlevel, 242, "SETERRLEVEL", "E", true)  /* E level */ \
    X(opflineinput, 243, "LINEINPUT#", "E", true)    /* E variable */ \
    X(opgetfile, 244, "GET", "E", true)              /* E file number */ \
    X(opputfile, 245, "PUT", "E", true)              /* E file number */ \
    X(opmkdir, 246, "MKDIR", "E", true)              /* E path */ \
    X(oprmdir, 247, "RMDIR", "E", true)              /* E path */ \
    X(opkill, 248, "KILL", "E", true)                /* E file name */ \
    X(oplprintend, 249, "LPRINTEND", "", true)       /* - printer echo off */ \
    X(opwrite, 250, "WRITE", "E", true)              /* E last item */ \
    X(opwritesep, 251, "WRITE,", "E", true)          /* E item followed by a separator */ \
    X(oplset, 252, "LSET", "EE", true)               /* E source, E target */
// clang-format on

enum opcode : uint8_t {
#define WTW_OPCODE_ENUM(name, number, text, layout, inimage) name = number,
    WTW_OPCODES(WTW_OPCODE_ENUM)
#undef WTW_OPCODE_ENUM
};

struct opcodeinfo {
    const char* name = nullptr;   // nullptr: not an opcode of the bytecode
    const char* layout = nullptr; // operand layout letters, see above
    bool inimage = false;         // the compiler writes it
};

constexpr std::array<opcodeinfo, 256> makeopcodetable() {
    std::array<opcodeinfo, 256> t{};
#define WTW_OPCODE_INFO(name, number, text, layout, inimage) t[name] = {text, layout, inimage};
    WTW_OPCODES(WTW_OPCODE_INFO)
#undef WTW_OPCODE_INFO
    return t;
}
inline constexpr std::array<opcodeinfo, 256> opcodetable = makeopcodetable();

// Every opcode of the list once: no number is given twice, and every
// layout is made of the letters above.
constexpr bool opcodelistsound() {
    std::array<int, 256> uses{};
#define WTW_OPCODE_USE(name, number, text, layout, inimage) ++uses[number];
    WTW_OPCODES(WTW_OPCODE_USE)
#undef WTW_OPCODE_USE
    for (int n : uses)
        if (n > 1) return false;
    for (const opcodeinfo& o : opcodetable)
        for (const char* p = o.layout; p && *p; ++p)
            if (*p != 'E' && *p != 'L' && *p != 'V' && *p != 'B' && *p != 'W' && *p != 'N' && *p != 'D' &&
                *p != 'T')
                return false;
    return true;
}
static_assert(opcodelistsound(), "an opcode number given twice, or a layout letter not described above");

// The opcodes of the list, in list order.
inline constexpr uint8_t opcodelist[] = {
#define WTW_OPCODE_NUMBER(name, number, text, layout, inimage) name,
    WTW_OPCODES(WTW_OPCODE_NUMBER)
#undef WTW_OPCODE_NUMBER
};

// An opcode the walker and the interpreter know.
inline bool isknownopcode(uint8_t op) { return opcodetable[op].layout != nullptr; }

} // namespace common
