-- Nested GOSUB, three levels deep, working on array elements.
local a, b = {}, {}
for i = 0, 100 do
  a[i] = 0
  b[i] = 0
end
local s, i = 0, 0
local function sub700()
  s = s + a[i] + b[i]
  if s >= 100000 then s = s - 100000 end
end
local function sub600()
  b[i] = b[i] + a[i - 1] * 0.5
  if b[i] >= 1000 then b[i] = b[i] - 1000 end
  sub700()
end
local function sub500()
  a[i] = a[i] + 1
  if a[i] > 999 then a[i] = 0 end
  sub600()
end
local R = 19990
for r = 1, R do
  for n = 1, 100 do
    i = n
    sub500()
  end
end
io.write("CHECK ", R + 1, " ", s, " ", a[50], " ", b[99], "\n")
