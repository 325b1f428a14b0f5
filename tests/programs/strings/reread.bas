' A long string read again after each kind of change: the run time keeps
' the variable read last whole, and every change must show.
T$ = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG"
PRINT INSTR(T$, "FOX"); MID$(T$, 5, 5)
T$ = T$ + " AND THE CAT" + "!"
PRINT INSTR(T$, "CAT"); MID$(T$, 45, 12); LEN(T$)
MID$(T$, 5, 5) = "SLOW "
PRINT MID$(T$, 1, 10)
LSET T$ = "SHORT TEXT"
PRINT LEN(T$); INSTR(T$, "TEXT"); MID$(T$, 1, 12)
U$ = T$
T$ = "ANOTHER LONG STRING OF WORDS"
PRINT MID$(U$, 1, 10); "|"; MID$(T$, 9, 4); "|"; INSTR(U$, "TEXT")
FOR I% = 1 TO 3
T$ = T$ + "-" + CHR$(64 + I%)
PRINT RIGHT$(T$, 6); INSTR(T$, "-B")
NEXT I%
