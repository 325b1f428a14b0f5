' included by withinc.bas
T = 3
