' PRINT USING items: one field each, in order; strings print unshaped.
PRINT USING "## ##"; 1; 2; 3
PRINT USING "<#####>"; "abc"
PRINT USING "x=## y=##"; 5, 6
F$ = "(###)"
PRINT USING F$; 7
PRINT USING "##"; 8;
PRINT "|after"
PRINT USING 5; 9
PRINT USING "only text"; 1
PRINT USING "n=##"; 1 + 2 * 3
PRINT "end"
