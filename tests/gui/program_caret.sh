#!/bin/bash
# The cursor mark: a grey block on the cursor's cell while the window has
# the keyboard focus, gone while another window has it; switched off with
# LOCATE , , 0 it stays off when the focus comes back.
#   program_caret.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
cd "$GUI_TMP" || exit 1
"$bin/wtw" -o caret.EXE "$repo/tests/gui/programs/caret.bas" >/dev/null || fail "caret.bas does not compile"
xvfb_start

# centre_is W ROW COL HEX: the centre pixel of a cell (8 x 16) has that colour.
centre_is() {
    xshot "$1" shot.png &&
        convert shot.png -crop "1x1+$((($3 - 1) * 8 + 4))+$((($2 - 1) * 16 + 8))" +repage -depth 8 txt:- |
        grep -qi "$4"
}
grey="#808080"
black="#000000"
unfocus() { gui_limit /usr/bin/python3 "$repo/tests/gui/xfocus.py" || fail "could not take the focus away"; }
focus() { gui_limit xdotool windowfocus --sync "$1" || fail "could not focus $1"; }

WTW_DISPLAY=gui "$bin/wtwlib11" caret.EXE >out.txt 2>err.txt &
pid=$!
w=$(xwait_window Caret)
focus "$w"
wait_until 10 centre_is "$w" 1 2 "$grey"
unfocus
wait_until 10 centre_is "$w" 1 2 "$black"
focus "$w"
wait_until 10 centre_is "$w" 1 2 "$grey"
xkeys "$w" a # LOCATE 1, 2, 0
wait_until 10 centre_is "$w" 1 2 "$black"
unfocus
focus "$w"
xkeys "$w" b # Y in row 2: the focus came back before it
wait_until 10 centre_is "$w" 2 1 "#C0C0C0"
centre_is "$w" 1 2 "$black" || fail "the switched-off mark came back with the focus"
centre_is "$w" 2 2 "$black" || fail "the switched-off mark shows after Y"
xkeys "$w" c
wait_exit "$pid" 10
[ "$exitcode" = 0 ] || fail "exit code $exitcode; stderr: $(cat err.txt)"
echo "ok: the mark follows the focus and stays off after LOCATE , , 0"
