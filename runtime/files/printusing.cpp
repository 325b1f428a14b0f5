// PRINT USING as a statement (226, 227, 230, and 233 on a channel): the
// format and its fields (console/using.cpp) written to the screen, the
// printer or the channel of the # prefix.
#include "common/opcodes.h"
#include "runtime/console/console.h"
#include "runtime/core/core.h"
#include "runtime/files/files.h"

namespace runtime {

namespace {

// Where a PRINT USING statement writes: the channel of PRINT # USING (its
// number was taken from the # prefix by 233), else the screen, or the
// printer while LPRINT's echo is on.
const outputdest& usingdest(filesrun& rt) {
    int n = rt.console.printusing.usingfile;
    if (n == 0) return printdest(rt);
    rt.files.currentfile = n;
    return channeldest();
}

} // namespace

// 226 (PRINT USING) and 233 (PRINT # USING): E format. A string result
// becomes the format and its text up to the first field is written; any
// other result leaves no field.
void rtprintu(filesrun& rt, int rtcmd) {
    evaluate(rt, rtcmd);
    common::operandref r = nextref(rt);
    datum format;
    getdata(rt, r, format);
    usingstate& u = rt.console.printusing;
    u.usingfile = rtcmd == common::opfprintusing ? rt.files.currentfile : 0;
    if (!common::isstringkind(r.type, r.number)) {
        clearusing(u);
        return;
    }
    std::string literal;
    if (rt.core.books) {
        u.classicformat = format.text;
        u.classicp = 0;
        literal = classicliteral(u);
    } else {
        setusing(u, format.text, literal);
    }
    usingdest(rt).put(rt, literal);
}

namespace {

// 227, 230 of a classic program (classicitem).
void classicusingitem(filesrun& rt, int rtcmd) {
    usingstate& u = rt.console.printusing;
    evaluate(rt, rtcmd);
    common::operandref r = nextref(rt);
    datum item;
    getdata(rt, r, item);
    const outputdest& d = usingdest(rt);
    std::string lead, text;
    int status = classicitem(u, item, common::isstringkind(r.type, r.number), lead, text);
    if (status != errusingfield) d.put(rt, lead); // a format with no field shows its text once
    if (status != 0) {
        displayrterror(rt, status);
        return;
    }
    d.put(rt, text);
    d.put(rt, classicliteral(u));
    if (rtcmd == common::opprintulast) d.endusing(rt);
}

} // namespace

// 227, 230: E item. The item takes the next field; 230 ends the line after
// the literal text that follows the field.
void rtprintuc(filesrun& rt, int rtcmd) {
    if (rt.core.books) {
        classicusingitem(rt, rtcmd);
        return;
    }
    usingstate& u = rt.console.printusing;
    usingfield f = readusingfield(u);
    evaluate(rt, rtcmd);
    common::operandref r = nextref(rt);
    datum item;
    getdata(rt, r, item);
    const outputdest& d = usingdest(rt);
    if (common::isstringkind(r.type, r.number))
        d.put(rt, item.text); // strings are not shaped by the field
    else
        d.put(rt, formatusing(item.number, f.w, f.d, f.k, f.formatstring));
    std::string literal;
    nextusingliteral(u, f, literal);
    d.put(rt, literal);
    if (rtcmd == common::opprintulast) d.endusing(rt);
}

} // namespace runtime
