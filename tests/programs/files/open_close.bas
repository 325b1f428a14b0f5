' OPEN and CLOSE: the end mark, the file numbers, the ten channels.
SETERRLEVEL 5
OPEN "empty.txt" FOR OUTPUT AS #1
CLOSE #1
OPEN "empty.txt" FOR INPUT AS #1
PRINT "written empty: EOF ="; EOF(1)
CLOSE #1
OPEN "zero.txt" FOR OUTPUT AS 0
PRINT "AS 0: ERR ="; ERR
ERR = 0
OPEN "one.txt" FOR OUTPUT AS #1
OPEN "two.txt" FOR OUTPUT AS #1
PRINT "number in use: ERR ="; ERR
ERR = 0
FOR I = 2 TO 10
OPEN "n" + CHR$(64 + I) + ".txt" FOR OUTPUT AS I
NEXT I
PRINT "ten open: ERR ="; ERR
OPEN "eleven.txt" FOR OUTPUT AS #11
PRINT "eleventh: ERR ="; ERR
ERR = 0
CLOSE #12
PRINT "close of a number not open: ERR ="; ERR
CLOSE #-1
CLOSE
OPEN "eleven.txt" FOR OUTPUT AS #11
PRINT "after CLOSE: ERR ="; ERR
CLOSE #11, #1
OPEN "missing.txt" FOR INPUT AS #1
PRINT "missing input file: ERR ="; ERR
ERR = 0
OPEN "nodir/x.txt" FOR OUTPUT AS #1
PRINT "cannot create: ERR ="; ERR
ERR = 0
OPEN "r.dat" FOR RANDOM AS #1
PUT #1, 2
PRINT "RANDOM without LEN: LOC ="; LOC(1)
CLOSE #1
OPEN "r2.dat" AS #2 LEN = 16
PUT #2, 2
PRINT "no FOR, LEN = 16: LOC ="; LOC(2)
OPEN "OUTPUT" FOR APPEND AS 3 LEN = 64
PRINT #3, "x"
PRINT "APPEND ignores LEN: LOC ="; LOC(3)
CLOSE
OPEN "mark.txt" FOR INPUT AS #1
PRINT "first byte 26: EOF ="; EOF(1); "LOC ="; LOC(1)
CLOSE
PRINT "ERR ="; ERR
