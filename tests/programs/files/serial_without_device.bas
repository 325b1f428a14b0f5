' Serial channels that reach no device: port digits outside COM1: to
' COM4:, a receive buffer of no bytes, and SETCOM and COMSTATI on channels that are not serial or not
' open. Every error is trapped with SETERRLEVEL 5.
SETERRLEVEL 5
OPEN "COM0:" AS #1
PRINT "COM0: ERR ="; ERR: ERR = 0
OPEN " com5 :9600" FOR OUTPUT AS #1
PRINT "COM5: ERR ="; ERR: ERR = 0
OPEN "COM9:" AS #1
PRINT "COM9: ERR ="; ERR: ERR = 0
OPEN "COM1:9600" AS #1 LEN = 0
PRINT "a receive buffer of no bytes: ERR ="; ERR: ERR = 0
OPEN "data.txt" FOR OUTPUT AS #1
PRINT "the number stayed free: ERR ="; ERR
SETCOM 1, "9600,N,8,1"
PRINT "SETCOM on a disk file: ERR ="; ERR
PRINT "COMSTATI of a disk file ="; COMSTATI(1)
CLOSE #1
SETCOM 1, "9600"
PRINT "SETCOM of a number not open: ERR ="; ERR: ERR = 0
PRINT "COMSTATI of a number not open ="; COMSTATI(1); "ERR ="; ERR: ERR = 0
