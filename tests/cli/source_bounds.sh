#!/bin/sh
# The compiler reads only plain files of a bounded size: an include file or
# a source that is a device (/dev/zero), a FIFO without a writer, a folder or
# a file over 16 MB is refused with a message that says which, at once and
# within a small memory limit, and the compile goes on without it.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwbounds.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

mkfifo pipe || fail "mkfifo"
mkdir folder
truncate -s 17M big.bas
# The memory limit, where the build can run under one (a sanitizer build
# cannot).
limit=""
(ulimit -v 262144 && "$bin/wtw" --version) > /dev/null 2>&1 && limit="ulimit -v 262144;"

# include | note the listing must hold
while IFS='|' read -r name note; do
  printf "PRINT \"before\"\nREM \$INCLUDE: '%s'\nPRINT \"after\"\n" "$name" > prog.bas
  sh -c "$limit exec timeout 20 \"$bin/wtw\" prog.bas" > compile.out 2>&1
  rc=$?
  [ $rc = 0 ] || { cat compile.out; fail "include $name: exit code $rc"; }
  grep -qF "  **Warning: Cannot access include file" compile.out || fail "include $name: no warning"
  grep -qF "  Note: $note" compile.out || { cat compile.out; fail "include $name: no note \"$note\""; }
  grep -qF "File created" compile.out || fail "include $name: no executable"
done <<'CASES'
/dev/zero|/dev/zero is not a regular file
pipe|pipe is not a regular file
folder|folder is a folder
big.bas|big.bas is larger than 16 MB
CASES

# source | what stderr says
while IFS='|' read -r name says; do
  sh -c "$limit exec timeout 20 \"$bin/wtw\" $name" > compile.out 2> compile.err
  rc=$?
  [ $rc = 1 ] || fail "source $name: exit code $rc"
  printf 'wtw: cannot open source file %s: %s\n' "$name" "$says" > want.err
  cmp -s want.err compile.err || { diff want.err compile.err; fail "source $name"; }
done <<'CASES'
folder|it is a folder
pipe|it is not a regular file
/dev/zero|it is not a regular file
CASES
printf 'PRINT 1\n' > small.bas
sh -c "$limit exec timeout 20 \"$bin/wtw\" -o big.EXE big.bas" > compile.out 2>&1
grep -qF "Cannot open source file big.bas: it is larger than 16 MB" compile.out || { cat compile.out; fail "a large source"; }
[ -e big.EXE ] && fail "a large source made an executable"
echo PASS
