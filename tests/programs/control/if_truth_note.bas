' A numeric variable alone as an IF condition gets a note: only -1 is
' true, so F = 1 does not take the branch. A comparison gets none.
F = 1
IF F THEN PRINT "F = 1 taken" ELSE PRINT "F = 1 not taken"
F% = -1
IF F% THEN PRINT "F% = -1 taken"
IF F <> 0 THEN PRINT "F <> 0 taken"
