' Box lines, the sixteen colours, a button and a menu bar: the web page's
' picture of the screen, kept as a screenshot in docs/.
REM WINDOWS NAME "Boxes and colours"
MAINMENU "&File", "&Help"
ADDSUBMENU 1, "&Quit", 81
ADDSUBMENU 2, "&About", 65
COLOR 15, 1
CLS
LOCATE 3, 10: PRINT CHR$(201); STRING$(58, 205); CHR$(187)
FOR R = 4 TO 12
LOCATE R, 10: PRINT CHR$(186); SPACE$(58); CHR$(186)
NEXT R
LOCATE 13, 10: PRINT CHR$(200); STRING$(58, 205); CHR$(188)
LOCATE 8, 10: PRINT CHR$(199); STRING$(58, 196); CHR$(182)
COLOR 14, 1
LOCATE 5, 25: PRINT "A text screen in the browser"
LOCATE 6, 21: PRINT CHR$(218); STRING$(4, 196); CHR$(194); STRING$(4, 196); CHR$(191); " ";
PRINT CHR$(176); CHR$(177); CHR$(178); CHR$(219); " "; CHR$(3); CHR$(4); CHR$(5); CHR$(6)
FOR C = 0 TO 15
COLOR 15 - C, C
LOCATE 10, 14 + C * 3: PRINT " "; CHR$(65 + C); " ";
NEXT C
COLOR 7, 0
CBUTTON "OK", 13, 0,"push", 0, 36, 16, 6, 1, 0, 7
LOCATE 20, 10
INPUT "Press Enter: ", A$
