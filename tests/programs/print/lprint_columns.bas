' LPRINT keeps its own column: zones and TAB count printer columns, every
' line ends with CR LF, and control characters reach the printer as they are.
LPRINT "AB", "C"
LPRINT 1.5; -2; TAB(20); "t20"
LPRINT "long line past the tab"; TAB(5); "t5"
LPRINT "bell"; CHR$(7)
LPRINT "no end";
LPRINT " joined"
PRINT "screen only"
