# Keys typed as UTF-8 reach the program as code page 437, as the window
# gives them: "Zoë" at an INPUT is Z, o and code 137; the euro sign, which
# code page 437 lacks, is dropped; a single key (INKEY$) is decoded too.
# The same codes fed headless leave the same screen dump.
. "$(dirname "$0")/tmux.sh"

tty_compile accents
tty_headless accents 'Zo\211x\r\202'
tty_run 100 30 accents.EXE WTW_SCREENDUMP=accents.dump
tty_wait_text "Name?"
tty_keys -l "Zoë€x"
tty_keys Enter
tty_wait_text "Hello Zoëx, length 4"
tty_wait_text " 90  111  137  120"
tty_wait_text "Key?"
tty_keys -l "é"
tty_wait_text "Key code 130"
tty_wait_end
[ "$(tty_rc)" = 0 ] || fail "exit code $(tty_rc)"
tty_restored
diff "$TTY_TMP/accents.screen" "$TTY_TMP/accents.dump" || fail "the screen dump differs from headless"
echo "ok"
