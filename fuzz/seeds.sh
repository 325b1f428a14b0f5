#!/bin/sh
# Makes the seed corpora of the fuzz targets from the program tests:
#   OUT/compile, OUT/include  every tests/programs/**/*.bas
#   OUT/image                 the image of every program that compiles (the
#                             executable less its 19,995-byte stub), followed
#                             by the keys of its .in file
#   OUT/keys                  the .in file of every program test and
#                             example, and each entry of fuzz/keys.dict
#   OUT/dap                   one request of each command fuzz/dap.dict
#                             names, framed (the recorded sessions are kept
#                             in fuzz/corpus/dap)
# usage: fuzz/seeds.sh BINDIR OUT   (BINDIR holds wtw and tw11.stb)
set -eu
bin=$(cd "$1" && pwd)
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out/compile" "$out/include" "$out/image" "$out/keys" "$out/dap"
out=$(cd "$out" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwseeds.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
find "$root/tests/programs" -name '*.bas' | sort | while read -r src; do
  area=$(basename "$(dirname "$src")")
  name=$area.$(basename "$src" .bas)
  cp "$src" "$out/compile/$name"
  cp "$src" "$out/include/$name"
  rm -rf "$tmp/w" && mkdir "$tmp/w"
  for f in "$(dirname "$src")"/inc_*; do if [ -e "$f" ]; then cp "$f" "$tmp/w/"; fi; done
  cp "$src" "$tmp/w/prog.bas"
  if (cd "$tmp/w" && "$bin/wtw" -o prog.EXE prog.bas > /dev/null 2>&1); then
    tail -c +19996 "$tmp/w/prog.EXE" > "$out/image/$name"
    keys=${src%.bas}.in
    if [ -e "$keys" ]; then cat "$keys" >> "$out/image/$name"; fi
  fi
done
find "$root/tests/programs" "$root/tests/examples" -name '*.in' | sort | while read -r keys; do
  cp "$keys" "$out/keys/$(basename "$(dirname "$keys")").$(basename "$keys" .in)"
done
# Each sequence of the dictionary alone, as a terminal would send it.
n=0
grep '^"' "$root/fuzz/keys.dict" | while read -r line; do
  n=$((n + 1))
  printf '%s' "$line" | sed 's/^"//;s/"$//;s/\\x1b/\x1b/g;s/\\x1c/\x1c/g;s/\\x0d/\r/g;s/\\x0a/\n/g;s/\\\\/\\/g' \
    > "$out/keys/dict.$n"
done
# Each command of the protocol alone, with the program stopped on entry.
grep -E '^"\\"[a-zA-Z]+\\""$' "$root/fuzz/dap.dict" | tr -d '"\\' | grep -vx 'request\|error\|trapped' |
  while read -r command; do
  for body in '{"seq":1,"type":"request","command":"initialize"}' \
    '{"seq":2,"type":"request","command":"launch","arguments":{"stopOnEntry":true}}' \
    '{"seq":3,"type":"request","command":"configurationDone"}' \
    "{\"seq\":4,\"type\":\"request\",\"command\":\"$command\",\"arguments\":{}}"; do
    printf 'Content-Length: %d\r\n\r\n%s' "${#body}" "$body"
  done > "$out/dap/$command"
done
echo "seeds: $(ls "$out/compile" | wc -l) sources, $(ls "$out/image" | wc -l) images, $(ls "$out/keys" | wc -l) inputs, $(ls "$out/dap" | wc -l) requests"
