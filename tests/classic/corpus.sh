#!/bin/sh
# Classic programs of the old books' kinds (corpus/NAME.bas, with the
# replies NAME.in where it asks): each compiles with wtw --classic and
# prints its transcript NAME.out line for line, trailing blanks aside.
# Arguments: the bin folder.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/corpus" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwcorpus.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
total=0; bad=0
strip() { awk '{ sub(/[ \r]+$/, ""); print }' "$1"; }
for src in "$here"/*.bas; do
  name=$(basename "$src" .bas)
  replies=$here/$name.in; [ -f "$replies" ] || replies=/dev/null
  total=$((total + 1))
  cp "$src" "$tmp/p.bas"
  if ! (cd "$tmp" && "$bin/wtw" -q --classic -o p.EXE p.bas > compile.out 2>&1); then
    echo "FAIL: $name does not compile"; cat "$tmp/compile.out"; bad=$((bad + 1)); continue
  fi
  (cd "$tmp" && WTW_DISPLAY=headless timeout 20 "$bin/wtwlib11" p.EXE < "$replies" > run.out 2>&1)
  strip "$here/$name.out" > "$tmp/want"; strip "$tmp/run.out" > "$tmp/got"
  if ! cmp -s "$tmp/want" "$tmp/got"; then
    echo "FAIL: $name"; diff "$tmp/want" "$tmp/got" | head -20; bad=$((bad + 1))
  fi
done
echo "classic corpus: $total programs, $((total - bad)) match"
[ $bad = 0 ]
