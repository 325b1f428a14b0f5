#!/bin/sh
# The command-line choices of the dialect:
#   - wtw --strict reports each extension as REM $STRICT does, and writes
#     no executable of a program that needs one;
#   - wtw --standard compiles a Minimal BASIC program: 1/3 is not 0, an
#     array needs no DIM, and a line without a line number is an error;
#   - without either, the same program compiles with the extensions.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwdialect.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

printf '10 LET A(3) = 1/3\n20 PRINT "A(3) ="; A(3); SQR(16)\n30 END\n' > prog.bas

"$bin/wtw" --strict prog.bas > strict.out
grep -q 'SQR is not a function of the dialect' strict.out || { cat strict.out; fail "--strict names SQR"; }

"$bin/wtw" --standard prog.bas > classic.out || { cat classic.out; fail "--standard compile"; }
WTW_DISPLAY=headless "$bin/wtwlib11" prog.EXE > run.out < /dev/null || fail "classic run"
printf 'A(3) = .3333333  4 \n' > want.out
cmp -s want.out run.out || { diff want.out run.out; fail "classic transcript"; }

printf 'PRINT 1\n10 END\n' > noline.bas
"$bin/wtw" --standard noline.bas > noline.out && fail "a line without a number compiles under --standard"
grep -q 'Line number missing' noline.out || { cat noline.out; fail "--standard names the missing line number"; }

# Without a choice the dialect with its extensions: A(3) is not dimensioned.
"$bin/wtw" prog.bas > plain.out || { cat plain.out; fail "plain compile"; }
WTW_DISPLAY=headless "$bin/wtwlib11" prog.EXE > plain.run 2>&1 < /dev/null
grep -q 'runtime error 523' plain.run || { cat plain.run; fail "plain run stops at the undimensioned array"; }
exit 0
