' COMMON variables and arrays keep their values across CHAIN; the others
' start again at zero.
COMMON N%, T, S$, V()
DIM V(3)
N% = 7: T = 2.5: S$ = "kept": V(3) = 9
X = 99
PRINT "first:"; N%; T; S$; V(3); X
CHAIN "inc_second.EXE"
PRINT "not reached"
