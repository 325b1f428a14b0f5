# A terminal smaller than the text window says so in a line (broken at a
# blank where the terminal is narrower than the line) and waits; made
# larger, it shows the program, which then goes on. Lines scrolled through the
# window leave the grid on the terminal, before and after a resize.
. "$(dirname "$0")/tmux.sh"

tty_compile scroll
tty_headless scroll ''
tty_run 60 20 scroll.EXE
tty_wait_text "The terminal is 60 x 20; this program needs 80 x 25. Make it"
tty_shows "larger to go on." || fail "the end of the line is cut off on a narrow terminal"
[ "$(tty_screen | grep -c .)" = 2 ] || fail "the line is not two lines on a terminal 60 wide"
tty_shows "Line" && fail "the program was drawn on a terminal too small for it"
tty_t resize-window -x 100 -y 30
tty_wait_text "Done?"
tty_same_screen scroll
# Smaller again, then larger: the notice, and the same screen as before.
tty_t resize-window -x 80 -y 24
tty_wait_text "The terminal is 80 x 24"
tty_t resize-window -x 80 -y 25
tty_wait_text "Done?"
tty_same_screen scroll
tty_keys Enter
tty_wait_end
[ "$(tty_rc)" = 0 ] || fail "exit code $(tty_rc)"
tty_restored
echo "ok"
