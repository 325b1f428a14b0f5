# A headless run with its transcript on a terminal: the control bytes a
# program prints show as their pictures, so the terminal's title, cursor,
# mouse reporting, screen and scroll region are as they were after the run,
# and the terminal has typed nothing into the shell that follows.
. "$(dirname "$0")/tmux.sh"

tty_compile escapes
tty_t kill-server 2>/dev/null
TTY_SERVER="$TTY_TMP/tmux.escapes"
printf 'set -g remain-on-exit on\nset -g status off\n' >"$TTY_TMP/tmux.conf"
# After the run the shell reads one line: whatever the terminal typed in
# answer to the program comes before the line the test types.
cmd="cd '$TTY_TMP' && stty -a >before && WTW_DISPLAY=headless '$TTY_BIN/wtwlib11' escapes.EXE </dev/null 2>err;"
cmd="$cmd echo \$? >rc.new; stty -a >after; mv rc.new rc; echo 'type a line'; IFS= read -r line; printf '%s' \"\$line\" >typed.new; mv typed.new typed"
tty_t -f "$TTY_TMP/tmux.conf" new-session -d -x 100 -y 30 "$cmd" || fail "tmux cannot start"
tty_wait_end
[ "$(tty_rc)" = 0 ] || fail "exit code $(tty_rc)"
tty_restored
tty_wait_text "type a line"
tty_shows "←]0;TAKEN←[?25l←[?1000h←[?1049h" || fail "the first line is not shown as pictures"
tty_shows "←[3;5r←[6nend of escapes" || fail "the second line is not shown as pictures"
flags=$(tty_t display -p '#{pane_title}|#{cursor_flag}|#{mouse_any_flag}|#{mouse_standard_flag}|#{alternate_on}|#{scroll_region_upper}|#{scroll_region_lower}')
case "$flags" in *TAKEN*) fail "the program set the terminal's title ($flags)" ;; esac
[ "${flags#*|}" = "1|0|0|0|0|29" ] || fail "the terminal's modes changed: $flags"
tty_keys "typed" Enter
wait_until 10 test -e "$TTY_TMP/typed"
[ "$(cat "$TTY_TMP/typed")" = typed ] || fail "the terminal typed into the shell: $(cat -v "$TTY_TMP/typed")"
echo "PASS"
