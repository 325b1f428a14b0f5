#!/bin/bash
# The window of a program run by wtw --run stays with its last screen once
# the program has ended, its caption saying so, until a key or a click; a
# program started directly ends with its window as before. With stdout on a
# terminal, the window host also leaves the last screen there.
#   program_stays.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
cd "$GUI_TMP" || exit 1
cp "$repo/examples/hello.bas" hello.bas
xvfb_start
unset WTW_DISPLAY WTW_KEEPWINDOW

# wtw --run, ended by a key and then by a click.
for how in key click; do
    "$bin/wtw" --run hello.bas >out.txt 2>err.txt &
    pid=$!
    w=$(xwait_window "Hello - ended, press a key")
    grep -q "Hello from wtw!" out.txt && fail "stdout is no terminal, yet the screen went there"
    xshot "$w" stays.png
    [ -n "${WTW_GUI_ARTIFACTS:-}" ] && cp stays.png "$WTW_GUI_ARTIFACTS/program-ended-window.png"
    # The window stays: the run time waits however long nobody answers.
    gui_ended "$pid" && fail "wtw --run ended before a $how"
    if [ "$how" = key ]; then xkeys "$w" space; else xclick "$w" 40 20; fi
    wait_exit "$pid" 10
    [ "$exitcode" = 0 ] || fail "wtw --run ended with $exitcode after a $how: $(cat err.txt)"
    xwait_gone "Hello - ended, press a key"
done

# Started directly, the program ends with its window, whatever the keys.
WTW_SCREENDUMP=direct.screen "$bin/wtwlib11" hello.EXE >out.txt 2>err.txt &
pid=$!
wait_exit "$pid" 20
[ "$exitcode" = 0 ] || fail "hello.EXE ended with $exitcode: $(cat err.txt)"
grep -q "Hello from wtw!" direct.screen || fail "the direct run did not run: $(cat err.txt)"
xwait_gone Hello

# A terminal on stdout gets the last screen when the window ends.
script -qec "'$bin/wtwlib11' hello.EXE" /dev/null >tty.txt 2>&1 </dev/null
grep -q "Hello from wtw!" tty.txt || fail "the last screen did not reach the terminal: $(cat tty.txt)"
echo "ok"
