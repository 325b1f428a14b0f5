#!/bin/sh
# WTW_PRINTER=|COMMAND: the LPRINT bytes reach the command's standard input,
# the command starts once per run (CHAIN included) and has read everything
# when the run ends, and a command that ends early or fails never ends or
# spoils the run. Arguments: the bin folder.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwprinter.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cat > one.bas <<'BAS'
LPRINT "first", 12
PRINT "screen"
CHAIN "two.EXE"
BAS
cat > two.bas <<'BAS'
LPRINT "second"
FOR I = 1 TO 300
LPRINT "line"; I
NEXT I
PRINT "done"
BAS
cat > none.bas <<'BAS'
PRINT "no printing"
BAS
for p in one two none; do "$bin/wtw" -o $p.EXE $p.bas > /dev/null || { echo "cannot compile $p.bas"; exit 1; }; done
export WTW_DISPLAY=headless PATH="$bin:$PATH"

# The bytes, unchanged, from both programs of the chain, in one job.
WTW_PRINTER='|echo job >> jobs; cat > "printed file"' wtwlib11 one.EXE > out 2> err
rc=$?
[ $rc = 0 ] || fail "exit code $rc with a printer command"
printf 'screen\ndone\n' | cmp -s - out || fail "transcript: $(cat out)"
[ -s err ] && fail "stderr: $(cat err)"
{
  printf 'first%10s12 \r\nsecond\r\n' ''
  i=1; while [ $i -le 300 ]; do printf 'line %d \r\n' $i; i=$((i + 1)); done
} > want
cmp -s want "printed file" || fail "printed bytes differ: $(od -c "printed file" | head -5)"
[ "$(cat jobs)" = job ] || fail "jobs started: $(cat jobs)"

# No LPRINT, no job.
rm -f jobs
WTW_PRINTER='|echo job >> jobs; cat > /dev/null' wtwlib11 none.EXE > /dev/null 2>&1
[ -e jobs ] && fail "a run without LPRINT started the printer command"

# What the command prints goes to stderr, not into the transcript.
WTW_PRINTER='|echo request accepted; cat > /dev/null' wtwlib11 two.EXE > out 2> err
grep -q "request accepted" out && fail "the command's output entered the transcript"
grep -q "request accepted" err || fail "the command's output is lost: $(cat err)"

# The command gets none of the program's open files.
cat > open.bas <<'BAS'
OPEN "data.txt" FOR OUTPUT AS #1
PRINT #1, "kept"
LPRINT "x"
PRINT "printed"
BAS
"$bin/wtw" -o open.EXE open.bas > /dev/null || exit 1
WTW_PRINTER='|cat > /dev/null; ls /proc/self/fd > fds' wtwlib11 open.EXE > /dev/null 2> err
[ "$(sort -n fds | tr '\n' ' ')" = "0 1 2 3 " ] || fail "the command got more than its standard files: $(tr '\n' ' ' < fds)"

# A command that reads nothing: the run goes on to its end.
WTW_PRINTER='|exit 0' wtwlib11 two.EXE > out 2> err
rc=$?
[ $rc = 0 ] || fail "exit code $rc when the command reads nothing"
grep -q done out || fail "the run stopped when the command ended early"

# A command that fails is reported, and the run's own exit code stays.
WTW_PRINTER='|cat > /dev/null; exit 3' wtwlib11 two.EXE > out 2> err
rc=$?
[ $rc = 0 ] || fail "exit code $rc when the command failed"
grep -q "printer command ended with exit code 3" err || fail "no message for a failing command: $(cat err)"

# The file form still appends.
printf 'old\n' > paper
WTW_PRINTER=paper wtwlib11 none.EXE > /dev/null
WTW_PRINTER=paper wtwlib11 two.EXE > /dev/null
[ "$(head -2 paper)" = "$(printf 'old\nsecond\r')" ] || fail "file printer: $(head -2 paper | od -c)"

[ $failed = 0 ] && echo "printer pipe: all passed"
exit $failed
