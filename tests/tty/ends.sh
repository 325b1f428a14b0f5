# The terminal is given back as it was at every end of a run: the program's
# end, STOP, a run-time error (its box waits for a key, and its text is
# printed after the terminal is restored), Ctrl+\ typed, and SIGTERM, SIGHUP
# and SIGINT sent from outside, which end the program as a close does.
. "$(dirname "$0")/tmux.sh"

tty_compile loop
tty_compile oops
tty_compile stops

# A run-time error: the framed notice, a key, then the text on the normal screen.
tty_run 100 30 oops.EXE
tty_wait_text "runtime error 1005 at 17"
tty_shows "┌─ Runtime Error ─" || fail "the notice has no caption"
tty_shows "│   Division by zero                 │" || fail "the notice lacks what the error means"
tty_shows "│   at line 3 of oops.bas: A = 1 / 0 │" || fail "the notice lacks the source line"
tty_shows "Before the error" || fail "the screen is not shown behind the notice"
[ -e "$TTY_TMP/rc" ] && fail "the run ended before a key took the notice away"
tty_keys Space
tty_wait_end
[ "$(tty_rc)" = $((1005 % 256)) ] || fail "error exit code $(tty_rc)"
tty_restored
tty_alternate 0 || fail "still on the alternate screen after the error"
printf 'Runtime Error:  runtime error 1005 at 17\n  Division by zero\n  at line 3 of oops.bas: A = 1 / 0\n' >"$TTY_TMP/err.want"
diff "$TTY_TMP/err.want" "$TTY_TMP/err" || fail "the error text was not printed after the restore"

# STOP
tty_run 100 30 stops.EXE
tty_wait_text "Type a key to stop"
tty_keys x
tty_wait_end
[ "$(tty_rc)" = 200 ] || fail "STOP exit code $(tty_rc)"
tty_restored

# Ctrl+\ typed, and the signals from outside: each ends the loop with 0.
for how in 'C-\' TERM HUP INT; do
    tty_run 100 30 loop.EXE
    tty_wait_text "Looping"
    if [ "$how" = 'C-\' ]; then
        tty_keys 'C-\'
    else
        wait_until 10 tty_pid
        kill -s "$how" "$(tty_pid)"
    fi
    tty_wait_end
    [ "$(tty_rc)" = 0 ] || fail "ended by $how: exit code $(tty_rc)"
    tty_restored
    tty_alternate 0 || fail "ended by $how: still on the alternate screen"
done
# Stopped from outside (kill -TSTP, in a shell with job control), the
# program gives the terminal back until the shell continues it (fg), and
# takes it again then.
tty_t kill-server 2>/dev/null
TTY_SERVER="$TTY_TMP/tmux.shell"
tty_t -f "$TTY_TMP/tmux.conf" new-session -d -x 100 -y 30 "env PS1='$ ' bash --norc --noprofile -i" ||
    fail "tmux cannot start"
tty_wait_text '$'
tty_keys "cd '$TTY_TMP' && WTW_DISPLAY=tty '$TTY_BIN/wtwlib11' loop.EXE" Enter
tty_wait_text "Looping"
wait_until 10 tty_pid
pid=$(tty_pid)
kill -s TSTP "$pid"
tty_wait_text "Stopped"
tty_alternate 0 || fail "the program kept the terminal while stopped"
tty_keys "fg" Enter
wait_until 10 tty_alternate 1
tty_wait_text "Looping"
kill -s TERM "$pid"
gone() { ! kill -0 "$pid"; }
wait_until 10 gone
tty_alternate 0 || fail "still on the alternate screen after a stop and a SIGTERM"
echo "ok"
