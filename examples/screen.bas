' COLOR, CLS and LOCATE: a framed greeting in the middle of a blue screen.
REM WINDOWS NAME "Screen demo"
COLOR 15, 1
CLS
FOR C = 20 TO 60
    LOCATE 8, C: PRINT "*";
    LOCATE 14, C: PRINT "*";
NEXT C
FOR R = 9 TO 13
    LOCATE R, 20: PRINT "*";
    LOCATE R, 60: PRINT "*";
NEXT R
COLOR 14, 1
LOCATE 11, 32: PRINT "Hello from BASIC"
COLOR 7, 0
LOCATE 20, 1
INPUT "Press Enter to end.", K$
