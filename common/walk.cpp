// The bytecode walker, its validation pass and the disassembler.
#include "common/walk.h"

#include <cstdio>
#include <cstring>

#include "common/image.h"
#include "common/opcodes.h"
#include "common/operands.h"

namespace common {

namespace {
// Shared by the skip functions below, which want the cursor moved past the operands and have no
// use for the callbacks.
walkvisitor novisitor;
}

// Reads one reference and whatever hangs on it. An array reference is followed by a count byte and
// that many subscripts, while a function's argument count comes from the function table and is not
// in the bytecode. Each subscript or argument is itself a reference, so the function calls itself
// for nested ones.
void walkref(codecursor& c, walkvisitor& v) {
    size_t at = c.pos;
    operandref r = c.ref();
    v.ref(at, r);
    // -1 means the reference has no list at all. A count of 0 still reports an empty list, as for
    // TIMER, which takes no arguments.
    int count = -1;
    if (isarraykind(r.type))
        count = c.byte();
    else if (r.type == otfunction)
        count = getfunctioninfo(r.number).args;
    if (count < 0) return;
    // Nesting costs native stack, so its depth is capped. The flag is never cleared here: it ends
    // the enclosing loops and makes walkstatement report walktoodeep.
    if (c.depth >= maxnesting) {
        c.toodeep = true;
        return;
    }
    ++c.depth;
    v.listbegin(count);
    for (int i = 0; i < count && !c.overrun && !c.toodeep; ++i)
        walkref(c, v);
    v.listend();
    --c.depth;
}

// An empty block leaves the loop on its first byte, so only the result reference is walked. The
// closing callbacks run even when the loop stops on an error, which keeps begin and end calls
// paired for the visitor.
void walkexpression(codecursor& c, walkvisitor& v) {
    c.byte(); // the block marker, stepped over as the evaluator does
    v.exprbegin();
    for (;;) {
        uint8_t op = c.byte();
        // Without the overrun test, a block whose 254 is missing would have no other way to end
        // the loop.
        if (op == exprend || c.overrun || c.toodeep) break;
        uint8_t mode = c.byte();
        uint8_t slot = c.byte();
        v.operation(op, mode, slot);
        walkref(c, v);
        walkref(c, v);
        v.operationend();
    }
    v.exprresult();
    walkref(c, v);
    v.exprend();
}

// Follows the opcode's layout string letter by letter. IF, with "EL", walks one expression and
// then reads one label; an empty layout reads nothing.
void walkoperands(codecursor& c, uint8_t op, walkvisitor& v) {
    const char* layout = opcodetable[op].layout;
    if (!layout) return;
    for (const char* l = layout; *l && !c.overrun && !c.toodeep; ++l) {
        switch (*l) {
        case 'E': walkexpression(c, v); break;
        case 'L': {
            // The position is saved before the read moves the cursor, so the visitor learns where
            // the label's bytes begin.
            size_t at = c.pos;
            v.label(at, c.label());
            break;
        }
        case 'V': {
            size_t at = c.pos;
            // Reads the bare reference and not walkref's form: V is exactly 3 bytes, with no list
            // after it whatever its type.
            v.ref(at, c.ref());
            break;
        }
        case 'B': v.byteoperand(c.byte()); break;
        case 'W': v.wordoperand(c.word()); break;
        case 'N': {
            int n = c.byte();
            // The count goes to the visitor as a plain byte before its items. A DIM with two upper
            // bounds gives 2, then two expressions.
            v.byteoperand(uint8_t(n));
            for (int i = 0; i < n && !c.overrun && !c.toodeep; ++i)
                walkexpression(c, v);
            break;
        }
        case 'T': {
            int n = c.byte();
            v.byteoperand(uint8_t(n));
            for (int i = 0; i < n && !c.overrun; ++i) {
                size_t at = c.pos;
                v.label(at, c.label());
            }
            break;
        }
        case 'D': {
            size_t at = c.pos;
            while (c.byte() != 0 && !c.overrun) {
            }
            // The cursor now stands behind the terminating 0, which is not part of the text: for
            // "AB" it has moved 3 bytes and the length is 2.
            size_t len = c.pos - at - 1;
            // The 0, 0 and next offset that follow the text have the same shape as a label, so the
            // label reader takes them.
            uint16_t next = c.label();
            v.data(at, len, next);
            break;
        }
        }
    }
}

// Walks one statement and leaves the cursor at the next one when it returns walkok. The opcode is
// reported before it is judged, so a visitor also sees the end marker and unknown opcodes. After
// any failure the cursor may stand inside a statement.
walkstatus walkstatement(codecursor& c, walkvisitor& v) {
    size_t offset = c.pos;
    uint8_t op = c.byte();
    if (c.overrun) return walkoverrun;
    v.statement(offset, op);
    if (op == opend) return walkfinished;
    if (!isknownopcode(op)) return walkbadopcode;
    walkoperands(c, op, v);
    if (c.toodeep) return walktoodeep;
    if (c.overrun) return walkoverrun;
    return walkok;
}

void skipref(codecursor& c) { walkref(c, novisitor); }
void skipexpression(codecursor& c) { walkexpression(c, novisitor); }
void skipoperands(codecursor& c, uint8_t op) { walkoperands(c, op, novisitor); }

namespace {

// Checks every reference against the image's tables.
struct validator : walkvisitor {
    const programimage& img;
    size_t codesize;
    // Set by any callback and never reset. The callbacks cannot stop the walk themselves, so
    // validateimage looks at this after each statement.
    bool bad = false;
    explicit validator(const programimage& i) : img(i), codesize(i.bytecode.size()) {}

    void ref(size_t, operandref r) override {
        size_t limit = 0;
        switch (r.type) {
        case otfloatconst: limit = img.floatconsts.size(); break;
        case otstringvar: limit = img.stringvarcount; break;
        case otfloatvar: limit = img.floatvarcount; break;
        case otfloatarray:
        case otstringarray:
        case otintarray: limit = maxarraysinimage; break;
        case otintvar: limit = img.intvarcount; break;
        case otintconst: limit = img.intconsts.size(); break;
        case otliteral: {
            uint16_t s, l;
            // Only success matters here; the start and length it delivers are dropped.
            if (!getliteral(img, r.number, s, l)) bad = true;
            return;
        }
        case otfloattemp:
        case otstringtemp:
        case otinttemp: limit = maxtemps; break;
        case otfunction:
            // A code without a table entry, such as 2, has no name and is refused.
            if (!getfunctioninfo(r.number).name) bad = true;
            return;
        default: return; // reads as 0; harmless
        }
        // Numbers count from 0: with 5 variables 0 to 4 pass, and with none every reference of
        // that kind fails.
        if (r.number >= limit) bad = true;
    }
    void operation(uint8_t, uint8_t, uint8_t slot) override {
        if (slot >= maxtemps) bad = true;
    }
    void label(size_t, uint16_t value) override {
        // Targets are offsets at this stage, so this check fits linked bytecode, not label
        // numbers. An offset equal to the code size is already outside.
        if (value >= codesize) bad = true;
    }
    void data(size_t, size_t, uint16_t next) override {
        if (next >= codesize) bad = true;
    }
};

} // namespace

// Returns 0 for a well-formed image and the malformed code otherwise. The tables are checked
// first, then the bytecode is walked once from its start. Reaching the end opcode is the only way
// to succeed, so code that runs out without one is refused.
int validateimage(const programimage& img) {
    constexpr int malformed = 235;
    // Checks every whole directory entry, including those that no reference in the bytecode uses.
    for (uint16_t k = 0; k < img.sliteralpbuf.size() / literalentrysize; ++k) {
        uint16_t s, l;
        if (!getliteral(img, k, s, l)) return malformed;
    }
    // 0 is accepted whatever the code size is; any other offset must lie inside the bytecode.
    if (img.firstdatapointer >= img.bytecode.size() && img.firstdatapointer != 0) return malformed;
    if (img.endcomarray > maxarraysinimage) return malformed;
    validator v(img);
    codecursor c{img.bytecode.data(), img.bytecode.size()};
    for (;;) {
        walkstatus s = walkstatement(c, v);
        if (v.bad) return malformed;
        if (s == walkfinished) return 0;
        if (s != walkok) return malformed;
    }
}

namespace {

const char* operatorname(uint8_t op) {
    switch (op) {
    case bomul: return "*";
    case boadd: return "+";
    case bosub: return "-";
    case bodiv: return "/";
    case bolt: return "<";
    case boeq: return "=";
    case bogt: return ">";
    case boidiv: return "\\";
    case bopow: return "^";
    case boor: return "OR";
    case boge: return ">=";
    case boand: return "AND";
    case bole: return "<=";
    case bone: return "<>";
    // Such codes perform no operation at run time, yet they can occur in a listing.
    default: return "?";
    }
}

// Renders each statement as one line of text.
struct lister : walkvisitor {
    const uint8_t* code;
    const programimage* img;
    std::string out;
    // Callbacks append to this line, and the next statement moves it to the output. An integer
    // assignment at offset 0 could read "    0  LET { } ic0=5 { } iv2": each pair of braces is an
    // empty expression block, followed by its result.
    std::string line;
    int operand = 0; // operands of the current operation already written

    lister(const uint8_t* c, const programimage* i) : code(c), img(i) {}

    void add(const char* s) { line += s; }
    // The format must hold exactly one %ld, since the value is always passed as a long.
    void addf(const char* fmt, long v) {
        char b[32];
        std::snprintf(b, sizeof b, fmt, v);
        line += b;
    }
    void flush() {
        // The test keeps the first statement, which flushes before anything was written, from
        // producing a blank line.
        if (!line.empty()) out += line + "\n";
        line.clear();
    }

    void statement(size_t offset, uint8_t op) override {
        flush();
        addf("%5ld  ", long(offset));
        const char* name = opcodetable[op].name;
        if (name)
            add(name);
        else
            addf("?%ld", op);
    }
    void exprbegin() override { add(" {"); }
    void operation(uint8_t op, uint8_t mode, uint8_t slot) override {
        add(" (");
        add(operatorname(op));
        add(mode == modeinteger ? " i" : " f");
        addf("%ld", slot);
    }
    void operationend() override { add(")"); }
    void exprresult() override { add(" }"); }
    // Writes a kind prefix and the number, then the value if an image is at hand and the number is
    // in range. Integer constant 3 holding 10 becomes "ic3=10", and an element of float array 2
    // becomes "fa2( iv0 )" once the list callbacks have added their part.
    void ref(size_t, operandref r) override {
        add(" ");
        const char* prefix = nullptr;
        switch (r.type) {
        case otfloatconst: prefix = "fc"; break;
        case otstringvar: prefix = "sv"; break;
        case otfloatvar: prefix = "fv"; break;
        case otfloatarray: prefix = "fa"; break;
        case otstringarray: prefix = "sa"; break;
        case otintvar: prefix = "iv"; break;
        case otintarray: prefix = "ia"; break;
        case otintconst: prefix = "ic"; break;
        case otliteral: prefix = "lit"; break;
        case otfloattemp: prefix = "ft"; break;
        case otstringtemp: prefix = "st"; break;
        case otinttemp: prefix = "it"; break;
        case otfunction: {
            const char* fname = getfunctioninfo(r.number).name;
            if (fname) {
                add(fname);
            } else {
                addf("fn%ld", r.number);
            }
            return;
        }
        default:
            addf("?%ld", r.type);
            addf(":%ld", r.number);
            return;
        }
        add(prefix);
        addf("%ld", r.number);
        // Without an image there are no tables to look values up in, so the bare number has to do.
        if (!img) return;
        if (r.type == otintconst && r.number < img->intconsts.size()) {
            addf("=%ld", img->intconsts[r.number]);
        } else if (r.type == otfloatconst && r.number < img->floatconsts.size()) {
            char b[40];
            std::snprintf(b, sizeof b, "=%.7g", double(img->floatconsts[r.number]));
            add(b);
        } else if (r.type == otliteral) {
            uint16_t s, l;
            if (getliteral(*img, r.number, s, l)) {
                add("=\"");
                // Appended by length, because literal text is not taken to end at a 0 byte.
                line.append(reinterpret_cast<const char*>(img->sliteralbuf.data() + s), l);
                add("\"");
            }
        }
    }
    void listbegin(int) override { add("("); }
    void listend() override { add(" )"); }
    void label(size_t, uint16_t value) override { addf(" ->%ld", value); }
    void byteoperand(uint8_t v) override { addf(" %ld", v); }
    void wordoperand(uint16_t v) override { addf(" %ld", v); }
    void data(size_t at, size_t len, uint16_t next) override {
        add(" \"");
        line.append(reinterpret_cast<const char*>(code + at), len);
        addf("\" next %ld", next);
    }
};

} // namespace

// Lists up to the end opcode or the first statement that cannot be walked. In the latter case the
// text so far is still returned, with the reason added to its last line.
std::string listbytecode(const uint8_t* code, size_t size, const programimage* img) {
    lister l(code, img);
    codecursor c{code, size};
    for (;;) {
        walkstatus s = walkstatement(c, l);
        if (s == walkok) continue;
        if (s == walkbadopcode) l.add("  (unknown opcode)");
        if (s == walkoverrun) l.add("  (runs past the end)");
        if (s == walktoodeep) l.add("  (nested too deeply)");
        break;
    }
    // The last statement has no successor to flush it.
    l.flush();
    return l.out;
}

} // namespace common
