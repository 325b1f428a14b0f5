#!/bin/bash
# The font commands: Ctrl+plus and Ctrl+minus (and "Larger Font" in the
# popup of the right mouse button) change the cell, and the window grows or
# shrinks by whole cells with its top-left corner kept; Ctrl+0 ("Make
# Current Font Default") writes the cell into the program file, and the
# next start uses it.
#   program_fonts.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
cd "$GUI_TMP" || exit 1
"$bin/wtw" -o fonts.EXE "$repo/tests/gui/programs/fonts.bas" >/dev/null || fail "fonts.bas does not compile"

# "X,Y WxH": the client area's place and size.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}'
}
size_is() { [ "$(geometry "$1" | cut -d' ' -f2)" = "$2" ]; }
# The four cell bytes behind the 19,995-byte stub.
cellbytes() { od -An -tu1 -j19995 -N4 fonts.EXE | tr -s ' ' | sed 's/^ //'; }

xvfb_start
before=$(cellbytes)
[ "$before" = "0 0 0 0" ] || fail "a new program has the cell bytes $before"
WTW_DISPLAY=gui "$bin/wtwlib11" fonts.EXE >out.txt 2>err.txt &
pid=$!
w=$(xwait_window Fonts)
start=$(geometry "$w")
corner=${start%% *}
[ "${start#* }" = "640x400" ] || fail "the window starts at $start"
# 80 x 25 cells of 10 x 18, of 10 x 20, then 10 x 18 again.
for step in "ctrl+equal 800x450" "ctrl+plus 800x500" "ctrl+minus 800x450"; do
    xkeys "$w" "${step% *}"
    wait_until 10 size_is "$w" "${step#* }"
    now=$(geometry "$w")
    [ "${now%% *}" = "$corner" ] || fail "after ${step% *} the window moved from $corner to ${now%% *}"
done
# The popup: Smaller Font, Larger Font, Make Current Font Default.
xdotool mousemove --sync --window "$w" 100 100 click 3 || fail "no right click"
wait_until 10 xdotool search --onlyvisible --class "^(Fl_Menu_Window|FLTK)$"
xdotool key Down Down Return
wait_until 10 size_is "$w" 800x500
xkeys "$w" ctrl+0
wait_until 10 test "$(cellbytes)" = "0 10 0 20"
xkeys "$w" q
wait_exit "$pid" 20
rc=$exitcode
[ "$rc" = 0 ] || fail "exit code $rc; stderr: $(cat err.txt)"
cmp -s <(head -c 19995 fonts.EXE) "$bin/tw11.stb" || fail "the stub part of the program file changed"

# The next start takes the stored cell.
WTW_DISPLAY=gui "$bin/wtwlib11" fonts.EXE >out.txt 2>err.txt &
pid=$!
w=$(xwait_window Fonts)
wait_until 10 size_is "$w" 800x500
xkeys "$w" q
wait_exit "$pid" 20
rc=$exitcode
[ "$rc" = 0 ] || fail "second run: exit code $rc"
echo "ok: the window kept $corner and went 640x400, 800x450, 800x500, 800x450, 800x500; the cell 10 x 20 was stored"
