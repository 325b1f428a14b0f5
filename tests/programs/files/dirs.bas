' DIR$ over a prepared folder, MKDIR, RMDIR and KILL. A backslash is a
' folder separator.
PRINT "before any search: ["; DIR$; "]"
PRINT "*.TXT:"
F$ = DIR$("data\*.TXT")
list:
IF F$ = "" THEN GOTO listed
PRINT "  "; F$
F$ = DIR$
GOTO list
listed:
PRINT "  then ["; DIR$; "]"
PRINT "*.* finds names without a dot:"
F$ = DIR$("data/*.*")
WHILE1:
IF F$ = "" THEN GOTO DONE1
PRINT "  "; F$
F$ = DIR$
GOTO WHILE1
DONE1:
PRINT "directories:"
F$ = DIR$("data\*", 5)
WHILE2:
IF F$ = "" THEN GOTO DONE2
PRINT "  "; F$
F$ = DIR$
GOTO WHILE2
DONE2:
PRINT "hidden: "; DIR$("data\*", 2)
PRINT "? matches one character: "; DIR$("data\B?TA.*")
PRINT "no match: ["; DIR$("data\*.BAS"); "]"
PRINT "no folder: ["; DIR$("nowhere\*.*"); "]"
MKDIR "made"
MKDIR "made\deeper"
OPEN "made\deeper\f.txt" FOR OUTPUT AS #1
PRINT #1, "in a made folder"
CLOSE
PRINT "made: "; DIR$("made\deeper\*.*")
SETERRLEVEL 5
MKDIR "made"
PRINT "MKDIR of an existing folder: ERR ="; ERR
ERR = 0
RMDIR "made"
PRINT "RMDIR of a folder that is not empty: ERR ="; ERR
ERR = 0
RMDIR "nowhere"
PRINT "RMDIR of no folder: ERR ="; ERR
ERR = 0
KILL "data\nodot.missing"
PRINT "KILL of no file: ERR ="; ERR
ERR = 0
KILL "data\" + "beta.txt"
KILL "data\NoDot"
PRINT "after KILL: "; DIR$("data\beta.txt"); DIR$("data\nodot")
OPEN "data\gone.txt" FOR OUTPUT AS #1
CLOSE
KILL "data\gone.txt"
MKDIR "empty"
RMDIR "empty"
PRINT "ERR ="; ERR
SETERRLEVEL 7
KILL "data\beta.txt"
PRINT "not reached"
