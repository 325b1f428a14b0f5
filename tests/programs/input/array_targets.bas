' INPUT into array elements: the subscripts are worked out before the field
' is read, and each element gets its own field.
DIM N$(3), V(3), K%(2, 2)
I = 1
INPUT "words"; N$(I + 1), N$(3)
INPUT "numbers"; V(I), K%(1, 2)
PRINT "["; N$(2); "] ["; N$(3); "]"; V(1); K%(1, 2)
