#!/bin/bash
# How a program in its window ends: closing the window ends a running loop
# and an INPUT that waits, with exit code 0 (each closed once it has written
# its marker file: the loop runs, the INPUT is next); a run-time error shows its box
# over the window and ends with its number once the box is dismissed; an
# initialization error shows its box without opening the program's window.
#   program_ends.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
cd "$GUI_TMP" || exit 1
for p in loop wait oops; do
    "$bin/wtw" -o "$p.EXE" "$repo/tests/gui/programs/$p.bas" >/dev/null || fail "$p.bas does not compile"
done
xvfb_start

for p in Loop:LOOPING.TXT Wait:WAITING.TXT; do
    marker=${p#*:}
    p=${p%:*}
    lower=$(echo "$p" | tr A-Z a-z)
    rm -f "$marker"
    WTW_DISPLAY=gui WTW_SCREENDUMP="$lower.screen" "$bin/wtwlib11" "$lower.EXE" >out.txt 2>err.txt &
    pid=$!
    w=$(xwait_window "$p")
    wait_until 10 test -s "$marker"
    xclose "$w"
    wait_exit "$pid" 10
    rc=$exitcode
    [ "$rc" = 0 ] || fail "closing $p gave exit code $rc; stderr: $(cat err.txt)"
    xwait_gone "$p"
done
grep -q "Name?" wait.screen || fail "the INPUT prompt is not on the screen"
! grep -q "Not reached" wait.screen || fail "the program went on after the close"

WTW_DISPLAY=gui "$bin/wtwlib11" oops.EXE >out.txt 2>err.txt &
pid=$!
w=$(xwait_window Oops)
box=$(xwait_window "Runtime Error")
xdotool search --onlyvisible --name '^Oops$' >/dev/null || fail "the program's window went before its error box"
xshot "$box" box.png
[ -n "${WTW_GUI_ARTIFACTS:-}" ] && cp box.png "$WTW_GUI_ARTIFACTS/runtime-error-box.png"
kill -0 "$pid" 2>/dev/null || fail "the program ended before the box was dismissed"
xkeys "$box" Return
wait_exit "$pid" 10
rc=$exitcode
# The process's exit status keeps the number's low eight bits: 1004 is 236.
[ "$rc" = 236 ] || fail "the run-time error ended with $rc, expected 236 (1004)"
grep -q "^Runtime Error:  runtime error 1004 at [0-9]*$" err.txt || fail "stderr: $(cat err.txt)"
grep -q "^  ASC of an empty string$" err.txt || fail "stderr lacks what the error means: $(cat err.txt)"
xwait_gone Oops
xwait_gone "Runtime Error"

WTW_DISPLAY=gui "$bin/wtwlib11" missing.EXE >out.txt 2>err.txt &
pid=$!
box=$(xwait_window "Initialization Error")
shown=$(xdotool search --onlyvisible --name . | wc -l)
[ "$shown" = 1 ] || fail "$shown windows are shown with the initialization error, expected only its box"
xkeys "$box" Return
wait_exit "$pid" 10
rc=$exitcode
[ "$rc" = 235 ] || fail "the initialization error ended with $rc, expected 235"
grep -qx "Initialization Error: Error #235" err.txt || fail "stderr: $(cat err.txt)"
echo "ok: closes end with 0, the error boxes end with 1004 (236) and 235"
