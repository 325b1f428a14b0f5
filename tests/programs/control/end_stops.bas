' END ends the program where it stands, with exit code 0, also inside a
' loop or a subroutine; END IF keeps its meaning.
PRINT "before"
IF 1 = 1 THEN
  PRINT "in if"
END IF
GOSUB sub
PRINT "back"
FOR I = 1 TO 5
  PRINT I
  IF I = 2 THEN END
NEXT I
PRINT "not reached"
sub:
PRINT "in sub"
RETURN
