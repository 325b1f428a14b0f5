' Mixed integer and float operands, comparisons, AND, OR and unary minus in
' long expressions; the expected values come from the reduction rules (each
' operator its own level, integer mode only when both operands are integers).
SETERRLEVEL 5
A% = 7: B% = -3: C% = 12: X = 2.5: Y = -1.5
PRINT 0; C%
PRINT 1; Y
PRINT 2; ((-X - 1.5 <= 2.25 AND -23) < X)
PRINT 3; -B%
PRINT 4; Y
PRINT 5; Y
PRINT 6; Y
PRINT 7; (((X \ -X) AND (C% * 10 = 38 - 4) > Y > B% = 15 \ X) / 15 = B% / Y < 23 <= (X <= 0 \ A% = Y \ -11))
PRINT 8; (C% <= 24 <= (A% > B%) <= 24 + Y <= -38 <= Y >= (39 = -26) * X <> X)
PRINT 9; A%
PRINT 10; ((0.5 < -5 \ 1.5) <> (Y + 31 <= 33 / 12) \ 33 AND X = -C% = B% - (24 < 2.25 + X) - -C% >= ((2.25 >= 19) = X))
PRINT 11; (Y <> (12 >= Y <> C%)) <> A% * 3 < X * 16 AND -X - (-B% < 2.25 + B% >= (19 AND A% \ -Y) AND Y > Y)
PRINT 12; (C% <= 27 OR B%) >= (10 <= X <> 11) < X OR C% - -X / 37 < 14 <> 8 < ((1.5 OR 16 < B%) AND (B% * C% >= 31))
PRINT 13; -C% > Y / (28 >= -40 = 25 <> Y) - X AND -0.5 + ((3 \ 10) \ (-25 - B%)) <= (1.5 > 22 / A% OR X)
PRINT 14; ((21 <> -18 + X \ 17 - 27 * X AND 2.25 > X) - A%)
PRINT 15; (X <= B% < 23 <> 5) = B% <> C% OR A% - 1.5 - X > A% * (A% + C% AND C% AND 2.25 AND 33 <> (A% / A%)) / 20
PRINT 16; (-12 + 2.25 > 18 AND 19) OR A% < B% <= 0.5 * B% <= A% <> -X = X < B% + B%
PRINT 17; ((-32 <> 15) - (0.5 = X OR 16) >= A% + X - 38 * Y - B% >= Y) AND (C% > 18) <> (X AND A% + 21 >= 10) \ B% <= -Y <> (B% + 0.5 \ 37 > 7 <> -B%)
PRINT 18; (-C% > 33 \ -31 * 2.25 <= (1.5 AND B% + Y OR X) OR 18) / 7 < X >= 8 * Y >= 33 * X - (-13 AND 25 AND 25 * (A% < X))
PRINT 19; -B%
PRINT 20; (X <= A%) AND B% \ (A% <> Y < -2.25 <> C% / 1.5) <= X * -2
PRINT 21; (((B% = -9 = 17) <= C%) - (X = -35 <= 2 \ 2.25 > (B% >= -30 >= X > C%) + (A% AND X AND C%) OR 38 <= -1.5 \ 9 OR C%) = 36)
PRINT 22; 19
PRINT 23; ((A% * -A% AND -X > -28) < (2.25 \ A% AND 12 <= -Y \ 1.5) >= ((A% \ 30) + C% >= Y + 16 * -C%) > B%)
PRINT 24; -12 \ -Y <= -B% OR -27 + B% >= 2.25 + 19 OR 38 + (24 < -B% OR 2.25 * C%) - (A% <= 2 OR 21 <= A%)
PRINT 25; X
PRINT 26; 15 OR 13 - 19 > (0.5 - 0.5) = Y <> -B% / X >= -B% \ 21 \ ((C% >= 1 AND X * -C%) >= (X - 8))
PRINT 27; ((26 <> -B% <= 12 <= 14) > 1)
PRINT 28; (((-34 <= A% * 31) <= (A% OR B%)) + 0.5 <= C% < (Y = C% < 36 / B%) * (25 * 35 OR C% = -Y) / ((40 > X / C% * X) OR A% / -2.25) + (29 >= 26) \ (28 >= -C%) - 0.5 > B% + -3 / 27)
PRINT 29; (1.5 OR (C% * 39 <> A% * 5) / C% * -A% = B% = 10 = A%)
PRINT 30; ((X + 1 OR A% \ (B% = X)) <= (C% > -C% >= Y = 29 <> B% AND 36 * 13 < 40) = (Y = X <= C% AND B%) <= C% > A% - C% \ 1.5)
PRINT 31; (Y <> Y < -A% OR X >= 10 + 20) AND (1.5 OR -C% \ 15 + (X <= 19 >= Y < B%) - (28 AND 21 + 1.5 \ 18))
PRINT 32; -1
PRINT 33; (-40 >= ((32 >= 19) - X) > (-Y >= B% / A% = (X \ C%)))
PRINT 34; (A% OR X / A% * 37 / A% + 30 - A% / B% OR 2 < 14 + -C%) AND 27 AND 17 < (-1.5 <= 28 > 2) - (-0.5 AND B% \ 24 = 38) < X * C% * 27 / 0.5 <= (B% * 40 * X) \ 30
PRINT 35; -14
PRINT 36; 37
PRINT 37; C%
PRINT 38; (38 > Y < 0.5 \ B% AND -B% \ 5 <> 7 >= 38 <= 15 AND X \ (Y < 22) <> (7 OR 17 < 1.5) OR 31 + (15 AND Y >= -C%) <> (A% < Y))
PRINT 39; ((X / C% > C%) = (A% AND 2.25 = -C% = 9) = C% <= 0.5 - Y + -X OR 32 <> -Y * 1.5 + X / (34 OR Y = C% \ Y <> (-C% / B%) - (-B% * Y * 15 + A%)) >= A%)
