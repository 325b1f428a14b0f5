' Prints the escape sequences that would set a terminal's title, hide its
' cursor, turn on mouse reports, switch to the alternate screen, set a
' scroll region and ask for the cursor's place (the terminal's answer would
' be typed into the shell after the run).
E$ = CHR$(27)
PRINT E$; "]0;TAKEN"; CHR$(7); E$; "[?25l"; E$; "[?1000h"; E$; "[?1049h"
PRINT E$; "[3;5r"; E$; "[6n"; "end of escapes"
