REM MOUSEX, MOUSEY and MOUSEB in cells of the text window, which a menu
REM bar moves one terminal row down.
IF MOUSEON = 0 THEN PRINT "no mouse": END
MAINMENU "&File", "", "", "", "", ""
PRINT "ready"
10 IF MOUSEB = 0 THEN GOTO 10
LOCATE 3, 1
PRINT "at"; MOUSEX; MOUSEY; MOUSEB
20 IF MOUSEB <> 0 THEN GOTO 20
PRINT "released"
INPUT A$
