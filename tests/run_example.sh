#!/bin/sh
# Checks one example: examples/<name>.bas must compile without a warning or
# an error; when tests/examples/<name>.out exists the program is run headless
# (keys from <name>.in) and its transcript must be exactly that file, and
# its screen at the end exactly <name>.screen where that exists. The
# other examples are compiled beside it, so a CHAIN finds its partner.
set -u
bin=$(cd "$1" && pwd)
src=$2
expected=$3
name=$(basename "${src%.bas}")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwexample.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL $name: $*"; exit 1; }

cp "$(dirname "$src")"/*.bas "$tmp/"
cd "$tmp" || exit 1
for f in *.bas; do
  "$bin/wtw" "$f" > compile.out 2>&1 || { cat compile.out; fail "cannot compile $f"; }
  grep -q '^0 Warnings,  0 Errors$' compile.out || { cat compile.out; fail "$f compiles with messages"; }
done

base=$expected/$name
[ -e "$base.out" ] || exit 0
input=/dev/null; [ -e "$base.in" ] && input="$base.in"
WTW_DISPLAY=headless WTW_SCREENDUMP="$tmp/screen.txt" timeout 20 "$bin/wtwlib11" "$name.EXE" \
  < "$input" > run.out 2> run.err
rc=$?
[ "$rc" = 0 ] || { cat run.err; fail "exit code $rc"; }
cmp -s "$base.out" run.out || { diff "$base.out" run.out; fail "transcript differs"; }
if [ -e "$base.screen" ]; then
  cmp -s "$base.screen" screen.txt || { diff "$base.screen" screen.txt; fail "screen differs"; }
fi
exit 0
