REM A program of subroutines, loops, strings and arrays to debug
DIM A(5)
N$ = "HELLO"
X = 1
FOR I% = 1 TO 5
  A(I%) = I% * 10
NEXT I%

GOSUB 100
PRINT "X ="; X; " N$ = "; N$; " A(3) ="; A(3)
END
100 REM the subroutine: no statement on this line
X = X + 1
GOSUB 200
PRINT "IN SUB"; X
RETURN
200 PRINT "DEEPER"
RETURN
