#!/bin/bash
# In the terminal, Ctrl+\ typed, SIGHUP and SIGQUIT sent from outside and a
# real hang-up (the terminal goes away) end a program that waits as closing
# its window does: at once, with exit code 0, the terminal restored and the
# line written with PRINT # before the wait in its file. The waits: an INPUT
# before and after typed characters, an INKEY$ loop, an open menu and the
# notice of a run-time error (which ends with the error's code instead).
. "$(dirname "$0")/tmux.sh"

tty_compile close_input tests/gui/programs/close_input.bas
tty_compile close_inkey tests/gui/programs/close_inkey.bas
tty_compile close_error tests/gui/programs/close_error.bas

kept() { [ "$(head -n 1 "$TTY_TMP/KEPT.TXT" 2>/dev/null)" = $'written before the wait\r' ]; }
ready() { test -s "$TTY_TMP/READY.TXT"; }
seen() { [ "$(head -n 1 "$TTY_TMP/SEEN.TXT" 2>/dev/null | tr -d '\r')" = "$1" ]; }

# closerun PROGRAM MOMENT HOW: one run, brought to MOMENT, then ended by HOW
# (C-\ typed, or a signal's name).
closerun() {
    local prog=$1 moment=$2 how=$3 what="$1 ($2, ended by $3)"
    rm -f "$TTY_TMP/KEPT.TXT" "$TTY_TMP/READY.TXT" "$TTY_TMP/SEEN.TXT"
    tty_run 100 30 "$prog.EXE"
    case $moment in
    waiting) wait_until 10 ready ;;
    typed)
        wait_until 10 ready
        tty_keys "ab1"
        tty_wait_text "Name? ab1"
        ;;
    keys)
        wait_until 10 ready
        tty_keys "xy"
        wait_until 10 seen y
        ;;
    menu)
        wait_until 10 ready
        tty_keys M-f
        tty_wait_text "Open"
        ;;
    notice) tty_wait_text "runtime error 1004" ;;
    esac
    if [ "$how" = 'C-\' ]; then
        tty_keys 'C-\'
    else
        wait_until 10 tty_pid
        kill -s "$how" "$(tty_pid)"
    fi
    tty_wait_end 2
    # At the notice the run has already failed: it ends with the error's
    # code (236 for 1004).
    local want=0
    [ "$moment" = notice ] && want=236
    [ "$(tty_rc)" = "$want" ] || fail "$what: exit code $(tty_rc)"
    tty_restored
    tty_alternate 0 || fail "$what: still on the alternate screen"
    kept || fail "$what: the line written before the wait is not in the file"
    ! grep -aq "Not reached" "$TTY_TMP/KEPT.TXT" || fail "$what: the program went on"
}

for how in 'C-\' HUP QUIT; do
    closerun close_input waiting "$how"
    closerun close_input typed "$how"
    closerun close_inkey keys "$how"
    closerun close_input menu "$how"
    closerun close_error notice "$how"
done

# A real hang-up: the terminal goes away under the waiting program (the
# shell around it ignores SIGHUP, so that it lives on to note the exit code).
for prog in close_input close_inkey; do
    rm -f "$TTY_TMP/KEPT.TXT" "$TTY_TMP/READY.TXT" "$TTY_TMP/rc"
    tty_t kill-server 2>/dev/null
    TTY_RUNS=$((TTY_RUNS + 1))
    TTY_SERVER="$TTY_TMP/tmux.$TTY_RUNS"
    tty_t -f "$TTY_TMP/tmux.conf" new-session -d -x 100 -y 30 \
        "cd '$TTY_TMP' && trap '' HUP && env WTW_DISPLAY=tty '$TTY_BIN/wtwlib11' $prog.EXE 2>err; echo \$? >rc.new; mv rc.new rc" ||
        fail "tmux cannot start"
    wait_until 10 ready
    wait_until 10 tty_pid
    tty_t kill-server
    tty_wait_end 2
    [ "$(tty_rc)" = 0 ] || fail "$prog after a hang-up: exit code $(tty_rc)"
    kept || fail "$prog after a hang-up: the line written before the wait is not in the file"
done
echo "ok"
