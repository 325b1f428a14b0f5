' GOSUB and RETURN, nested; GOTO jumps over the subroutines.
GOSUB square
GOSUB twice
GOTO finish
square:
  N = N + 3
  PRINT "square"; N * N
  RETURN
twice:
  GOSUB square
  GOSUB square
  RETURN
finish:
PRINT "N ="; N
