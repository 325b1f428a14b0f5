' FOR loops: STEP, a negative STEP, a start value with blanks, blanks after
' FOR, nested loops, a loop that never runs, and NEXT followed by more
' statements on its line.
FOR I = 1 TO 3: PRINT I;: NEXT I: PRINT "after"
FOR I = 10 TO 1 STEP -3
  PRINT I;
NEXT
PRINT
A = 4
FOR I = A + 1 TO A + 3
  PRINT I;
NEXT I
PRINT
FOR   J% = 1 TO 2
  FOR K% = 1 TO 2
    PRINT J% * 10 + K%;
  NEXT K%
NEXT J%
PRINT
FOR I = 5 TO 1
  PRINT "never"
NEXT I
PRINT "I ="; I
FOR X = 0 TO 1 STEP 0.25: PRINT X;: NEXT: PRINT
