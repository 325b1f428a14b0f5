# Shared helpers for the window tests; source it from a bash test script.
# A script is registered in tests/CMakeLists.txt with
# wtw_gui_test(NAME SCRIPT ARGS...) and runs as: bash SCRIPT BIN REPO ARGS...
#
#   . "$(dirname "$0")/xvfb.sh"
#   xvfb_start                       # private X server; DISPLAY is set, stopped at exit
#   w=$(xwait_window "CAPTION")      # window id, once a window of that exact name is shown
#   xdotool windowfocus --sync "$w"; xdotool type "DEMO"; xdotool key Return
#   xclose "$w"                      # WM_DELETE_WINDOW, as a window manager sends it
#   xshot "$w" shot.png              # screenshot
#   xclick "$w" X Y; xdoubleclick "$w" X Y
#   wait_until 10 grep -q "COMPILE COMPLETED" out.txt
#   wait_exit "$pid" 10; [ "$exitcode" = 0 ]
#
# Every wait has a deadline in seconds (scaled by WTW_GUI_WAIT, a factor for
# slow machines) and fails the test when it passes; nothing sleeps a fixed
# time. A test that cannot get an X server skips with exit code 77.
#
# Environment: GUI_TMP, a fresh folder removed at exit (kept when
# WTW_GUI_KEEP is set); WTW_GUI_ARTIFACTS, where tests put screenshots.

gui_helpers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
GUI_TMP=$(mktemp -d "${TMPDIR:-/tmp}/wtwgui.XXXXXX")
gui_xvfb_pid=
gui_cleanups=()

gui_exit() {
    local rc=$?
    local c
    for c in "${gui_cleanups[@]}"; do eval "$c" 2>/dev/null; done
    if [ -n "$gui_xvfb_pid" ]; then
        kill "$gui_xvfb_pid" 2>/dev/null
        wait "$gui_xvfb_pid" 2>/dev/null
    fi
    [ -n "${WTW_GUI_KEEP:-}" ] || rm -rf "$GUI_TMP"
    exit $rc
}
trap gui_exit EXIT
trap 'exit 130' INT TERM

# Runs a command when the test ends (before the X server stops).
on_exit() { gui_cleanups+=("$*"); }

skip() {
    echo "SKIP: $*"
    exit 77
}

fail() {
    echo "FAIL: $*"
    exit 1
}

# Seconds from now as a deadline, scaled by WTW_GUI_WAIT.
gui_deadline() {
    local f=${WTW_GUI_WAIT:-1}
    echo $(($(date +%s) + $1 * f))
}

# gui_limit COMMAND...: runs an X tool, which may wait for ever on a window
# that went away, for 20 seconds at most.
gui_limit() {
    timeout $((20 * ${WTW_GUI_WAIT:-1})) "$@"
}

# wait_until SECONDS COMMAND...
wait_factor=${WTW_GUI_WAIT:-1}
. "$gui_helpers/../wait.sh"

# Starts Xvfb on a display number no lock file in /tmp claims and waits
# until it accepts clients. Two tests that pick the same number at once
# are sorted out by the server itself: the loser exits and tries the next.
xvfb_start() {
    command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/deps.sh installs it)"
    command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/deps.sh installs it)"
    local n=$((100 + $$ % 800)) tries=0 ready end
    while [ $tries -lt 30 ]; do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
            n=$((n + 1))
            continue
        fi
        tries=$((tries + 1))
        ready="$GUI_TMP/xvfb.$n"
        : >"$ready"
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 3>"$ready" \
            >"$GUI_TMP/xvfb.log" 2>&1 &
        gui_xvfb_pid=$!
        end=$(gui_deadline 20)
        while [ ! -s "$ready" ] && kill -0 "$gui_xvfb_pid" 2>/dev/null && [ "$(date +%s)" -le "$end" ]; do
            sleep 0.02
        done
        if [ -s "$ready" ]; then
            export DISPLAY=":$n"
            return 0
        fi
        kill "$gui_xvfb_pid" 2>/dev/null
        wait "$gui_xvfb_pid" 2>/dev/null
        gui_xvfb_pid=
        n=$((n + 1))
    done
    skip "no X server could be started (Xvfb: $(tail -n 1 "$GUI_TMP/xvfb.log" 2>/dev/null))"
}

# The pattern that matches exactly this window name (xdotool takes a regex).
gui_name_regex() {
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
}

# xwait_window NAME [SECONDS]: prints the id of the shown window named NAME
# once there is one.
xwait_window() {
    local re end w
    re=$(gui_name_regex "$1")
    end=$(gui_deadline "${2:-20}")
    while :; do
        w=$(xdotool search --onlyvisible --name "$re" 2>/dev/null | head -n 1)
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        [ "$(date +%s)" -le "$end" ] || fail "no window named \"$1\" appeared"
        sleep 0.05
    done
}

# xwait_gone NAME [SECONDS]: waits until no shown window is named NAME.
xwait_gone() {
    local re end
    re=$(gui_name_regex "$1")
    end=$(gui_deadline "${2:-20}")
    while [ -n "$(xdotool search --onlyvisible --name "$re" 2>/dev/null)" ]; do
        [ "$(date +%s)" -le "$end" ] || fail "the window named \"$1\" stayed"
        sleep 0.05
    done
}

# xclose WINDOW: asks the window to close, as a window manager does (with
# Debian's python3, which has python3-xlib).
xclose() {
    gui_limit /usr/bin/python3 "$gui_helpers/xclose.py" "$1" || fail "could not send WM_DELETE_WINDOW to $1"
}

# xshot WINDOW FILE: a PNG of the window's contents.
xshot() {
    gui_limit import -window "$1" "$2" || fail "could not take a screenshot of $1"
}

# xkeys WINDOW KEY...: gives WINDOW the keyboard focus and presses the keys.
xkeys() {
    local w=$1
    shift
    gui_limit xdotool windowfocus --sync "$w" key --clearmodifiers "$@" || fail "could not press $* in $w"
}

# xtype WINDOW TEXT: gives WINDOW the keyboard focus and types TEXT.
xtype() {
    gui_limit xdotool windowfocus --sync "$1" type --delay 20 "$2" || fail "could not type into $1"
}

# xclick WINDOW X Y: a left click at X, Y inside WINDOW.
xclick() {
    gui_limit xdotool mousemove --window "$1" "$2" "$3" click 1 || fail "could not click $1 at $2,$3"
}

# xdoubleclick WINDOW X Y: two left clicks in quick succession.
xdoubleclick() {
    gui_limit xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 1 ||
        fail "could not double-click $1 at $2,$3"
}

# wait_exit PID SECONDS: waits for a child started with & to end and puts
# its exit code into $exitcode. (Call it directly, not in $(...): a
# subshell cannot collect the exit code of its parent's child.)
wait_exit() {
    local end
    end=$(gui_deadline "$2")
    until gui_ended "$1"; do
        [ "$(date +%s)" -le "$end" ] || fail "process $1 did not end"
        sleep 0.05
    done
    wait "$1"
    exitcode=$?
}

# True when process PID is gone or only a zombie waiting to be collected.
gui_ended() {
    [ ! -e "/proc/$1/stat" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]
}
