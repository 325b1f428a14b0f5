' Expressions the compiler cannot make sense of are errors, never a hang
' or a silently different program.
PRINT (1 + 2
PRINT 1 + 2)
PRINT ()
X = A()
X$ = INKEY$(1)
X$ = LEFT$("A")
X$ = MID$("ABC", 1)
X = LEN("A", "B")
X = TIMER(1)
