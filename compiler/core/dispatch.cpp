// The statement dispatch: which compiler handles each statement type the
// preprocessor leaves behind (a token byte or '='), and which compilers the
// preprocessor calls itself when it recognises their keyword.
#include "compiler/core/compiler.h"

namespace compiler {

void nostatement(compilestate&) {}

namespace {

constexpr std::array<statementcompiler, 256> makedispatchtable() {
    std::array<statementcompiler, 256> t{};
    for (auto& e : t) e = nostatement;
    t[61] = doassign;     // assignment, also after LET and LSET
    t[203] = doendif;    // END IF
    t[205] = doelse;     // ELSE
    t[202] = doifblock;  // IF (block, and single-line after its rewrite)
    t[204] = doelseif;   // ELSEIF
    t[201] = dogoto;     // GOTO
    t[224] = dogoto;     // RESTORE
    t[212] = dogoto;     // GOSUB
    t[213] = dotoken;     // RETURN
    t[214] = dotoken;     // STOP
    t[221] = dotoken;     // CLS
    t[222] = dotoken;     // BEEP
    t[223] = dodata;      // DATA
    t[207] = handledim;   // DIM
    t[228] = setupcolor;  // COLOR
    t[215] = dolocate;    // LOCATE
    t[242] = doseterrlevel; // SETERRLEVEL
    t[226] = doprintf;    // PRINT USING
    t[233] = doprintf;    // PRINT # USING
    t[244] = doget;       // GET
    t[245] = doput;       // PUT
    t[229] = doopen;      // OPEN
    t[231] = doclose;     // CLOSE
    t[200] = doprint;     // PRINT
    t[232] = doprint;     // PRINT #
    t[250] = doprint;     // WRITE, WRITE #
    t[225] = doread;      // READ
    t[210] = doinput;     // INPUT, LINE INPUT
    t[237] = doinput;     // INPUT;
    t[238] = doinput;     // INPUT #
    t[243] = doinput;     // LINE INPUT #
    return t;
}
constexpr std::array<statementcompiler, 256> dispatchtable = makedispatchtable();

constexpr inlinecompilers inlines{
    .dofor = dofor,
    .makenextstuff = makenextstuff,
    .doif = doif,
    .readmultiple = readmultiple,
    .doscrollarea = nostatement,
    .domainmenu = nostatement,
    .doaddsubmenu = nostatement,
    .domenuitem = nostatement,
    .docbutton = nostatement,
    .dobutton = nostatement,
    .dosetcom = nostatement,
    .filestuff = filestuff,
    .dochain = dochain,
    .dofield = dofield,
    .docommon = docommon,
};

} // namespace

void dispatchstatement(compilestate& cs) { dispatchtable[uint8_t(cs.mainthing)](cs); }

const inlinecompilers& inlinetable() { return inlines; }

} // namespace compiler
