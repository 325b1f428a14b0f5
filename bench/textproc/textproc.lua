-- Text processing: words of a long string found with find, taken with sub.
local sub, find, byte = string.sub, string.find, string.byte
local w = "THE QUICK BROWN FOX JUMPS OVER A LAZY DOG "
local t = ""
for i = 1, 40 do
  t = t .. w
end
local R, n, c, v = 2000, 0, 0, 0
for r = 1, R do
  local p = 1
  local q = find(t, " ", p, true)
  while q do
    n = n + q - p
    if sub(t, p, q - 1) == "FOX" then c = c + 1 end
    v = v + byte(t, p)
    p = q + 1
    q = find(t, " ", p, true)
  end
  if v >= 100000 then v = v - 100000 end
end
io.write("CHECK ", R + 1, " ", n, " ", c, " ", v, " ", #t, "\n")
