' MOUSEX and MOUSEY give the text column and row under the pointer (the
' window's first cell is the text window's corner, 11, 6 here) and MOUSEB
' the buttons held, 1 left, 2 right, 4 middle added; before MOUSEON they
' give -1, -1 and 0. A button takes the moves over it for itself, but a
' press on the text area keeps its moves and its release.
REM WINDOWS SIZE 11, 6, 70, 20
CBUTTON "Here", 72, 0,"push", 0, 30, 10, 6, 1, 0, 7
PRINT "before MOUSEON:"; MOUSEX; MOUSEY; MOUSEB
GOSUB waitfor
PRINT "MOUSEON ="; MOUSEON
PRINT "moved:"; MOUSEX; MOUSEY; MOUSEB
GOSUB waitfor
PRINT "left and right:"; MOUSEX; MOUSEY; MOUSEB
GOSUB waitfor
PRINT "right dragged:"; MOUSEX; MOUSEY; MOUSEB
GOSUB waitfor
PRINT "middle:"; MOUSEX; MOUSEY; MOUSEB
GOSUB waitfor
PRINT "dragged onto the button:"; MOUSEX; MOUSEY; MOUSEB
GOSUB waitfor
PRINT "moved over the button:"; MOUSEX; MOUSEY; MOUSEB
END

' Waits for a full stop.
waitfor:
IF INKEY$ <> "." THEN GOTO waitfor
RETURN
