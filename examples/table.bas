' A multiplication table. A comma after a PRINT item moves to the next
' print zone (columns 1, 15, 29, 43, 57, 71); a trailing comma keeps the
' line open for the next item, and PRINT alone ends it.
PRINT "x", "1", "2", "3", "4"
FOR I = 1 TO 9
    PRINT I,
    FOR J = 1 TO 4
        PRINT I * J,
    NEXT J
    PRINT
NEXT I
