' Chained to by chain_keeps_channels: the channel opened before CHAIN is
' still open.
PRINT #1, "after CHAIN"
CLOSE
OPEN "c.txt" FOR INPUT AS #1
LINE INPUT #1, A$
LINE INPUT #1, B$
PRINT A$; " / "; B$
