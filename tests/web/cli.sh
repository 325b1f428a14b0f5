#!/bin/sh
# wtw --web: the page of a source and a compiled helper is one file with the
# caption as its title and both programs in it, hello's page stays under
# 1 MB, and a wtw without the page template says where it comes from.
# Arguments: the bin folder, the repository.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwwebcli.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cd "$tmp" || exit 1

cp "$src/examples/chainone.bas" "$src/examples/chaintwo.bas" "$src/examples/hello.bas" .
"$bin/wtw" chaintwo.bas > /dev/null || fail "chaintwo.bas does not compile"
"$bin/wtw" --web chainone.bas chaintwo.EXE > out.txt 2>&1 || fail "wtw --web failed: $(cat out.txt)"
grep -q "^Web page chainone.html written" out.txt || fail "no word of the page: $(cat out.txt)"
[ -s chainone.html ] || fail "chainone.html was not written"
caption=$("$bin/wtw" --list chainone.EXE | sed -n 's/^caption "\(.*\)"$/\1/p')
[ -n "$caption" ] && ! grep -q "<title>$caption</title>" chainone.html && fail "the title is not the caption $caption"
for name in chainone.EXE chainone.map chaintwo.EXE; do
  grep -q "\"$name\":\"" chainone.html || fail "$name is not in the page"
done
grep -q "@WTW-" chainone.html && fail "a mark of the template is left in the page"

"$bin/wtw" --web hello.bas -o hello-page.html > /dev/null || fail "wtw --web -o failed"
size=$(wc -c < hello-page.html)
[ "$size" -le 1048576 ] || fail "hello's page is $size bytes, over 1 MB"

mkdir alone && cp "$bin/wtw" "$bin/tw11.stb" alone/
rm -f hello.EXE
alone/wtw --web hello.bas > alone.txt 2>&1
rc=$?
[ "$rc" = 1 ] || fail "without the template the exit code is $rc, not 1"
grep -q "emscripten" alone.txt || fail "without the template wtw does not say how to get it: $(cat alone.txt)"
[ -e alone/hello.EXE ] || [ -e hello.EXE ] && fail "without the template wtw still compiled hello.bas"
[ $failed = 0 ] && echo "wtw --web: all passed (hello's page: $size bytes)"
exit $failed
