#!/bin/sh
# The compiler on a full file system (a small tmpfs, mounted in a mount
# namespace of the test's own): when the executable or its statement map
# cannot be written whole, the compile reports error 213 naming the file and
# why, exits non-zero, says no "File created", and leaves the executable and
# map of an earlier compile as they were, with no temporary beside them.
set -u
bin=$(cd "$1" && pwd)
if [ -z "${WTW_FULLDISK_NS:-}" ]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "SKIP: no mount namespace can be made here (unshare -rm), so no small file system"
    exit 77
  fi
  exec unshare -rm env WTW_FULLDISK_NS=1 sh "$0" "$@"
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwfull.XXXXXX")
trap 'umount "$tmp/disk" 2>/dev/null; rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; ls -la disk; exit 1; }
mkdir disk
mount -t tmpfs -o size=64k wtwfull disk 2>/dev/null || { echo "SKIP: tmpfs cannot be mounted"; exit 77; }

printf 'PRINT "first"\n' > first.bas
printf 'PRINT "second"\nPRINT 1 / 0\n' > second.bas
"$bin/wtw" -o disk/PROG.EXE first.bas > compile.out || fail "the first compile"
cp disk/PROG.EXE old.EXE
cp disk/PROG.map old.map

# pages of 4 KB left free (the old pair holds 6 of 16, a new executable needs 5) | the file that cannot be written
while IFS='|' read -r free what; do
  rm -f disk/fill
  dd if=/dev/zero of=disk/fill bs=4k count=$((16 - 6 - free)) 2>/dev/null
  "$bin/wtw" -o disk/PROG.EXE second.bas > compile.out
  rc=$?
  [ $rc = 0 ] && fail "no room for $what: exit code 0"
  grep -qF "File created" compile.out && fail "no room for $what: \"File created\""
  grep -qF "Executable file not made" compile.out || { cat compile.out; fail "no room for $what: no error 213"; }
  grep -qF "  Note: cannot write disk/$what: No space left on device" compile.out ||
    { cat compile.out; fail "no room for $what: the note does not name it"; }
  cmp -s old.EXE disk/PROG.EXE || fail "no room for $what: the old executable changed"
  cmp -s old.map disk/PROG.map || fail "no room for $what: the old map changed"
  [ "$(ls disk | sort | tr '\n' ' ')" = "PROG.EXE PROG.map fill " ] || fail "no room for $what: a file was left"
done <<'CASES'
2|PROG.EXE
5|PROG.map
CASES
echo PASS
