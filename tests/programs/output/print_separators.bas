' PRINT separators: ";" joins, "," moves to the next zone, a trailing
' separator keeps the line open and PRINT alone ends it.
PRINT 5; -5; 0
PRINT 1, 2
PRINT "12345678901234", "X"
PRINT "A"; "B",
PRINT "C"
PRINT "D";
PRINT
PRINT "E", , "F": REM an empty item writes nothing
A = 1: B = 2: C = 3
PRINT A; B, C
PRINT "end"
