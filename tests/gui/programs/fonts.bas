REM WINDOWS NAME "Fonts"
REM Waits for q; the font keys and the popup change the cell meanwhile.
PRINT "Cells change with Ctrl+plus and Ctrl+minus"
10 IF INKEY$ <> "q" THEN GOTO 10
