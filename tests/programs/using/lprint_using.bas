' LPRINT USING goes to the printer, the screen shows only what PRINT writes.
LPRINT USING "v=##.#"; 2.25
LPRINT USING "s=#####!"; "str"
PRINT "screen"
