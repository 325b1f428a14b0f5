' Chained from buttons_survive_chain: its button and menu are still there.
CBUTTON "New", 78, 0,"push", 0, 1, 3, 5, 1, 0, 7
PRINT "chained"
keys:
K$ = INKEY$
IF K$ = "" THEN GOTO keys
PRINT "key "; K$
IF K$ <> "Q" THEN GOTO keys
