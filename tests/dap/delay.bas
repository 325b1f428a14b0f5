REM An empty loop: its NEXT runs once a step
FOR K% = 1 TO 300
NEXT K%
PRINT K%
