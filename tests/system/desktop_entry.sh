#!/bin/sh
# wtw --desktop: the entry is valid, is named by the caption, and a desktop
# launcher (GLib's, through gio launch) starts the program with the run time
# even from a folder whose name is full of shell and Exec syntax, running
# nothing that name spells. Arguments: the bin folder.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwdesktop.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

odd='odd $(touch injected) "q" ; x`touch ticked` %f\b'
mkdir "$odd" || exit 1
cat > "$odd/game.bas" <<'BAS'
REM WINDOWS NAME "My Game"
OPEN "proof" FOR OUTPUT AS #1
PRINT #1, "ran"
CLOSE #1
BAS
"$bin/wtw" "$odd/game.bas" > /dev/null || { echo "cannot compile"; exit 1; }
"$bin/wtw" --desktop "$odd/game.EXE" > out || fail "wtw --desktop failed: $(cat out)"
entry="$odd/game.desktop"
[ -f "$entry" ] || { echo "FAIL: no $entry"; exit 1; }
grep -qx 'Name=My Game' "$entry" || fail "Name is not the caption: $(grep Name= "$entry")"
grep -q "^Exec=$bin/wtwlib11 " "$entry" || fail "Exec does not start the run time: $(grep Exec= "$entry")"
grep -qx 'Icon=wtw' "$entry" || fail "the entry names no icon (the package installs wtw.svg): $(grep Icon= "$entry")"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate finds fault"
fi

# -o names the entry; a file that is no program is refused.
"$bin/wtw" --desktop "$odd/game.EXE" -o other.desktop > /dev/null && [ -f other.desktop ] || fail "-o was not followed"
"$bin/wtw" --desktop "$odd/game.EXE" "$odd/game.bas" > /dev/null 2>&1
[ $? = 2 ] || fail "--desktop with a source as well is not refused"
echo "not a program" > plain.EXE
"$bin/wtw" --desktop plain.EXE > /dev/null 2> err && fail "a file that is no program got an entry"
grep -q "not a compiled program" err || fail "no message for a file that is no program: $(cat err)"
nl='new
line'
mkdir "$nl" && cp "$odd/game.EXE" "$nl/" || exit 1
"$bin/wtw" --desktop "$nl/game.EXE" > /dev/null 2>&1 && fail "a path with a line break got an entry"

if command -v gio > /dev/null; then
  (cd / && WTW_DISPLAY=headless gio launch "$tmp/$entry") > launch.out 2>&1 || fail "gio launch failed: $(cat launch.out)"
  i=0
  while [ ! -s "$odd/proof" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
  grep -q "^ran" "$odd/proof" 2>/dev/null || fail "the launched program did not run in its folder"
  [ -e injected ] || [ -e "$odd/injected" ] || [ -e /injected ] && fail "the folder name ran a command"
  [ -e ticked ] || [ -e "$odd/ticked" ] || [ -e /ticked ] && fail "the folder name ran a command"
else
  echo "gio is not installed (Debian: libglib2.0-bin); the entry was not launched"
fi
[ $failed = 0 ] && echo "desktop entry: all passed"
exit $failed
