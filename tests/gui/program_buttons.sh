#!/bin/bash
# Buttons, the menu bar and the mouse in the program's window: a click on a
# push button and on an option button types their codes, a menu item chosen
# from the bar types its code and a grayed one does nothing, the mouse
# functions follow the pointer and the buttons held, and after "Larger
# Font" the buttons sit on the same cells of the larger window. The window
# is the text window plus the bar. The screen left is the one the same user
# leaves without a window.
#   program_buttons.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
progs=$repo/tests/gui/programs
cd "$GUI_TMP" || exit 1
"$bin/wtw" -o buttons.EXE "$progs/buttons.bas" >/dev/null || fail "buttons.bas does not compile"

WTW_DISPLAY=headless WTW_SCREENDUMP=headless.screen "$bin/wtwlib11" buttons.EXE <"$progs/buttons.in" >/dev/null ||
    fail "the headless run failed"
cmp -s headless.screen "$progs/buttons.screen" || fail "headless screen: $(diff "$progs/buttons.screen" headless.screen)"

size_is() { [ "$(xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" = "$2" ]; }
windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" "$1" "$2" ]; }
# menu WINDOW X KEY...: opens the menu of the bar's title at X and picks
# with the keys, waiting for the pull-down to open and to close again.
menu() {
    local w=$1 x=$2 before
    shift 2
    before=$(windows)
    gui_limit xdotool mousemove --sync --window "$w" "$x" 12 click 1 || fail "could not click the bar at $x"
    wait_until 10 windows_are -gt "$before"
    gui_limit xdotool key "$@" || fail "could not press $*"
    wait_until 10 windows_are -le "$before"
}
# click WINDOW COLUMN ROW CELLW CELLH: a left click on the centre of a cell.
click() {
    gui_limit xdotool mousemove --sync --window "$1" $(($2 * $4 - $4 / 2)) $((25 + $3 * $5 - $5 / 2)) click 1 ||
        fail "could not click cell $2,$3"
}

xvfb_start
WTW_DISPLAY=gui WTW_SCREENDUMP=window.screen "$bin/wtwlib11" buttons.EXE >out.txt 2>err.txt &
pid=$!
w=$(xwait_window Buttons)
# 80 x 25 cells of 8 x 16 under a bar of 25 pixels.
wait_until 10 size_is "$w" 640x425
click "$w" 12 5 8 16
click "$w" 11 8 8 16
click "$w" 32 5 8 16
menu "$w" 15 Down Return
menu "$w" 60 Down Return # Copy is grayed: nothing to choose
gui_limit xdotool mousemove --sync --window "$w" 316 337 mousedown 1 mousedown 3 || fail "could not press the buttons"
# Typed as it is: clearing the modifiers would let go of the mouse buttons too.
gui_limit xdotool windowfocus --sync "$w" key m || fail "could not type m"
gui_limit xdotool mouseup 3 mouseup 1 || fail "could not release the buttons"
xshot "$w" "${WTW_GUI_ARTIFACTS:-$GUI_TMP}/buttons.png"
xkeys "$w" ctrl+plus
wait_until 10 size_is "$w" 800x475
click "$w" 12 5 10 18
menu "$w" 15 Down Down Return
wait_exit "$pid" 20
rc=$exitcode
[ "$rc" = 0 ] || fail "exit code $rc; stderr: $(cat err.txt)"
cmp -s window.screen "$progs/buttons.screen" || fail "window screen: $(diff "$progs/buttons.screen" window.screen)"
[ ! -s err.txt ] || fail "unexpected stderr: $(cat err.txt)"
echo "ok: buttons, menu items and the mouse reached the program as without a window, also after Larger Font"
