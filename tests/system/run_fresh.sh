#!/bin/sh
# `make run` on a fresh machine: it installs what is missing first, and
# where the window's packages cannot be installed (stood for here by an
# installer that fails and an FLTK that is not there) it configures without
# the windows and says so in one line; with FLTK there, the windows are
# built and nothing is said. Only the configure step runs, so this is quick.
# Arguments: the bin folder, the repository.
set -u
src=$(cd "$2" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwrun.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

make -s -n -C "$src" run BUILD="$tmp/planned" > "$tmp/plan.txt" 2>&1
grep -q "scripts/runconfig.sh $tmp/planned" "$tmp/plan.txt" || fail "make run does not configure through scripts/runconfig.sh: $(cat "$tmp/plan.txt")"

WTW_DEPS="touch $tmp/installer-ran" WTW_FLTK_CONFIG="$tmp/hidden/fltk-config" \
  sh "$src/scripts/runconfig.sh" "$tmp/nogui" -DWTW_TESTS=OFF > "$tmp/nogui.txt" 2>&1 ||
  fail "the configure without FLTK failed: $(cat "$tmp/nogui.txt")"
[ -e "$tmp/installer-ran" ] || fail "make run did not try to install what is missing"
said=$(grep -c "^make run: " "$tmp/nogui.txt")
[ "$said" = 1 ] || fail "expected one line saying the build has no windows, got $said: $(cat "$tmp/nogui.txt")"
grep -q "WTW_GUI=OFF" "$tmp/nogui.txt" || fail "the line does not name WTW_GUI=OFF"
grep -q "^WTW_GUI:BOOL=OFF" "$tmp/nogui/CMakeCache.txt" || fail "the build is not configured with WTW_GUI=OFF"

# Configured once, the build folder is kept as it is.
WTW_DEPS=false sh "$src/scripts/runconfig.sh" "$tmp/nogui" > "$tmp/again.txt" 2>&1 || fail "a second configure failed"
[ -s "$tmp/again.txt" ] && fail "a second configure said: $(cat "$tmp/again.txt")"

if fltk=$(command -v fltk-config); then
  WTW_DEPS=false sh "$src/scripts/runconfig.sh" "$tmp/gui" -DWTW_TESTS=OFF > "$tmp/gui.txt" 2>&1 ||
    fail "the configure with FLTK failed: $(cat "$tmp/gui.txt")"
  grep -q "^make run: " "$tmp/gui.txt" && fail "with FLTK there, make run still says it builds without windows"
  grep -q "^WTW_GUI:BOOL=ON" "$tmp/gui/CMakeCache.txt" || fail "with FLTK there, the windows are not built"
fi
[ "$failed" = 0 ] && echo "ok"
exit $failed
