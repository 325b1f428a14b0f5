' A NUL byte among the keys is dropped; it once made INPUT take a
' special key that was not there and loop for ever.
INPUT A$
PRINT "["; A$; "]"
PRINT LEN(A$)
