' The numeric, clock and system functions.
PRINT "INT:"; INT(2.5); INT(-2.5); INT(-3); INT(-0.5); INT(40000)
PRINT "FIX:"; FIX(2.5); FIX(-2.5); FIX(-0.5)
PRINT "ABS:"; ABS(-0.5); ABS(100000)
' RND gives the same sequence in every run.
PRINT "RND*32767:"; RND * 32767; RND(1) * 32767; RND * 32767
PRINT "OSTYPE:"; OSTYPE
PRINT "LEN(TIME$):"; LEN(TIME$); "LEN(DATE$):"; LEN(DATE$)
T = TIMER
IF T >= 0 AND T < 86431 THEN PRINT "TIMER in range"
LOCATE 10, 20
PRINT "CSRLIN, POS:"; CSRLIN; POS(0)
BEEP
PRINT "after BEEP"
