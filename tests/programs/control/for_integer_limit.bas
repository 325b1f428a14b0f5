' An integer loop variable that would step past the 16-bit range ends the loop.
FOR I% = 32765 TO 32767
  PRINT "up"; I%
NEXT I%
PRINT "after up"; I%
FOR J% = -32766 TO -32768 STEP -1
  PRINT "down"; J%
NEXT J%
PRINT "after down"; J%
FOR K% = 32760 TO 40000 STEP 5
  PRINT "float limit"; K%
NEXT K%
FOR L% = 1 TO 3
NEXT L%
PRINT "in range"; L%
