' READ and DATA: a small price list, read item by item and added up.
' Quoted DATA items keep their case and may hold commas.
TOTAL = 0
FOR I = 1 TO 4
    READ ITEM$, PRICE
    PRINT ITEM$, PRICE
    TOTAL = TOTAL + PRICE
NEXT I
PRINT "Total", TOTAL
DATA "Bread", 2.5
DATA "Milk", 1.25, "Cheese", 4
DATA "Salt, fine", 0.8
