10 REM Heavy PRINT output: numbers and strings, line after line
20 FOR R = 1 TO 200
30 FOR I% = 1 TO 1000
40 PRINT "ROW"; R; "ITEM"; I%; "HALF"; I% * 0.5; "TEXT OF THE LINE"
50 NEXT I%
60 NEXT R
70 PRINT "CHECK"; R; I%
