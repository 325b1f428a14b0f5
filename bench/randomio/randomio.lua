-- Random records: 32-byte records chosen by a generator, each read and
-- written back at its position. A key is a number with a leading blank,
-- padded with blanks to 8 bytes; the text field is 24 bytes.
local format, sub, floor = string.format, string.sub, math.floor
local f = assert(io.open("RANDOMIO.DAT", "w+b"))
for r = 1, 1024 do
  f:seek("set", (r - 1) * 32)
  f:write(format("%-8s%-24s", " " .. r, "RECORD"))
end
local N, x, s = 100000, 1, 0
for i = 1, N do
  x = x * 17 + 3
  x = x - floor(x / 1024) * 1024
  f:seek("set", x * 32)
  local rec = f:read(32)
  local v = tonumber(sub(rec, 1, 8))
  s = s + v
  f:seek("set", x * 32)
  f:write(format("%-8s", " " .. (v + 1)), sub(rec, 9))
  if s >= 1000000 then s = s - 1000000 end
end
f:seek("set", 499 * 32)
local v = tonumber(sub(f:read(32), 1, 8))
f:close()
os.remove("RANDOMIO.DAT")
io.write("CHECK ", N + 1, " ", s, " ", v, " ", x, "\n")
