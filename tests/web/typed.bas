' Keys, touch and the menu bar from the page itself (tests/web/pages.js
' types, taps and uses the key row): a line typed, F1, a tap on a button,
' Alt+Z (no key) and Alt+G with Enter on the menu, and F2 from the key row of a touch screen.
MAINMENU "&Go"
ADDSUBMENU 1, "&Here", 72
CBUTTON "Tap", 84, 0,"push", 0, 30, 10, 6, 1, 0, 7
X = MOUSEON
INPUT "Name"; A$
PRINT "Hello, "; A$
GOSUB waitkey
GOSUB waitkey
GOSUB waitkey
GOSUB waitkey
END

' Prints the next key: its length and its last code.
waitkey:
K$ = INKEY$
IF K$ = "" THEN GOTO waitkey
PRINT "key"; LEN(K$); ASC(RIGHT$(K$, 1))
RETURN
