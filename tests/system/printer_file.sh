#!/bin/sh
# WTW_PRINTER=FILE that cannot be written (a full device, a missing folder,
# a folder, a FIFO that nobody reads): the run goes on to its end without
# waiting, says so once on stderr, and ends with the exit code of a failed
# write (533, so 21). A FIFO that is read gets every byte. Arguments: the bin
# folder.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwprinterfile.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

cat > lines.bas <<'BAS'
FOR I = 1 TO 3
LPRINT "line"; I
NEXT I
LPRINT "no line end";
PRINT "done"
BAS
"$bin/wtw" lines.bas > /dev/null || fail "compile"
export WTW_DISPLAY=headless
mkdir folder
mkfifo unread

# printer file | the reason stderr gives
while IFS='|' read -r printer why; do
  WTW_PRINTER=$printer timeout 20 "$bin/wtwlib11" lines.EXE > out 2> err < /dev/null
  rc=$?
  [ $rc = 21 ] || fail "$printer: exit code $rc"
  [ "$(cat out)" = done ] || fail "$printer: the run did not go on to its end: $(cat out)"
  printf 'wtwlib11: cannot write the printer file %s: %s; LPRINT output is dropped\n' "$printer" "$why" > want.err
  cmp -s want.err err || { diff want.err err; fail "$printer: stderr"; }
done <<'CASES'
/dev/full|No space left on device
missing/paper.txt|No such file or directory
folder|Is a directory
unread|it is a FIFO that nobody reads
CASES

# A FIFO with a reader gets every byte, the last line too.
mkfifo read
# The test holds the FIFO open as well (read and write), so it has a reader
# when the run opens it; closing that lets cat see the end.
cat read > got &
reader=$!
exec 5<> read
WTW_PRINTER=read timeout 20 "$bin/wtwlib11" lines.EXE > out 2> err < /dev/null
rc=$?
exec 5<&-
wait $reader
[ $rc = 0 ] || fail "a FIFO that is read: exit code $rc ($(cat err))"
printf 'line 1 \r\nline 2 \r\nline 3 \r\nno line end' | cmp -s - got || fail "a FIFO that is read got: $(od -c got)"
echo PASS
