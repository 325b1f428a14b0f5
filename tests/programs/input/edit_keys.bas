' The INPUT line editor with keys from stdin: the terminal sequences for
' Left, Right, Delete, Up and F1 are read as those keys. Left lets the next
' character overwrite, Delete and Backspace close the gap, Right at the end
' types a blank, other special keys are ignored, and a double quote is shown
' but not stored in a string. The transcript lists every character as it was
' written; the screen shows the edited fields.
INPUT "left"; A$
PRINT "["; A$; "]"
INPUT "delete"; A$
PRINT "["; A$; "]"
INPUT "right"; A$
PRINT "["; A$; "]"
INPUT "quote"; A$
PRINT "["; A$; "]"
INPUT "backspace"; A$
PRINT "["; A$; "]"
INPUT "ignored"; A$
PRINT "["; A$; "]"
INPUT "upper"; A$
PRINT LEN(A$); ASC(RIGHT$(A$, 1))
