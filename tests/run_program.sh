#!/bin/sh
# Runs one program test: compiles tests/programs/<area>/<name>.bas with wtw
# and runs it headless with wtwlib11, then compares what happened with the
# files beside the source:
#   <name>.out      exact stdout transcript (required unless compile-only)
#   <name>.in       keys fed to stdin
#   <name>.err      exact stderr
#   <name>.code     exit code of the run (default 0)
#   <name>.screen   screen dump at the end of the run
#   <name>.printer  bytes sent to the printer
#   <name>.compile  exact stdout of the compiler; with no .out the test stops
#                   after the compile, and <name>.ccode gives its exit code
#   <name>.setup/   files and folders copied into the program's folder
#                   before it runs (a prepared folder for DIR$, a file made
#                   elsewhere)
#   <name>.files/   the files the program must leave behind, compared byte
#                   for byte (folders inside stand for folders it made)
# The program runs in a scratch folder of its own, so its files land there.
# Files named inc_* in the same folder are copied beside the program, so
# include files and chained programs can be found by their plain names; every
# other inc_*.bas there is compiled too, to inc_<x>.EXE.
set -u
bin=$(cd "$1" && pwd)
src=$2
dir=$(dirname "$src")
base=${src%.bas}
name=$(basename "$base")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwtest.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL $name: $*"; exit 1; }

for f in "$dir"/inc_*; do [ -e "$f" ] && cp "$f" "$tmp/"; done
cp "$src" "$tmp/$name.bas"
cd "$tmp" || exit 1

for f in inc_*.bas; do
  [ -e "$f" ] || continue
  "$bin/wtw" -o "${f%.bas}.EXE" "$f" > /dev/null || fail "cannot compile helper $f"
done

"$bin/wtw" -o prog.EXE "$name.bas" > compile.out 2> compile.err
crc=$?
if [ -e "$base.compile" ]; then
  if ! cmp -s "$base.compile" compile.out; then
    diff "$base.compile" compile.out
    fail "compiler output differs"
  fi
  want=0; [ -e "$base.ccode" ] && want=$(cat "$base.ccode")
  [ "$crc" = "$want" ] || fail "compiler exit code $crc, expected $want"
  [ -e "$base.out" ] || exit 0
fi
if [ "$crc" != 0 ]; then
  cat compile.out compile.err
  fail "compile failed with exit code $crc"
fi

if [ -d "$base.setup" ]; then
  mkdir -p work && cp -R "$base.setup/." work/ || fail "cannot copy $base.setup"
fi
mkdir -p work
# The statement map goes along, so run-time errors name their source line.
mv prog.EXE work/
[ -e prog.map ] && mv prog.map work/
for f in inc_*; do [ -e "$f" ] && cp "$f" work/; done
input=/dev/null; [ -e "$base.in" ] && input="$base.in"
WTW_DISPLAY=headless WTW_SCREENDUMP="$tmp/screen.txt" WTW_PRINTER="$tmp/printer.txt" \
  sh -c 'cd work && exec timeout 20 "$0" prog.EXE' "$bin/wtwlib11" < "$input" > run.out 2> run.err
rc=$?
ok=1
if ! cmp -s "$base.out" run.out; then
  echo "--- transcript differs:"; diff "$base.out" run.out; ok=0
fi
if [ -e "$base.err" ]; then
  cmp -s "$base.err" run.err || { echo "--- stderr differs:"; diff "$base.err" run.err; ok=0; }
elif [ -s run.err ]; then
  echo "--- unexpected stderr:"; cat run.err
fi
want=0; [ -e "$base.code" ] && want=$(cat "$base.code")
[ "$rc" = "$want" ] || { echo "--- exit code $rc, expected $want"; ok=0; }
if [ -e "$base.screen" ]; then
  cmp -s "$base.screen" screen.txt || { echo "--- screen differs:"; diff "$base.screen" screen.txt; ok=0; }
fi
if [ -e "$base.printer" ]; then
  touch printer.txt
  cmp -s "$base.printer" printer.txt || { echo "--- printer output differs:"; diff "$base.printer" printer.txt; ok=0; }
fi
if [ -d "$base.files" ]; then
  for want in $(cd "$base.files" && find . -type f | sort); do
    if [ ! -e "work/$want" ]; then
      echo "--- file $want was not written"; ok=0
    elif ! cmp -s "$base.files/$want" "work/$want"; then
      echo "--- file $want differs (expected, then written):"
      od -c "$base.files/$want" | head -20; od -c "work/$want" | head -20; ok=0
    fi
  done
  for want in $(cd "$base.files" && find . -mindepth 1 -type d | sort); do
    [ -d "work/$want" ] || { echo "--- folder $want was not made"; ok=0; }
  done
fi
[ $ok = 1 ] || fail "see above"
exit 0
