' A terminal on the first serial port. Keys typed in the window go out on
' the line; each line that comes in is shown and sent back with "echo: "
' in front. The line "bye" ends the program. docs/guide.md (section 6.7)
' shows how to connect it to another program or a terminal with socat.
OPEN "COM1:9600,N,8,1" AS #1
PRINT "Waiting on COM1:"
nextbyte:
K$ = INKEY$
IF K$ <> "" THEN PRINT #1, K$;
IF LOC(1) = 0 THEN GOTO nextbyte
C$ = INPUT$(1, 1)
IF C$ <> CHR$(13) AND C$ <> CHR$(10) THEN L$ = L$ + C$: GOTO nextbyte
IF L$ = "" THEN GOTO nextbyte
PRINT "received: "; L$
PRINT #1, "echo: "; L$
IF L$ = "bye" THEN GOTO finished
L$ = ""
GOTO nextbyte
finished:
CLOSE #1
PRINT "Line closed"
