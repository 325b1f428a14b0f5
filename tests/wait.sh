# The wait the test scripts share; a helper (tests/gui/xvfb.sh,
# tests/tty/tmux.sh) sources it and defines fail.
#
# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds; fails the
# test when the deadline passes first. SECONDS is scaled by wait_factor,
# which the helper sets for slow machines (WTW_GUI_WAIT, WTW_TTY_WAIT).
wait_until() {
    local end=$(($(date +%s) + $1 * ${wait_factor:-1}))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -le "$end" ] || fail "gave up waiting for: $*"
        sleep 0.05
    done
}
