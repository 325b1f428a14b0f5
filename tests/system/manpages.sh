#!/bin/sh
# The manual pages render with man -l without a single warning, and list
# every option wtw --help names and every setting the run time reads.
# Arguments: the bin folder, the repository.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
command -v man > /dev/null || { echo "SKIP: man is not installed (Debian: man-db)"; exit 77; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwman.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for page in wtw wtwlib11 wtwdbg; do
  LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings=w -E UTF-8 -l "$src/docs/man/$page.1" > "$tmp/$page.txt" 2> "$tmp/$page.err"
  [ -s "$tmp/$page.err" ] && fail "$page.1 renders with warnings: $(cat "$tmp/$page.err")"
  grep -q "^NAME" "$tmp/$page.txt" || fail "$page.1 renders no NAME section"
  # The macro package's own style checks, and the NAME line apropos reads.
  style=$(groff -man -ww -z -rCHECKSTYLE=10 "$src/docs/man/$page.1" 2>&1)
  [ -n "$style" ] && fail "$page.1 breaks the man macros' style: $style"
  if command -v lexgrog > /dev/null; then
    lexgrog "$src/docs/man/$page.1" | grep -q "\"$page - " || fail "apropos cannot read the NAME of $page.1"
  fi
done

# Every option of the usage text, as the page shows it.
for opt in $("$bin/wtw" --help | grep -o -- '\(^\| \|\[\)--*[a-z][a-z=-]*' | tr -d ' [' | sort -u); do
  grep -q -- "$opt" "$tmp/wtw.txt" || fail "wtw.1 does not describe $opt"
done
for setting in WTW_DISPLAY WTW_SCREENDUMP WTW_PRINTER WTW_COM1 WTW_COM4 WTWLIB11; do
  grep -q "$setting" "$tmp/wtwlib11.txt" || fail "wtwlib11.1 does not describe $setting"
done
for section in SYNOPSIS OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
  grep -q "^$section" "$tmp/wtw.txt" || fail "wtw.1 has no $section section"
done
[ $failed = 0 ] && echo "manual pages: all passed"
exit $failed
