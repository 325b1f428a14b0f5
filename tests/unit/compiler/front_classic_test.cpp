// The scanner of classic programs: each line of the old books' spelling
// becomes the dialect's, and a word that only begins with a keyword stays
// a name.
#include <gtest/gtest.h>

#include "compiler/core/compiler.h"

using namespace compiler;

namespace {

std::string crunched(const std::string& line, std::array<char, 26>* letters = nullptr) {
    std::array<char, 26> none{};
    std::string s = line + "\n";
    crunchclassicline(s, letters ? *letters : none);
    EXPECT_EQ(s.back(), '\n');
    s.pop_back();
    return s;
}

TEST(ClassicScanner, SpellsTheLinesInTheDialectsWords) {
    const std::pair<const char*, const char*> cases[] = {
        // keywords run into names, numbers and strings
        {"10 PRINT\"HELLO\"", "10 PRINT \"HELLO\""},
        {"10 FORI=1TO9STEP2", "10 FOR I=1 TO 9 STEP 2"},
        {"10 FORI=ATOB", "10 FOR I=A TO B"},
        {"10 IFX>1THEN20", "10 IF X>1 THEN 20"},
        {"10 IF A$=\"Y\"THENPRINT\"OK\"", "10 IF A$=\"Y\" THEN PRINT \"OK\""},
        {"10 GOTO10", "10 GOTO 10"},
        {"10 NEXTJ", "10 NEXT J"},
        {"10GOSUB200", "10 GOSUB 200"},
        {"10 GO TO 30", "10 GOTO 30"},
        // names that begin with a keyword stay names
        {"10 SCORE=5:TOTAL=SCORE", "10 SCORE=5:TOTAL=SCORE"},
        {"10 FORMAT=1", "10 FORMAT=1"},
        // ? and adjacent PRINT items
        {"10 ?\"X=\"X", "10 PRINT \"X=\";X"},
        {"10 PRINT TAB(30)\"TITLE\"", "10 PRINT TAB(INT((30)+.5));\"TITLE\""},
        {"10 PRINT A$;SPC(3)", "10 PRINT A$;SPACE$(3);"},
        // conditions, operators, functions
        {"10 IF F THEN 20", "10 IF ( F)<>0 THEN 20"},
        {"10 IF A>0 AND B THEN 20", "10 IF ( A>0 AND B)<>0 THEN 20"},
        {"10 IF A<B THEN 20", "10 IF A<B THEN 20"},
        {"10 X=NOT A", "10 X=(-1-( A))"},
        {"10 X=A MOD B", "10 X=((A)-( B)*FIX((A)/( B)))"},
        {"10 B$=MID$(A$,3)", "10 B$=MID$(A$,3,255)"},
        {"10 X=A XOR B", "10 X=(((A) OR ( B))-((A) AND ( B)))"},
        // comments and DATA are left as written
        {"10 PRINT 1:REM ANY:THING", "10 PRINT 1"},
        {"10 DATA A B,\"C:D\",E", "10 DATA A B,\"C:D\",E"},
        // statements spelt as others
        {"10 SWAP A,B", "10 SWAP.T=A:A=B:B=SWAP.T"},
        {"10 OPEN \"O\",#1,\"F.TXT\"", "10 OPEN \"F.TXT\" FOR OUTPUT AS #1"},
        {"10 I%=7/2", "10 I%=CINT(7/2)"},
    };
    for (const auto& [line, want] : cases)
        EXPECT_EQ(crunched(line), want) << line;
}

TEST(ClassicScanner, DefintAndDefstrGiveNamesTheirSuffix) {
    std::array<char, 26> letters{};
    EXPECT_EQ(crunched("10 DEFINT I-K,N:DEFSTR S", &letters), "10 :");
    EXPECT_EQ(crunched("20 J=1:N=2:S=\"A\":X=3:L=LEN(S)", &letters),
              "20 J%=CINT(1):N%=CINT(2):S$=\"A\":X=3:L=LEN(S$)");
    crunched("30 DEFSNG A-Z", &letters);
    EXPECT_EQ(crunched("40 J=1", &letters), "40 J=1");
}

} // namespace
