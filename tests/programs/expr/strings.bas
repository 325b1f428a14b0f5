' Strings compare by length first (a shorter string is the lesser), then
' byte by byte; + joins them.
A$ = "abc": B$ = "abd": C$ = "b": D$ = "abcd"
PRINT "abc<abd "; A$ < B$
PRINT "abd<abc "; B$ < A$
PRINT "abc=abc "; A$ = "abc"
PRINT "b<abc "; C$ < A$
PRINT "abcd>b "; D$ > C$
PRINT "abc<>abd "; A$ <> B$
PRINT "abc>=abc "; A$ >= "abc"
PRINT "join "; A$ + D$ + "!"
E$ = A$ + C$
PRINT "E$ = "; E$
