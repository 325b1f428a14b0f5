' Channels stay open across CHAIN.
OPEN "c.txt" FOR OUTPUT AS #1
PRINT #1, "before CHAIN"
CHAIN "inc_chained.EXE"
