' The keys run out while INPUT waits: the run ends and the file is
' complete.
OPEN "i.txt" FOR OUTPUT AS #1
PRINT #1, "waiting"
INPUT A$
PRINT #1, "not reached"
