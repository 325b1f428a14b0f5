#!/bin/bash
# The compiler window under Xvfb, one case per run:
#   compiler_window.sh BIN REPO CASE
#   list      type a name and OK: the listing on stdout and in the window,
#             then RUN (focused, so Enter) starts the program and wtw ends
#   restart   Restart opens the dialog with the previous name, which compiles again
#   makeexe   --gui SOURCE fills the field; "Make Exe File" with "Debug
#             Output": the listing file is written, Enter leaves, nothing is started
#   wildcard  *.TXT lists and keeps the dialog open with *.TXT in the field
#   listclicks a click on a file names it, a double click lists a folder or compiles a file
#   close     closing the window during a long compile stops it
#   nodisplay without a display wtw alone prints its usage and exits 2
# Screenshots go to WTW_GUI_ARTIFACTS (compiler-dialog.png, compiler-window.png).
set -u
bin=$(cd "$1" && pwd)
repo=$2
case=$3
. "$repo/tests/gui/xvfb.sh"

maincaption="...Tesselwick...  version 1.10"
dialogcaption="Tesselwick Compiler Selections"
artifacts=${WTW_GUI_ARTIFACTS:-$GUI_TMP}
mkdir -p "$artifacts"
work=$GUI_TMP/work
mkdir -p "$work/sub"
printf '10 PRINT "HELLO FROM DEMO"\nFOO\n' >"$work/DEMO.BAS"
printf 'x\n' >"$work/notes.TXT"
printf 'x\n' >"$work/sub/other.TXT"
out=$GUI_TMP/out.txt
err=$GUI_TMP/err.txt
# A compiled program runs headless here; its transcript joins wtw's stdout.
export WTW_DISPLAY=headless
unset WTWLIB11

if [ "$case" = nodisplay ]; then
    (cd "$work" && env -u DISPLAY "$bin/wtw") >"$out" 2>"$err" </dev/null
    rc=$?
    [ "$rc" = 2 ] || fail "wtw without a display exited with $rc"
    grep -q "^usage: wtw" "$err" || fail "no usage on stderr: $(cat "$err")"
    (cd "$work" && DISPLAY=:999999 "$bin/wtw" --gui) >"$out" 2>"$err" </dev/null
    rc=$?
    [ "$rc" = 2 ] || fail "wtw --gui without a display exited with $rc"
    grep -q "needs a display" "$err" || fail "no message on stderr: $(cat "$err")"
    exit 0
fi

xvfb_start

start_wtw() {
    (cd "$work" && exec "$bin/wtw" "$@") >"$out" 2>"$err" </dev/null &
    wtw_pid=$!
    on_exit "kill $wtw_pid"
    main=$(xwait_window "$maincaption")
    dialog=$(xwait_window "$dialogcaption")
}

# Where things are in the dialog: it is 245 x 116 dialog units, 4 units
# to the average character width and 8 to the font height. The field is at
# 47, 5 (76 x 15); the list at 7, 48 shows one line per font height.
dialogunits() {
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    fieldxy="$((85 * WIDTH / 245)) $((25 * HEIGHT / 232))"
}
listline() { echo $((7 * WIDTH / 245 + 30)) $((48 * HEIGHT / 116 + 3 + (2 * $1 + 1) * 4 * HEIGHT / 116)); }

# The text of the dialog's file-name field, through the clipboard.
fieldtext() {
    dialogunits
    xclick "$dialog" $fieldxy
    xkeys "$dialog" Home shift+End ctrl+c >/dev/null
    gui_limit xclip -o -selection clipboard 2>/dev/null
}
fieldis() { [ "$(fieldtext)" = "$1" ]; }

# True once stdout holds N listings, i.e. N compiles have ended.
listings() { [ "$(grep -cE '^COMPILE (COMPLETED|STOPPED WITHOUT COMPLETING)$' "$out")" -ge "$1" ]; }

# Processes working in the test's folder other than wtw: a started program.
startedprograms() {
    local p
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" = "$wtw_pid" ] && continue
        [ "$(readlink "$p/cwd" 2>/dev/null)" = "$work" ] && echo "${p#/proc/}"
    done
}

demolisting='Compile begins...
1 Warnings,  0 Errors
    
File created: DEMO.EXE
COMPILE COMPLETED
    
FOO
  **Warning: Statement not recognized and ignored'

case $case in
list)
    start_wtw
    # The dialog's picture, once it has been drawn (no longer one flat colour).
    drawn() { xshot "$dialog" "$1" && [ "$(convert "$1" -format '%[fx:standard_deviation>0.05]' info:)" = 1 ]; }
    wait_until 20 drawn "$artifacts/compiler-dialog.png"
    xtype "$dialog" "DEMO"
    xkeys "$dialog" Return
    wait_until 30 listings 1
    [ "$(sed -n '1,8p' "$out")" = "$demolisting" ] || fail "listing on stdout: $(cat "$out")"
    # The window shows the same lines once it has drawn them.
    shot=$artifacts/compiler-window.png
    end=$(gui_deadline 20)
    until xshot "$main" "$shot" && /usr/bin/python3 "$gui_helpers/listlines.py" "$shot" "$out" >"$GUI_TMP/why"; do
        [ "$(date +%s)" -le "$end" ] || fail "the window's list differs from the listing: $(cat "$GUI_TMP/why")"
        sleep 0.05
    done
    [ -s "$work/DEMO.EXE" ] || fail "DEMO.EXE was not written"
    # RUN has the focus: Enter starts the program and ends the compiler.
    xkeys "$main" Return
    wait_exit "$wtw_pid" 30
    [ "$exitcode" = 0 ] || fail "wtw exited with $exitcode after RUN: $(cat "$err")"
    wait_until 30 grep -q "^HELLO FROM DEMO" "$out"
    ;;
restart)
    start_wtw
    xtype "$dialog" "DEMO"
    xkeys "$dialog" Return
    wait_until 30 listings 1
    xkeys "$main" Tab Return # Restart
    dialog=$(xwait_window "$dialogcaption")
    wait_until 20 fieldis "DEMO"
    xkeys "$dialog" End Return
    wait_until 30 listings 2
    [ "$(sed -n '9,16p' "$out")" = "$demolisting" ] || fail "second listing: $(cat "$out")"
    xclose "$main"
    wait_exit "$wtw_pid" 30
    [ "$exitcode" = 0 ] || fail "wtw exited with $exitcode after closing"
    ! grep -q "HELLO FROM DEMO" "$out" || fail "closing the window started the program"
    ;;
makeexe)
    start_wtw --gui DEMO
    wait_until 20 fieldis "DEMO"
    xkeys "$dialog" Tab Tab space Tab Tab space Return # "Make Exe File", "Debug Output", OK
    wait_until 30 listings 1
    [ "$(sed -n '1,8p' "$out")" = "$demolisting" ] || fail "listing on stdout: $(cat "$out")"
    [ "$(cat "$work/DEMO.tmp")" = "$(printf '0  10 PRINT "HELLO FROM DEMO"\n6  FOO')" ] ||
        fail "debug listing: $(cat "$work/DEMO.tmp")"
    xkeys "$main" Return # EXIT
    wait_exit "$wtw_pid" 30
    [ "$exitcode" = 0 ] || fail "wtw exited with $exitcode after EXIT"
    [ -s "$work/DEMO.EXE" ] || fail "DEMO.EXE was not written"
    # A started program would still run in the folder, or have printed.
    [ -z "$(startedprograms)" ] || fail "a program was started: $(startedprograms)"
    ! grep -q "HELLO FROM DEMO" "$out" || fail "EXIT started the program"
    ;;
wildcard)
    start_wtw
    xtype "$dialog" "*.TXT"
    xkeys "$dialog" Return
    # The dialog stays, with the pattern in the field; a folder's name
    # then lists that folder with the same pattern.
    wait_until 20 fieldis "*.TXT"
    xwait_window "$dialogcaption" >/dev/null
    xtype "$dialog" "sub"
    xkeys "$dialog" Return
    wait_until 20 fieldis "*.TXT"
    xkeys "$dialog" Escape # Cancel
    wait_exit "$wtw_pid" 30
    [ "$exitcode" = 0 ] || fail "wtw exited with $exitcode after Cancel"
    [ ! -s "$out" ] || fail "Cancel compiled something: $(cat "$out")"
    ;;
listclicks)
    start_wtw
    dialogunits
    # [..], [sub], DEMO.BAS, notes.TXT: a click on a file names it, a
    # double click on a folder lists it.
    xclick "$dialog" $(listline 3)
    wait_until 20 fieldis "notes.TXT"
    xdoubleclick "$dialog" $(listline 1)
    # The folder's list is [..], other.TXT: a double click on the file
    # compiles it (the window takes the clicks in order, so this one finds
    # the new list).
    xdoubleclick "$dialog" $(listline 1)
    wait_until 30 listings 1
    grep -q "^File created: other.EXE$" "$out" || fail "listing: $(cat "$out")"
    [ -s "$work/sub/other.EXE" ] || fail "sub/other.EXE was not written"
    xclose "$main"
    wait_exit "$wtw_pid" 30
    [ "$exitcode" = 0 ] || fail "wtw exited with $exitcode after closing"
    ;;
close)
    # Ten lines that include a file ten times, seven levels deep: far
    # more lines than any machine compiles before the window is closed.
    for k in 1 2 3 4 5 6; do
        for i in 1 2 3 4 5 6 7 8 9 10; do echo "REM \$INCLUDE: 'inc_$((k + 1)).bas'"; done >"$work/inc_$k.bas"
    done
    for i in 1 2 3 4 5 6 7 8 9 10; do echo "REM $i"; done >"$work/inc_7.bas"
    for i in 1 2 3 4 5 6 7 8 9 10; do echo "REM \$INCLUDE: 'inc_1.bas'"; done >"$work/long.bas"
    start_wtw
    xtype "$dialog" "long"
    xkeys "$dialog" Return
    xwait_gone "$dialogcaption"
    xclose "$main"
    wait_exit "$wtw_pid" 60
    [ "$exitcode" = 1 ] || fail "wtw exited with $exitcode after the close"
    grep -q "^COMPILE STOPPED WITHOUT COMPLETING$" "$out" || fail "listing: $(cat "$out")"
    [ ! -e "$work/long.EXE" ] || fail "long.EXE was written"
    [ -z "$(startedprograms)" ] || fail "a program was started"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
exit 0
