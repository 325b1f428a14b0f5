' LINE INPUT from the keyboard reads a field like INPUT.
LINE INPUT "Line: ", L$
PRINT "["; L$; "]"
LINE INPUT M$
PRINT "["; M$; "]"
