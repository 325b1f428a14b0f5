' What WRITE # writes, INPUT # reads back whole: commas and blanks inside
' the quotes stay, numbers come back as numbers.
DIM N$(3), V(3)
N$(1) = "Smith, John": V(1) = 12.5
N$(2) = "  two leading, one trailing ": V(2) = -3
N$(3) = "": V(3) = 1E+20
OPEN "rt.txt" FOR OUTPUT AS #1
FOR I = 1 TO 3
WRITE #1, N$(I), V(I), "end"
NEXT I
CLOSE #1
OPEN "rt.txt" FOR INPUT AS #1
FOR I = 1 TO 3
INPUT #1, A$, X, E$
PRINT "["; A$; "]"; X; "["; E$; "] same:"; A$ = N$(I) AND X = V(I)
NEXT I
PRINT "EOF ="; EOF(1)
CLOSE
