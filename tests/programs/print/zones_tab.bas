' Commas move to the zones at 15, 29, 43, 57 and 71; past 71 nothing is
' added. TAB moves on the same line, or to the next one when it is passed.
PRINT 1, 2, 3, 4, 5, 6
PRINT "fourteen chars", "X"
PRINT TAB(72); "A", "B"
PRINT "x"; TAB(10); "ten"
PRINT "twenty columns long."; TAB(10); "next line"
PRINT TAB(0); "tab 0"; TAB(-3); "|"
PRINT "a";
PRINT "b",
PRINT "c"
PRINT
PRINT "end"
