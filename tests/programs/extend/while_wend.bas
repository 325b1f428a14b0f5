' WHILE ... WEND, nested, with a condition tested before every pass.
I = 0
WHILE I < 3
  J = 0
  WHILE J < 2
    PRINT I; J; "|";
    J = J + 1
  WEND
  I = I + 1
WEND
PRINT
WHILE 0
  PRINT "never"
WEND
N = 10: S = 0
WHILE N > 0: S = S + N: N = N - 3: WEND
PRINT "sum 10+7+4+1 ="; S
' A variable may still be called WHILE.
WHILE = 4
PRINT "WHILE ="; WHILE
