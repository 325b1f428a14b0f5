REM Every foreground colour on a background, the pictures of codes below
REM 32, and a cursor switched off.
FOR I = 0 TO 15
COLOR I, 7 - I / 2
PRINT "C"; I
NEXT I
COLOR 7, 0
PRINT CHR$(1); CHR$(3); CHR$(16); CHR$(127); CHR$(0); "<"
LOCATE 20, 1, 0
INPUT "", A$
