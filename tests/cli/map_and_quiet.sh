#!/bin/sh
# The statement map beside an executable and the quiet compile:
#   - a run-time error names its source line from the map, also in an include file;
#   - a moved executable (no map beside it), a map of another compile and
#     --no-map (which also removes an old map) leave the message as it was;
#   - wtw -q prints only the diagnostics, and with --run puts them on stderr,
#     so stdout is the program's alone;
#   - a note in the editors' form is a "note", without a number;
#   - a program file that cannot be loaded (235) is named on stderr.
set -u
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwmap.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
run() { WTW_DISPLAY=headless "$bin/wtwlib11" "$1" > run.out 2> run.err < /dev/null; echo $? > run.code; }
expect_err() {
  printf "$1" > want.err
  cmp -s want.err run.err || { echo "--- stderr of $2:"; diff want.err run.err; fail "$2"; }
}

cat > prog.bas <<'BAS'
DIM A(5)
PRINT "start"
REM $INCLUDE: 'part.bas'
GOSUB store
BAS
printf 'store:\n  A(7) = 1\nRETURN\n' > part.bas

"$bin/wtw" prog.bas > compile.out || fail "compile"
[ -s prog.map ] || fail "no prog.map beside prog.EXE"
run prog.EXE
expect_err "Runtime Error:  runtime error 525 at 31\n  A subscript outside 0 to the bound of its DIM\n  at line 2 of part.bas: A(7) = 1\n" "the run with its map"
[ "$(cat run.code)" = $((525 % 256)) ] || fail "exit code $(cat run.code)"

mkdir moved && cp prog.EXE moved/ && run moved/prog.EXE
expect_err "Runtime Error:  runtime error 525 at 31\n  A subscript outside 0 to the bound of its DIM\n" "a moved executable"

printf 'PRINT "other"\n' > other.bas
"$bin/wtw" -q other.bas > /dev/null && cp other.map prog.map && run prog.EXE
expect_err "Runtime Error:  runtime error 525 at 31\n  A subscript outside 0 to the bound of its DIM\n" "a map of another program"

"$bin/wtw" prog.bas > /dev/null && "$bin/wtw" --no-map prog.bas > /dev/null || fail "compile --no-map"
[ -e prog.map ] && fail "--no-map left the old map"
run prog.EXE
expect_err "Runtime Error:  runtime error 525 at 31\n  A subscript outside 0 to the bound of its DIM\n" "--no-map"

printf 'PRINT "hello"\nFOO\n' > quiet.bas
"$bin/wtw" -q quiet.bas > quiet.out 2> quiet.err
printf 'FOO\n  **Warning: Statement not recognized and ignored\n' > want.out
cmp -s want.out quiet.out || { diff want.out quiet.out; fail "-q"; }
[ -s quiet.err ] && fail "-q wrote to stderr"
"$bin/wtw" -q --run quiet.bas > quiet.out 2> quiet.err
[ "$(cat quiet.out)" = hello ] || fail "-q --run printed $(cat quiet.out)"
cmp -s want.out quiet.err || { diff want.out quiet.err; fail "the diagnostics of -q --run on stderr"; }
printf 'PRINT "hello"\n' > clean.bas
"$bin/wtw" -q --run clean.bas > clean.out
[ "$(cat clean.out)" = hello ] || fail "-q --run of a clean program printed $(cat clean.out)"

run nothere.EXE
expect_err "Initialization Error: Error #235\n  cannot open nothere.EXE: No such file or directory\n" "a missing program"
run prog.bas
expect_err "Initialization Error: Error #235\n  prog.bas is not a program made by wtw\n" "a file that is no program"
[ "$(cat run.code)" = 235 ] || fail "exit code $(cat run.code) for a file that is no program"

printf 'X = 1\nPRINT 7 / 2\n' > note.bas
"$bin/wtw" --diagnostics=gnu note.bas > note.out || fail "a note stopped the compile"
printf 'note.bas:2: note: 7 / 2 in line 2 is integer arithmetic and gives 3; with a float variable on one side (N = 7: N / 2) it gives 3.5\n' > want.out
cmp -s want.out note.out || { diff want.out note.out; fail "the note in the editors' form"; }
exit 0
