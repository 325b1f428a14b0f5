#!/bin/sh
# What the compiler prints never holds a control byte from the source or a
# file name: the listing, the editors' form and `wtw --list` show a string
# literal's ESC as ←, and a source name with one is quoted the same way.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwcontrols.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
# No byte below 32 but the line feed (and the tab).
clean() { ! tr -d '\n\t' < "$1" | LC_ALL=C grep -q '[[:cntrl:]]'; }

printf 'PRINT "a\033[2Jb"\n' > lit.bas
"$bin/wtw" lit.bas > listing.out || fail "compile"
clean listing.out || fail "the listing holds a control byte: $(cat -v listing.out)"
grep -qF 'PRINT "a←[2Jb"' listing.out || fail "the listing does not show the picture: $(cat listing.out)"
grep -qF "  **Warning: Control character code 27 in a string of line 1" listing.out || fail "no warning 10"
"$bin/wtw" --diagnostics=gnu lit.bas > gnu.out
[ "$(cat gnu.out)" = "lit.bas:1: warning 10: Control character code 27 in a string of line 1" ] ||
  fail "the editors' form: $(cat -v gnu.out)"
"$bin/wtw" --list lit.EXE > list.out || fail "--list"
clean list.out || fail "--list holds a control byte: $(cat -v list.out)"
grep -qF '  0: "a←[2Jb"' list.out || fail "--list does not show the literal's picture: $(cat list.out)"

"$bin/wtw" "$(printf 'no\033]0;title\007where')" > none.out 2> none.err && fail "a missing source compiled"
clean none.err || fail "the message holds a control byte: $(cat -v none.err)"
grep -qF "no←]0;title•where" none.err || fail "the message does not quote the name: $(cat none.err)"
echo PASS
