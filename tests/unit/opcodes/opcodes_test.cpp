// The opcode list against the tables that name opcodes: the layout table
// made from it, the run time's statement table and the compiler's
// statement table.
#include <gtest/gtest.h>

#include <set>

#include "common/opcodes.h"
#include "compiler/core/compiler.h"
#include "runtime/shell/shell.h"

namespace {

std::set<int> listed() { return {std::begin(common::opcodelist), std::end(common::opcodelist)}; }

TEST(Opcodes, TheLayoutTableHoldsTheListAndNothingElse) {
    std::set<int> list = listed();
    EXPECT_EQ(list.size(), std::size(common::opcodelist)); // no opcode listed twice
    for (int op = 0; op < 256; ++op)
        EXPECT_EQ(common::opcodetable[size_t(op)].layout != nullptr, list.count(op) == 1) << op;
}

TEST(Opcodes, EveryOpcodeAnImageMayHoldHasAHandler) {
    for (uint8_t op : common::opcodelist) {
        bool handled = runtime::optable[op] != runtime::badopcode;
        EXPECT_EQ(handled, common::opcodetable[op].inimage) << common::opcodetable[op].name;
    }
    for (int op = 0; op < 256; ++op)
        if (!common::isknownopcode(uint8_t(op))) {
            EXPECT_EQ(runtime::optable[size_t(op)], runtime::badopcode) << op;
        }
}

// The block IF tokens (ELSEIF, ELSE, END IF) are opcodes of the list that
// the compiler rewrites into IF and GOTO, never writes, and no handler runs;
// every other opcode of the statement table has a handler.
TEST(Opcodes, TheCompilersStatementTableNamesOnlyListedOpcodes) {
    std::set<int> list = listed();
    int handled = 0;
    for (const compiler::statementlayout& row : compiler::statementtable()) {
        if (row.opcode == 0) continue; // no opcode of its own
        const char* what = row.keyword ? row.keyword : common::opcodetable[row.opcode].name;
        ASSERT_EQ(list.count(row.opcode), 1u) << int(row.opcode);
        bool tokenonly =
            row.opcode == common::opendif || row.opcode == common::opelseif || row.opcode == common::opelse;
        EXPECT_EQ(common::opcodetable[row.opcode].inimage, !tokenonly) << what;
        if (!tokenonly) {
            EXPECT_NE(runtime::optable[row.opcode], runtime::badopcode) << what;
            ++handled;
        }
    }
    EXPECT_GT(handled, 40); // the table was read
}

} // namespace
