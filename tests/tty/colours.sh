# The 16 colours as the 16 ANSI colours, or as 24-bit colours where
# COLORTERM says the terminal has them; codes below 32 as the PC's pictures;
# LOCATE with the cursor off hides the terminal's cursor.
. "$(dirname "$0")/tmux.sh"

tty_compile colours
esc=$(printf '\033')
# row_has TEXT SGR...: the row that starts with TEXT holds these colour codes.
row_has() {
    local text=$1 row
    shift
    row=$(tty_t capture-pane -p -e | grep -F -- "$text" | head -n 1)
    for code in "$@"; do
        case "$row" in
        *"$esc[${code}m$text"* | *"$esc[${code}m$esc["*"m$text"*) ;;
        *) fail "row '$text' lacks colour $code: $(printf '%s' "$row" | cat -v)" ;;
        esac
    done
}

# No WTW_DISPLAY and no desktop: a terminal gets the terminal host.
tty_run 100 30 colours.EXE COLORTERM= WTW_DISPLAY= DISPLAY= WAYLAND_DISPLAY=
tty_wait_text "<"
tty_alternate 1 || fail "not on the alternate screen"
row_has "C 0 " 30 47
row_has "C 1 " 34 43
row_has "C 6 " 33 41
row_has "C 8 " 90 46
row_has "C 9 " 94 42
row_has "C 14 " 93
tty_shows "☺♥►⌂ <" || fail "codes 1, 3, 16, 127 and 0 are not shown as the PC shows them"
[ "$(tty_t display -p '#{cursor_flag}')" = 0 ] || fail "the cursor is shown after LOCATE 20, 1, 0"
tty_keys Enter
tty_wait_end

tty_run 100 30 colours.EXE COLORTERM=truecolor
tty_wait_text "<"
row_has "C 1 " "38;2;0;0;192" "48;2;192;192;0"
row_has "C 8 " "38;2;96;96;96" "48;2;0;192;192"
row_has "C 15 " "38;2;255;255;255"
tty_keys Enter
tty_wait_end
[ "$(tty_rc)" = 0 ] || fail "exit code $(tty_rc)"
echo "ok"
