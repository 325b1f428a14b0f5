' Control codes written with PRINT: 7 beeps, 28 writes a blank, 29 to 31
' move the cursor, 11 goes home, 12 clears the screen (the whole screen is
' the scroll region here). Codes 1 to 6 show as their glyphs.
PRINT "gone"
PRINT CHR$(12);
PRINT "AB"; CHR$(7); "C"
PRINT "XYZ"; CHR$(29); CHR$(29); CHR$(28); "!"
PRINT "down"; CHR$(31); "here"
PRINT "up"; CHR$(30); "^"
PRINT CHR$(11); "home"
LOCATE 10, 1
PRINT CHR$(1); CHR$(2); CHR$(3); CHR$(201); CHR$(205); CHR$(187)
