-- Arrays: an integer and a float vector and a two-dimensional table, indexed
-- from 0 as the BASIC version's are.
local a, b, m = {}, {}, {}
for i = 0, 100 do
  a[i] = i
  b[i] = i * 0.5
end
for j = 0, 9 do
  m[j] = {}
  for k = 0, 9 do
    m[j][k] = 0
  end
end
for r = 1, 25000 do
  for i = 1, 100 do
    a[i] = (a[i - 1] + a[i]) % 1024
    b[i] = b[i] + a[i] * 0.25
    if b[i] >= 1000 then b[i] = b[i] - 1000 end
  end
  for j = 0, 9 do
    for k = 0, 9 do
      m[j][k] = (m[k][j] + a[j * 10 + k]) % 4096
    end
  end
end
local s, t, u = 0, 0, 0
for i = 0, 100 do
  s = s + a[i]
  t = t + b[i]
end
for j = 0, 9 do
  for k = 0, 9 do
    u = u + m[j][k]
  end
end
io.write("CHECK ", s, " ", t * 4, " ", u, "\n")
