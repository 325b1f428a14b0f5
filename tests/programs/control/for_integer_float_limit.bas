' An integer loop variable against a float limit or with a float step: the
' variable is compared with the limit as a float, and a value that would
' leave the 16-bit range ends the loop.
N = 3.5
FOR I% = 1 TO N
  PRINT "to 3.5:"; I%
NEXT I%
PRINT "after to 3.5:"; I%
FOR I% = 5 TO 2.5 STEP -1
  PRINT "down to 2.5:"; I%
NEXT I%
PRINT "after down to 2.5:"; I%
FOR I% = -3 TO -1.5
  PRINT "to -1.5:"; I%
NEXT I%
FOR I% = -1 TO -3.5 STEP -1
  PRINT "down to -3.5:"; I%
NEXT I%
N = 3
FOR I% = 1 TO N
  PRINT "to 3.0:"; I%
NEXT I%
FOR I% = 1 TO -2.5
  PRINT "not entered"
NEXT I%
PRINT "after not entered:"; I%
N = 1E6
FOR I% = 32765 TO N
  PRINT "to 1E6:"; I%
NEXT I%
PRINT "after to 1E6:"; I%
FOR I% = -32766 TO -N STEP -1
  PRINT "down to -1E6:"; I%
NEXT I%
PRINT "after down to -1E6:"; I%
FOR I% = 32764 TO -N STEP 1
  PRINT "not entered either"
NEXT I%
FOR I% = 1 TO 6 STEP 1.5
  PRINT "step 1.5:"; I%
NEXT I%
PRINT "after step 1.5:"; I%
FOR I% = 32760 TO 40000 STEP 2.5
  PRINT "step 2.5:"; I%
NEXT I%
PRINT "after step 2.5:"; I%
FOR I% = 3 TO 0.5 STEP -1.5
  PRINT "step -1.5:"; I%
NEXT I%
PRINT "after step -1.5:"; I%
