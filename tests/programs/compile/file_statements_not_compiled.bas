' The file and device statements this build does not compile yet: each one
' is named in a warning and leaves nothing behind, and the statements
' around it still compile and run.
PRINT "before"
OPEN "O", #1, "F.TXT"
FIELD #1, 10 AS A$
PUT #1, 1
GET #1, 1
CLOSE #1
SETCOM #1, "9600,N,8,1"
MKDIR "D"
rmdir "D"
X = 1: KILL "F.TXT": PRINT "X ="; X
PRINT "after"
