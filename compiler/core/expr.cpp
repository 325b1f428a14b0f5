// The expression compiler (placeholder until it lands): pullexpression cuts
// one item out of a statement, evaluatestatement compiles nothing yet.
#include "compiler/core/compiler.h"

namespace compiler {

void pullexpression(compilestate& cs, int& p, const std::string& statement, int tflag) {
    cs.expression.assign(1, ' ');
    int i = p + 1;
    if (i >= int(statement.size()) || chr(statement, p) == '\n') {
        if (chr(statement, p) == '\n') i = p;
        cs.expression += "\n";
        p = i;
        return;
    }
    bool instring = false;
    int depth = 0;
    for (;; ++i) {
        uint8_t c = chr(statement, i);
        if (c == 0 || c == '\n') break;
        if (c == '"') instring = !instring;
        if (!instring) {
            if (c == '(') ++depth;
            if (c == ')' && depth > 0) --depth;
            if (depth == 0 && (c == ',' || (tflag == 1 && c == ' '))) break;
        }
        cs.expression += char(c);
    }
    cs.expression += "\n";
    p = i;
}

int evaluatestatement(compilestate&) { return 999; }

} // namespace compiler
