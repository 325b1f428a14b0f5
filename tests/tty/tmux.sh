# Shared helpers for the terminal tests; source it from a bash test script.
# A script is registered in tests/CMakeLists.txt with
# wtw_tty_test(NAME SCRIPT ARGS...) and runs as: bash SCRIPT BIN REPO ARGS...
#
#   . "$(dirname "$0")/tmux.sh"
#   tty_compile keys                 # tests/tty/programs/keys.bas -> $TTY_TMP/keys.EXE
#   tty_run 100 30 keys.EXE          # the program in a fresh terminal of 100 x 30
#   tty_wait_text "Name?"            # until the terminal shows the text
#   tty_keys "Bob" Enter             # tmux send-keys
#   tty_screen > now.txt             # what the terminal shows, trailing blanks cut
#   tty_wait_end; [ "$(tty_rc)" = 0 ] # the program has ended; its exit code
#   tty_restored                     # stty -a was the same before and after
#
# The program runs in a detached tmux session on a private server (tmux -S
# with a socket in the test's own folder, removed with it),
# so tests never see each other; the pane stays after the program ends, so
# what it left is still there to read. Every wait has a deadline in seconds
# (scaled by WTW_TTY_WAIT) and fails the test when it passes; nothing sleeps
# a fixed time. A test skips with exit code 77 when tmux is missing.

TTY_BIN=$(cd "$1" && pwd)
TTY_REPO=$(cd "$2" && pwd)
TTY_TMP=$(mktemp -d "${TMPDIR:-/tmp}/wtwtty.XXXXXX")
TTY_SERVER="$TTY_TMP/tmux.0"
TTY_RUNS=0

tty_exit() {
    local rc=$?
    tmux -S "$TTY_SERVER" kill-server 2>/dev/null
    [ -n "${WTW_TTY_KEEP:-}" ] || rm -rf "$TTY_TMP"
    exit $rc
}
trap tty_exit EXIT
trap 'exit 130' INT TERM

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    if tmux -S "$TTY_SERVER" has-session 2>/dev/null; then
        echo "--- the terminal shows:"
        tmux -S "$TTY_SERVER" capture-pane -p
    fi
    exit 1
}
command -v tmux >/dev/null || skip "tmux is not installed (scripts/deps.sh installs it)"

tty_t() { tmux -S "$TTY_SERVER" "$@"; }

# wait_until SECONDS COMMAND...
wait_factor=${WTW_TTY_WAIT:-1}
. "$(dirname "${BASH_SOURCE[0]}")/../wait.sh"

# tty_compile NAME [SOURCE]: compiles tests/tty/programs/NAME.bas (or
# SOURCE, a path in the repository) into $TTY_TMP/NAME.EXE.
tty_compile() {
    cp "$TTY_REPO/${2:-tests/tty/programs/$1.bas}" "$TTY_TMP/$1.bas" || fail "no program $1"
    (cd "$TTY_TMP" && "$TTY_BIN/wtw" -o "$1.EXE" "$1.bas" >compile.out 2>&1) || {
        cat "$TTY_TMP/compile.out"
        fail "cannot compile $1.bas"
    }
}

# tty_headless NAME KEYS: runs NAME.EXE headless with KEYS (printf format) on
# stdin; its screen dump goes to NAME.screen.
tty_headless() {
    (cd "$TTY_TMP" && printf "$2" | WTW_DISPLAY=headless WTW_SCREENDUMP="$1.screen" \
        timeout 20 "$TTY_BIN/wtwlib11" "$1.EXE" >/dev/null 2>&1)
}

# tty_run COLS ROWS PROGRAM [VAR=VALUE...]: starts the program in a fresh
# terminal, the terminal's settings noted before and after, its exit code
# kept. WTW_DISPLAY is tty unless a VAR=VALUE says otherwise.
tty_run() {
    local cols=$1 rows=$2 prog=$3
    shift 3
    rm -f "$TTY_TMP/rc" "$TTY_TMP/before" "$TTY_TMP/after"
    # Each run gets a server of its own: a new server on the socket of one
    # just killed may find it still going away.
    tty_t kill-server 2>/dev/null
    TTY_RUNS=$((TTY_RUNS + 1))
    TTY_SERVER="$TTY_TMP/tmux.$TTY_RUNS"
    printf 'set -g remain-on-exit on\nset -g status off\n' >"$TTY_TMP/tmux.conf"
    local cmd="cd '$TTY_TMP' && stty -a >before && env WTW_DISPLAY=tty $* '$TTY_BIN/wtwlib11' '$prog' 2>err;"
    cmd="$cmd echo \$? >rc.new; stty -a >after; mv rc.new rc"
    tty_t -f "$TTY_TMP/tmux.conf" new-session -d -x "$cols" -y "$rows" "$cmd" ||
        fail "tmux cannot start"
}

tty_keys() { tty_t send-keys "$@"; }
# tty_click COL ROW [RELEASECOL RELEASEROW]: the left mouse button pressed on
# a terminal cell (counted from 1) and released there or on another, as the
# terminal reports it in SGR form.
tty_click() {
    tty_t send-keys -l "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "${3:-$1}" "${4:-$2}")"
}
tty_screen() { tty_t capture-pane -p | sed 's/ *$//'; }
tty_shows() { tty_t capture-pane -p | grep -qF -- "$1"; }
# tty_wait_text TEXT [SECONDS]
tty_wait_text() { wait_until "${2:-10}" tty_shows "$1"; }
tty_wait_end() { wait_until "${1:-10}" test -e "$TTY_TMP/rc"; }
tty_rc() { cat "$TTY_TMP/rc"; }
# tty_alternate 1|0: whether the terminal is on its alternate screen.
tty_alternate() { test "$(tty_t display -p '#{alternate_on}')" = "$1"; }
# The program's process, once it runs.
tty_pid() { pgrep -P "$(tty_t display -p '#{pane_pid}')" -x wtwlib11; }
# The terminal's size may differ (a test that resizes it); nothing else may.
tty_restored() {
    local f
    for f in before after; do
        sed 's/rows [0-9]*; columns [0-9]*;//' "$TTY_TMP/$f" >"$TTY_TMP/$f.settings"
    done
    cmp -s "$TTY_TMP/before.settings" "$TTY_TMP/after.settings" || {
        diff "$TTY_TMP/before.settings" "$TTY_TMP/after.settings"
        fail "the terminal's settings were not restored"
    }
}
# tty_same_screen NAME: the first rows of the terminal are the rows of the
# headless screen dump NAME.screen.
tty_same_screen() {
    local rows
    rows=$(wc -l <"$TTY_TMP/$1.screen")
    tty_screen | head -n "$rows" >"$TTY_TMP/$1.tty"
    diff "$TTY_TMP/$1.screen" "$TTY_TMP/$1.tty" || fail "the terminal does not show the grid of $1"
}
