#!/bin/sh
# The Debian package: made by CPack from this build (or the .deb given as
# the third argument, as `make package` leaves it), unpacked with dpkg -x
# into a scratch root, it holds the programs, the stub in the compiler's
# data folder, the manual pages, documents, examples, editor files and
# completion, depends on the libraries the programs link, and compiles and
# runs an example from a folder of its own with nothing of this build on
# PATH. Arguments: the bin folder, the repository[, the package].
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
deb=${3:-}
build=$(dirname "$bin")
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v $tool > /dev/null || { echo "SKIP: $tool is not installed (Debian: dpkg-dev, cmake)"; exit 77; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwpackage.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if [ -z "$deb" ]; then
  (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") > "$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; echo "FAIL: cpack"; exit 1; }
  deb=$(ls "$tmp"/out/*.deb)
fi
[ -f "$deb" ] || { echo "FAIL: no package"; exit 1; }

# The package's control fields: its libraries among the dependencies.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
root=$tmp/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
# The windows' libraries, wherever a file of the package links them.
for f in $(find "$root" -type f \( -perm -u+x -o -name '*.so' \)); do
  ldd "$f" 2> /dev/null | grep -q 'libfltk\.' && { echo "$depends" | grep -q libfltk1.3 || fail "Depends lacks libfltk1.3"; }
  ldd "$f" 2> /dev/null | grep -q 'libX11\.' && { echo "$depends" | grep -q libx11-6 || fail "Depends lacks libx11-6"; }
done

for f in usr/bin/wtw usr/bin/wtwlib11 usr/bin/wtwdbg usr/share/wtw/tw11.stb \
  usr/share/man/man1/wtwdbg.1.gz usr/share/doc/wtw/debugging.md \
  usr/share/man/man1/wtw.1.gz usr/share/man/man1/wtwlib11.1.gz \
  usr/share/doc/wtw/guide.md usr/share/doc/wtw/hosts.md usr/share/doc/wtw/README.md \
  usr/share/doc/wtw/examples/hello.bas usr/share/doc/wtw/editors/vim/syntax/wtw.vim \
  usr/share/doc/wtw/editors/vscode/package.json usr/share/vim/vimfiles/syntax/wtw.vim \
  usr/share/vim/vimfiles/ftdetect/wtw.vim usr/share/vim/vimfiles/compiler/wtw.vim \
  usr/share/doc/wtw/classic-suite.md usr/share/doc/wtw/copyright usr/share/doc/wtw/changelog.gz \
  usr/share/icons/hicolor/scalable/apps/wtw.svg \
  usr/share/bash-completion/completions/wtw usr/share/bash-completion/completions/wtwlib11; do
  [ -e "$root/$f" ] || fail "the package has no /$f"
done
# The VS Code extension starts the debugger through a script of its own.
[ -x "$root/usr/share/doc/wtw/editors/vscode/bin/wtwdbg" ] || fail "the VS Code extension's bin/wtwdbg is not executable"
# Every picture and document the packed documents link to is packed beside
# them (the README's links lead into the repository's folders).
for doc in "$root"/usr/share/doc/wtw/guide.md "$root"/usr/share/doc/wtw/hosts.md \
  "$root"/usr/share/doc/wtw/system.md; do
  for link in $(grep -o '](\([^)#:]*\))' "$doc" | sed 's/^](//; s/)$//' | grep -v '^$'); do
    case $link in
    ../*) ;; # outside the documents: the repository's own files
    *) [ -e "$(dirname "$doc")/$link" ] || fail "$(basename "$doc") links to $link, which the package lacks" ;;
    esac
  done
done
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$root/usr/share/doc/wtw/copyright" || fail "the copyright file is not in the machine-readable form"
# The changelog is CHANGELOG.md in Debian's form: it parses, and its newest
# entry is this version.
zcat "$root/usr/share/doc/wtw/changelog.gz" > "$tmp/changelog" || fail "changelog.gz does not unpack"
if command -v dpkg-parsechangelog > /dev/null; then
  version=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2> "$tmp/parse.err") ||
    fail "the changelog does not parse: $(cat "$tmp/parse.err")"
  case $version in
  "$(dpkg-deb -f "$deb" Version)"*) ;;
  *) fail "the changelog's newest entry is $version, the package's version $(dpkg-deb -f "$deb" Version)" ;;
  esac
  entries=$(dpkg-parsechangelog -l "$tmp/changelog" --format rfc822 --all | grep -c "^Version: ")
  sections=$(grep -c '^## ' "$src/CHANGELOG.md")
  [ "$entries" = "$sections" ] || fail "the changelog has $entries entries for the $sections sections of CHANGELOG.md"
fi
if command -v man > /dev/null; then
  for page in wtw wtwlib11; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$root/usr/share/man/man1/$page.1.gz" > "$tmp/$page.txt" 2> "$tmp/man.err"
    [ -s "$tmp/man.err" ] && fail "the packed $page.1 renders with warnings: $(cat "$tmp/man.err")"
    grep -q "^NAME" "$tmp/$page.txt" || fail "the packed $page.1 shows nothing"
  done
fi

# An example, compiled and run where the package's programs are all there is.
mkdir "$tmp/work" && cp "$root/usr/share/doc/wtw/examples/hello.bas" "$tmp/work/" || exit 1
cd "$tmp/work" || exit 1
env -u WTWLIB11 PATH="$root/usr/bin:/usr/bin:/bin" wtw hello.bas > compile.out 2>&1 ||
  { cat compile.out; fail "the packed wtw cannot compile hello.bas"; }
env -u WTWLIB11 PATH="$root/usr/bin:/usr/bin:/bin" WTW_DISPLAY=headless ./hello.EXE < /dev/null > run.out 2> run.err
rc=$?
[ $rc = 0 ] || fail "hello.EXE ended with exit code $rc: $(cat run.err)"
cmp -s "$src/tests/examples/hello.out" run.out || fail "hello.EXE printed otherwise: $(cat run.out)"
# The compiled program came from the packed stub, not from this build.
head -c 19995 hello.EXE | cmp -s - "$root/usr/share/wtw/tw11.stb" || fail "hello.EXE does not begin with the packed stub"
[ $failed = 0 ] && echo "package: all passed"
exit $failed
