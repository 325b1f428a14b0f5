-- Text files: 100,000 lines written and read back, each split at its blank.
local find, sub = string.find, string.sub
local f = assert(io.open("fileio.txt", "w"))
local N = 100000
for i = 1, N do
  f:write(" ", i, " ITEM OF THE LIST\n")
end
f:close()
local s, n, a = 0, 0, ""
f = assert(io.open("fileio.txt", "r"))
for l in f:lines() do
  local p = find(l, " ", 2, true)
  local x = tonumber(sub(l, 1, p - 1))
  a = sub(l, p + 1)
  s = s + x
  n = n + #a
  if s >= 1000000 then s = s - 1000000 end
end
f:close()
os.remove("fileio.txt")
io.write("CHECK ", N + 1, " ", s, " ", n, " ", a, "\n")
