' ON e GOTO / GOSUB: the selector is rounded; out of range falls through.
FOR K = 0 TO 4
  ON K GOTO 100, 200, 300
  PRINT "K ="; K; "falls through"
  GOTO 400
100 PRINT "K ="; K; "to 100": GOTO 400
200 PRINT "K ="; K; "to 200": GOTO 400
300 PRINT "K ="; K; "to 300"
400 NEXT K
ON 1.6 GOSUB 500, 600
PRINT "back from ON 1.6 GOSUB"
ON -1 GOSUB 500
PRINT "ON -1 GOSUB did nothing"
X = 1
ON X + 1 GOTO 700, 800
700 PRINT "wrong"
800 PRINT "ON X + 1 GOTO 800"
END
500 PRINT "sub 500": RETURN
600 PRINT "sub 600": RETURN
