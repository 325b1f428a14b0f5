' hello.bas: the first program. Compile and run it with
'     wtw --run examples/hello.bas
' or compile it with "wtw examples/hello.bas" and start examples/hello.EXE.
REM WINDOWS NAME "Hello"
PRINT "Hello from wtw!"
PRINT
FOR I = 1 TO 5
  GOSUB square
NEXT I
IF total > 50 THEN
  PRINT "The squares add up to more than 50:"; total
ELSE
  PRINT "The squares add up to"; total
END IF
END

square:
  PRINT I; "squared is"; I * I
  total = total + I * I
  RETURN
