#!/bin/sh
# Two runs appending to one file at the same time: every line of both is in
# the file, whole, and the file has one end mark, at its end. One run opens
# and closes the file for every line, the other keeps it open; both start
# together, when a line reaches their stdin.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwappend.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

cat > each.bas <<'BAS'
INPUT "", G$
FOR I = 1 TO 2000
OPEN "shared.txt" FOR APPEND AS #1
PRINT #1, "each"; I
CLOSE #1
NEXT I
BAS
cat > kept.bas <<'BAS'
INPUT "", G$
OPEN "shared.txt" FOR APPEND AS #1
FOR I = 1 TO 2000
PRINT #1, "kept"; I
NEXT I
CLOSE #1
BAS
for p in each kept; do "$bin/wtw" $p.bas > /dev/null || fail "compile $p"; done
printf 'before\r\n\032' > shared.txt
mkfifo go.each go.kept
WTW_DISPLAY=headless "$bin/wtwlib11" each.EXE < go.each > each.out 2>&1 &
a=$!
WTW_DISPLAY=headless "$bin/wtwlib11" kept.EXE < go.kept > kept.out 2>&1 &
b=$!
exec 3> go.each 4> go.kept
echo >&3
echo >&4
exec 3>&- 4>&-
wait $a || fail "the run that opens for every line: exit code $?"
wait $b || fail "the run that keeps the file open: exit code $?"

marks=$(tr -cd '\032' < shared.txt | wc -c)
[ "$marks" = 1 ] || fail "$marks end marks in the file"
[ "$(tail -c 1 shared.txt | od -An -tu1 | tr -d ' ')" = 26 ] || fail "the end mark is not at the end"
for tag in each kept; do
  n=$(grep -c "^$tag " shared.txt)
  [ "$n" = 2000 ] || fail "$n lines of the run $tag, not 2000"
  seq 1 2000 | sed "s/^/$tag /;s/\$/ \r/" > want.$tag
  grep "^$tag " shared.txt | sort -k2n | cmp -s - want.$tag || fail "the lines of the run $tag are not all whole"
done
[ "$(head -n 1 shared.txt)" = "$(printf 'before\r')" ] || fail "the file's first line changed"
[ "$(wc -l < shared.txt)" = 4001 ] || fail "$(wc -l < shared.txt) lines in the file"
echo PASS
