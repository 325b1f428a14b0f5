-- GOSUB and RETURN, two levels deep: calls of functions without arguments.
local c, d = 0, 0
local function sub600()
  d = d + 1
  if d >= 999 then d = 0 end
end
local function sub500()
  c = c + 1
  sub600()
end
for r = 1, 8000 do
  for i = 1, 1000 do
    sub500()
  end
end
io.write("CHECK ", c, " ", d, "\n")
