#!/bin/bash
# Closing the program's window ends the run at once, with exit code 0 and
# its files complete, whatever the program is waiting in: 20 closes at
# different moments (as soon as the window is shown, in an INPUT before any
# key and after typed characters, in an INKEY$ loop after keys, with a menu
# open, with the error box up, which ends with the error's code instead).
# Each run must end within 2 seconds of its
# close, and the line the program wrote with PRINT # before its wait must be
# in the file it kept open.
#   program_close.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
cd "$GUI_TMP" || exit 1
for p in close_input close_inkey close_error; do
    "$bin/wtw" -o "$p.EXE" "$repo/tests/gui/programs/$p.bas" >/dev/null || fail "$p.bas does not compile"
done
xvfb_start

nowms() { echo $(($(date +%s%N) / 1000000)); }

# Whether a menu is open: a shown window that no window manager would
# handle (override-redirect), as FLTK's pull-down menus are.
menushown() {
    local x info
    for x in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
        info=$(xwininfo -id "$x")
        grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" && return 0
    done
    return 1
}

# A checksum of the window's picture.
picture() { gui_limit import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum; }
changed() { [ "$(picture "$1")" != "$2" ]; }
seen() { [ "$(head -n 1 SEEN.TXT 2>/dev/null | tr -d '\r')" = "$1" ]; }

# closerun PROGRAM MOMENT: one run of PROGRAM, closed at MOMENT.
runs=0
closerun() {
    local prog=$1 moment=$2 w pid end before what
    runs=$((runs + 1))
    what="run $runs ($prog, closed $moment)"
    rm -f KEPT.TXT READY.TXT SEEN.TXT run.screen
    WTW_DISPLAY=gui WTW_SCREENDUMP=run.screen "$bin/wtwlib11" "$prog.EXE" >out.txt 2>err.txt &
    pid=$!
    w=$(xwait_window CloseWait)
    case $moment in
    shown) ;; # wherever the program is by now: starting, or waiting
    waiting) wait_until 10 test -s READY.TXT ;;
    typed)
        wait_until 10 test -s READY.TXT
        before=$(picture "$w")
        xtype "$w" "ab1"
        # The close comes once the line editor has shown what was typed.
        wait_until 10 changed "$w" "$before"
        ;;
    keys)
        wait_until 10 test -s READY.TXT
        xtype "$w" "xy"
        wait_until 10 seen y
        ;;
    menu)
        wait_until 10 test -s READY.TXT
        xclick "$w" 15 10
        wait_until 10 menushown
        ;;
    box) xwait_window "Runtime Error" >/dev/null ;;
    esac
    xclose "$w"
    end=$(($(nowms) + 2000 * ${WTW_GUI_WAIT:-1}))
    until gui_ended "$pid"; do
        if [ "$(nowms)" -gt "$end" ]; then
            kill "$pid"
            fail "$what: still running 2 s after the close"
        fi
        sleep 0.02
    done
    wait "$pid"
    local rc=$?
    # A close while the error box is up takes the box away: the run has
    # already failed, and ends with the error's code (236 for 1004).
    local want=0
    [ "$moment" = box ] && want=236
    [ "$rc" = "$want" ] || fail "$what: exit code $rc; stderr: $(cat err.txt)"
    if [ "$moment" != shown ]; then
        [ "$(head -n 1 KEPT.TXT 2>/dev/null)" = $'written before the wait\r' ] ||
            fail "$what: the line written before the wait is not in the file"
    fi
    ! grep -aq "Not reached" KEPT.TXT 2>/dev/null || fail "$what: the program went on after the close"
    case $moment in
    typed) grep -q "^Name? ab1" run.screen || fail "$what: the typed characters are not on the screen" ;;
    keys) grep -q "^xy" run.screen || fail "$what: the keys are not on the screen" ;;
    menu) ! menushown || fail "$what: the menu stayed open" ;;
    box) grep -q "runtime error 1004 at" err.txt || fail "$what: stderr: $(cat err.txt)" ;;
    esac
    xwait_gone CloseWait
    xwait_gone "Runtime Error"
}

for k in 1 2 3 4; do
    closerun close_input shown
    closerun close_input waiting
    closerun close_input typed
    closerun close_inkey keys
done
for k in 1 2; do
    closerun close_input menu
    closerun close_error box
done
echo "ok: $runs closes each ended the run within 2 s with 0 and the file complete"
