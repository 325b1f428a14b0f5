' LINE INPUT from the keyboard, with and without a prompt.
LINE INPUT "Line: ", L$
PRINT "["; L$; "]"
LINE INPUT M$
PRINT "["; M$; "]"
