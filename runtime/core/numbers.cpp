// Numeric variables and constants, arrays, and the general operand access.
#include "runtime/core/core.h"

namespace runtime {

void getdata(runstate& rt, common::operandref r, datum& out) {
    out.number = 0;
    out.text.clear();
    if (common::isarraykind(r.type)) pointtoarrayelement(rt, r.type, r.number);
    if (r.type == common::otfunction) callfunction(rt, r.number, out);
}
void putdata(runstate&, common::operandref, float) {}
void putintdata(runstate&, common::operandref, int16_t) {}
uint32_t pointtoarrayelement(runstate& rt, uint8_t, uint16_t) {
    int n = nextbyte(rt);
    for (int i = 0; i < n; ++i) skipref(rt);
    return 0;
}
int makedim(runstate&) { return 0; }
void morefreedata(runstate& rt, uint32_t) { displayrterror(rt, errarrayheap); }

} // namespace runtime
