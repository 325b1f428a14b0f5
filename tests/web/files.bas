' Files in and out of the page (tests/web/pages.js): a file uploaded while
' the program waits is read, and the file it writes and its LPRINT output
' are offered for download.
INPUT "Upload up.txt, then press Enter"; A$
OPEN "up.txt" FOR INPUT AS #1
LINE INPUT #1, L$
CLOSE #1
PRINT "read: "; L$
OPEN "down.txt" FOR OUTPUT AS #2
PRINT #2, "written by the program"
CLOSE #2
LPRINT "printed by the program"
