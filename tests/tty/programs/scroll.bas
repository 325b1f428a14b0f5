REM Lines scrolled up through the whole window, in colours, then a wait.
FOR I = 1 TO 60
C = I - 16 * INT(I / 16)
COLOR C, C / 2
PRINT "Line"; I; LEFT$("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ", I - 8 * INT(I / 8) + 40)
NEXT I
COLOR 7, 0
INPUT "Done"; A$
