#!/bin/bash
# The program's window: its client size and caption, and typed keys reaching
# INKEY$ and INPUT with their PC codes. The screen it leaves is the one the
# same keys leave without a window.
#   program_keys.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
progs=$repo/tests/gui/programs
cd "$GUI_TMP" || exit 1
"$bin/wtw" -o keys.EXE "$progs/keys.bas" >/dev/null || fail "keys.bas does not compile"

WTW_DISPLAY=headless WTW_SCREENDUMP=headless.screen "$bin/wtwlib11" keys.EXE <"$progs/keys.in" >/dev/null ||
    fail "the headless run failed"
cmp -s headless.screen "$progs/keys.screen" || fail "headless screen: $(diff "$progs/keys.screen" headless.screen)"

xvfb_start
WTW_DISPLAY=gui WTW_SCREENDUMP=window.screen "$bin/wtwlib11" keys.EXE >out.txt 2>err.txt &
pid=$!
w=$(xwait_window Keys)
# The client area is the text window in cells: 80 x 25 cells of 8 x 16.
geometry=$(xwininfo -id "$w" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "640x400" ] || fail "client area $geometry, expected 640x400"
xkeys "$w" a Return Left Right Up Down F1 shift+F1 ctrl+Home F10 q
xtype "$w" Bob
xkeys "$w" Left Left x Return
wait_exit "$pid" 20
rc=$exitcode
[ "$rc" = 0 ] || fail "exit code $rc; stderr: $(cat err.txt)"
cmp -s window.screen "$progs/keys.screen" || fail "window screen: $(diff "$progs/keys.screen" window.screen)"
[ ! -s err.txt ] || fail "unexpected stderr: $(cat err.txt)"
echo "ok: window 640x400 named Keys; keys reached INKEY\$ and INPUT as without a window"
