' Chained from chain_from_loop: goes straight back to it.
COMMON N%
CHAIN "prog.EXE"
