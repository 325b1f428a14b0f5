' SCROLLAREA sets the part of the screen that scrolls (first column, first
' row, last column, last row): lines that run past its last row move up
' inside it, and the screen around it stays. A form feed clears only the
' region and homes the cursor to its corner.
PRINT "above the region"
LOCATE 8, 1
PRINT "below the region"
FOR R = 3 TO 6
LOCATE R, 1
PRINT "left of it"; TAB(31); "right of it"
NEXT
SCROLLAREA 11, 3, 30, 6
PRINT CHR$(12);
FOR I = 1 TO 6
PRINT "line"; I;
PRINT CHR$(13);
NEXT
SCROLLAREA 1, 1, 80, 25
LOCATE 10, 1
PRINT "back to the whole screen"
