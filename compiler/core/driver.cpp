// The compile driver: the single pass over the source, the bytecode
// emitters and the end of a compile.
#include "compiler/core/compiler.h"

namespace compiler {

void emitbyte(compilestate& cs, int b) {
    if (cs.runtimefull) return;
    if (cs.runpoint >= cs.runpointmax || cs.runpoint >= cs.runtime.size()) {
        cs.runtimefull = true;
        error(cs, 221);
        return;
    }
    cs.runtime[cs.runpoint++] = uint8_t(b);
}

void emitword(compilestate& cs, int w) {
    emitbyte(cs, (w >> 8) & 255);
    emitbyte(cs, w & 255);
}

void emitref(compilestate& cs, int type, int number) {
    emitbyte(cs, type);
    emitword(cs, number);
}

// A label reference: 0, 0, then the label number; the link pass puts the
// label's offset in its place.
void numberinrun(compilestate& cs, int number) {
    emitbyte(cs, 0);
    emitbyte(cs, 0);
    emitword(cs, number);
}

void dotoken(compilestate& cs) { emitbyte(cs, cs.mainthing); }

} // namespace compiler
