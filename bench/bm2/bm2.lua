-- Rugg/Feldman benchmark 2: a counting loop made of IF and GOTO.
local R, k = 10000, 0
for r = 1, R do
  k = 0
  ::l40::
  k = k + 1
  if k < 1000 then goto l40 end
end
io.write("CHECK ", R + 1, " ", k, "\n")
