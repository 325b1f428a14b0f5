# Buttons and the menu bar in the terminal: drawn over the text window in
# their colours, clicked through the terminal's mouse reports, the menu bar
# on the first row with the text window one row lower, menus opened by a
# click or by Alt with a title's access letter, moved through with the
# arrows and closed with Escape. The example counter program is driven;
# then MOUSEX, MOUSEY and MOUSEB under a menu bar.
. "$(dirname "$0")/tmux.sh"

tty_compile buttons examples/buttons.bas
tty_run 100 30 buttons.EXE
tty_wait_text "Count: 0"
row() { tty_screen | sed -n "${1}p"; }
row_is() { test "$(row "$1")" = "$2"; }
# wait_row N TEXT: until row N of the terminal is TEXT.
wait_row() { wait_until 10 row_is "$@"; }
[ "$(row 1)" = "  Counter  Help" ] || fail "menu bar: '$(row 1)'"
[ "$(row 4)" = "    Count: 0" ] || fail "the text window is not one row lower: '$(row 4)'"
[ "$(row 7)" = "    [ + ]  [ - ]" ] || fail "push buttons: '$(row 7)'"
[ "$(row 9)" = "    ♦ by 1" ] || fail "option button on: '$(row 9)'"
[ "$(row 10)" = "    o by 10" ] || fail "option button off: '$(row 10)'"
tty_t capture-pane -p -e | sed -n 7p | grep -qF "$(printf '\033[30m\033[47m[ + ]')" ||
    fail "the button is not black on grey: $(tty_t capture-pane -p -e | sed -n 7p | cat -v)"

# The headless host's command strings mean nothing here: Quit is not chosen.
tty_t send-keys -l "$(printf '\033_menu 81\033\\\033_font larger\033\\')"
tty_click 7 7 # +
wait_row 4 "    Count: 1"
tty_click 6 10 # by 10
tty_wait_text "♦ by 10"
[ "$(row 9)" = "    o by 1" ] || fail "the other option button is still on: '$(row 9)'"
tty_click 9 7 # + again
wait_row 4 "    Count: 11"
tty_click 10 4 # the hot zone over the count doubles it
wait_row 4 "    Count: 22"
tty_click 7 7 20 20 # pressed on +, released away from it: no click
tty_keys -
wait_row 4 "    Count: 12"

# The menu: a click on its title opens it, a click on an item chooses.
tty_click 4 1
tty_wait_text "│ Reset │"
tty_click 4 3
wait_row 4 "    Count: 0"
tty_shows "│ Reset │" && fail "the menu stayed open after a choice"
# Alt+H opens Help; Enter chooses About, the F1 key.
tty_keys M-h
tty_wait_text "│ About │"
tty_keys Enter
tty_wait_text "A counter with buttons and a menu."
# Escape closes a menu; Left and Right go from menu to menu.
tty_keys M-c
tty_wait_text "│ Quit  │"
tty_keys Right
tty_wait_text "│ About │"
tty_keys Escape
wait_row 3 ""
# Reset is grayed while the count is 0, so Down from Quit wraps to Quit, and Enter quits.
tty_keys M-c
tty_wait_text "│ Quit  │"
tty_t capture-pane -p -e | sed -n 3p | grep -qF "$(printf '\033[90m')" ||
    fail "the grayed item is not grey: $(tty_t capture-pane -p -e | sed -n 3p | cat -v)"
tty_keys Down Enter
tty_wait_end
[ "$(tty_rc)" = 0 ] || fail "exit code $(tty_rc)"
tty_restored
tty_shows "Last count: 0" || fail "the program did not quit through its menu"

tty_compile mouse
tty_run 100 30 mouse.EXE
tty_wait_text "ready"
tty_t send-keys -l "$(printf '\033[<2;10;6M')" # the right button on column 10, terminal row 6
wait_row 4 "at 10  5  2"
tty_t send-keys -l "$(printf '\033[<2;10;6m')"
tty_wait_text "released"
tty_keys Enter
tty_wait_end
[ "$(tty_rc)" = 0 ] || fail "mouse program: exit code $(tty_rc)"
echo "ok"
