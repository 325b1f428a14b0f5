' RETURN leaves the loops its subroutine started, wherever the subroutine's
' text stands, so the caller's NEXT steps the caller's loop, however often.
FOR K = 1 TO 60
GOSUB search
NEXT K
PRINT "calls:"; K - 1; "last I:"; I
' A subroutine written inside a loop's body and reached through another one
' returns without ending that loop.
FOR J = 1 TO 3
GOSUB outer
GOTO skip
inner: PRINT "J ="; J
RETURN
skip: NEXT J
END
outer: GOSUB inner
RETURN
search: FOR I = 1 TO 10
IF I = 3 THEN RETURN
NEXT I
RETURN
