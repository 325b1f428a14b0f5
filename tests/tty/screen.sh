# The terminal shows the grid: the same program with the same keys leaves
# the same screen (and screen dump) as headless; the line editor's keys, a
# special key and Ctrl+C reach the program; the cursor sits on the caret's
# cell.
. "$(dirname "$0")/tmux.sh"

tty_compile keys
tty_headless keys 'Bxb\033[D\033[D\033[3~\r\033OP\003\r'
tty_run 100 30 keys.EXE WTW_SCREENDUMP=keys.dump
tty_wait_text "Name?"
tty_keys Bxb Left Left Delete Enter
tty_wait_text "Name = Bb"
tty_keys F1
tty_wait_text "First key 2  59"
tty_keys C-c
tty_wait_text "at 20, 30"
tty_same_screen keys
[ "$(tty_t display -p '#{alternate_on} #{cursor_flag} #{cursor_x},#{cursor_y}')" = "1 1 38,19" ] ||
    fail "cursor: $(tty_t display -p '#{alternate_on} #{cursor_flag} #{cursor_x},#{cursor_y}'), expected 1 1 38,19"
tty_keys Enter
tty_wait_end
[ "$(tty_rc)" = 0 ] || fail "exit code $(tty_rc)"
tty_restored
diff "$TTY_TMP/keys.screen" "$TTY_TMP/keys.dump" || fail "the screen dump differs from headless"
# Back on the normal screen, the last screen of the program is left there.
tty_alternate 0 || fail "still on the alternate screen"
tty_shows "Second key 3" || fail "the last screen was not left on the terminal"
echo "ok"
