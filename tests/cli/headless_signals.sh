#!/bin/sh
# SIGTERM, SIGINT, SIGHUP and SIGQUIT end a headless run as closing the
# window does: with exit code 0, the files the program wrote complete, and
# the transcript written out; in a running loop and in a wait for a key
# (stdin open, nothing typed). A signal ignored when the run began (nohup)
# stays ignored.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwsig.XXXXXX")
pid=""
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null; rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
. "$here/../wait.sh"

cat > loop.bas <<'BAS'
OPEN "data.txt" FOR OUTPUT AS #1
PRINT #1, "written before the signal"
PRINT "ready"
10 I = I + 1
GOTO 10
BAS
cat > waits.bas <<'BAS'
OPEN "data.txt" FOR APPEND AS #1
PRINT #1, "written before the signal"
PRINT "ready"
INPUT "Name"; N$
PRINT #1, "not reached"
BAS
for p in loop waits; do "$bin/wtw" $p.bas > /dev/null || fail "compile $p"; done
printf 'written before the signal\r\n\032' > want.txt # as CLOSE leaves it
mkfifo keys
exec 3<> keys # stdin stays open, with nothing typed

# program | signal
while read -r prog sig; do
  rm -f data.txt out
  env --default-signal WTW_DISPLAY=headless "$bin/wtwlib11" $prog.EXE < keys > out 2> err &
  pid=$!
  wait_until 10 grep -q ready out
  kill -s $sig $pid
  wait $pid
  rc=$?
  pid=""
  [ $rc = 0 ] || fail "$prog ended by $sig: exit code $rc"
  cmp -s want.txt data.txt || fail "$prog ended by $sig: the file holds: $(od -c data.txt)"
  [ -s err ] && fail "$prog ended by $sig: stderr: $(cat err)"
done <<'CASES'
loop TERM
loop INT
loop HUP
loop QUIT
waits TERM
waits HUP
CASES

# Ignored from the start (nohup), SIGHUP stays ignored: the run's signal
# masks say so once it runs; SIGTERM still ends it.
rm -f out
env --default-signal --ignore-signal=HUP WTW_DISPLAY=headless "$bin/wtwlib11" loop.EXE < keys > out 2> err &
pid=$!
wait_until 10 grep -q ready out
mask() { printf '%d' "0x$(sed -n "s/^$1:[[:space:]]*//p" /proc/$pid/status)"; }
[ $(( $(mask SigIgn) & 1 )) = 1 ] || fail "an ignored SIGHUP is no longer ignored"
[ $(( $(mask SigCgt) & (1 << 14) )) != 0 ] || fail "SIGTERM is not caught"
kill -s TERM $pid
wait $pid
rc=$?
pid=""
[ $rc = 0 ] || fail "SIGTERM with SIGHUP ignored: exit code $rc"
echo PASS
