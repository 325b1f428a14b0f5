' Open channels, and a FOR loop inside a subroutine, to look at
OPEN "out.txt" FOR OUTPUT AS #3
PRINT #3, "HELLO"
FOR J = 1 TO 2
  GOSUB inner
NEXT J
CLOSE #3
END
inner:
FOR K% = 1 TO 1
  PRINT "J ="; J
NEXT K%
RETURN
