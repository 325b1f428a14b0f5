#!/bin/bash
# The picture in the window: a frame of code page 437 box, block and picture
# characters in several colours (cellpicture.py makes the program and checks
# the screenshot), in every cell face: the default cell and each height the
# program file can ask for. Every pixel is in its cell's two colours and box
# lines meet across the cells. The screenshots are kept as artifacts
# (docs/window.png is the one in the default cell, 8 x 16).
#   program_picture.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
cd "$GUI_TMP" || exit 1
/usr/bin/python3 "$repo/tests/gui/cellpicture.py" program >cells.bas
"$bin/wtw" -o cells.EXE cells.bas >/dev/null || fail "the picture program does not compile"
xvfb_start

# shot_matches W CELLW CELLH: a screenshot of W shows the picture.
shot_matches() {
    xshot "$1" shot.png && /usr/bin/python3 "$repo/tests/gui/cellpicture.py" check shot.png "$2" "$3"
}

# The cell height stored in the program file (0: none) and the cell it gives.
for cell in "0 8x16" "12 6x12" "14 8x14" "18 10x18" "20 10x20" "22 11x22" "24 12x24" "28 14x28" \
    "32 16x32" "48 24x48" "64 32x64"; do
    height=${cell% *}
    size=${cell#* }
    cw=${size%x*}
    ch=${size#*x}
    printf "\\000\\000\\$(printf %03o $((height / 256)))\\$(printf %03o $((height % 256)))" |
        dd of=cells.EXE bs=1 seek=19995 conv=notrunc status=none
    WTW_DISPLAY=gui "$bin/wtwlib11" cells.EXE >out.txt 2>err.txt &
    pid=$!
    w=$(xwait_window Cells)
    # The program draws, then waits in INPUT: the picture is complete once it matches.
    end=$(gui_deadline 10)
    until shot_matches "$w" "$cw" "$ch" >faults.txt 2>&1; do
        [ "$(date +%s)" -le "$end" ] || fail "the picture in cells of $size is wrong: $(cat faults.txt)"
        sleep 0.05
    done
    [ -n "${WTW_GUI_ARTIFACTS:-}" ] && cp shot.png "$WTW_GUI_ARTIFACTS/cells-$size.png"
    xkeys "$w" Return
    wait_exit "$pid" 10
    rc=$exitcode
    [ "$rc" = 0 ] || fail "exit code $rc in cells of $size; stderr: $(cat err.txt)"
done
echo "ok: the picture is right in every cell face"
