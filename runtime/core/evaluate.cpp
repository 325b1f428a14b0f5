// The expression evaluator: three-address operations into temporaries.
#include "runtime/core/core.h"

namespace runtime {

void evaluate(runstate& rt, int) {
    // Placeholder: steps over the block.
    rt.core.runpoint++;
    while (true) {
        uint8_t op = nextbyte(rt);
        if (op == common::exprend || rt.core.runpoint > rt.core.runtime.size()) break;
        rt.core.runpoint += 2;
        skipref(rt);
        skipref(rt);
    }
}

int16_t getintresult(runstate& rt) {
    datum d;
    getdata(rt, nextref(rt), d);
    return 0;
}
float getdresult(runstate& rt) {
    datum d;
    getdata(rt, nextref(rt), d);
    return d.number;
}
void getstringresult(runstate& rt, std::string& name1) {
    datum d;
    getdata(rt, nextref(rt), d);
    name1 = d.text;
}
int16_t intexpression(runstate& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    return getintresult(rt);
}
float floatexpression(runstate& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    return getdresult(rt);
}
void stringexpression(runstate& rt, int rtcmd, std::string& name1) {
    evaluate(rt, rtcmd);
    getstringresult(rt, name1);
}

} // namespace runtime
