#!/bin/sh
# The editor files in editors/: both grammars know every statement and
# function of the compiler's own tables; Vim colours a sample as meant and
# reads the compiler's --diagnostics=gnu lines into its quickfix list; the
# VS Code files are valid JSON, their patterns compile, and the problem
# matcher takes the same lines apart. Arguments: the bin folder, the repository.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtweditors.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }
vimsyntax=$src/editors/vim/syntax/wtw.vim
grammar=$src/editors/vscode/syntaxes/wtw.tmLanguage.json

# Every keyword of the statement table and every named function.
words=$( (grep -o '^ *{"[A-Z][A-Z0-9$]*"' "$src/compiler/core/statements.cpp"
          grep -o '{"[A-Z][A-Z0-9$]*"' "$src/common/operands.h") | tr -d ' {"' | sort -u)
for w in $words; do
  grep -qwF -- "$w" "$vimsyntax" || fail "the Vim syntax does not know $w"
  plain=${w%\$}
  grep -q -- "[|(:)]$plain[|)\\\\]" "$grammar" || fail "the VS Code grammar does not know $w"
done

# A program with one of each; the compiler's messages for it.
cat > sample.bas <<'BAS'
REM WINDOWS NAME "Demo"
10 PRINT "Hi": X = 1 ' note
again: A$ = INPUT$(1) REM tail
GOTO nowhere
LOCATE ,5
Y = 9 / 5
PRINTX
BAS
"$bin/wtw" --diagnostics=gnu sample.bas > diag.txt
for kind in error warning note; do
  grep -q ": $kind " diag.txt || grep -q ": $kind: " diag.txt || fail "the sample makes no $kind: $(cat diag.txt)"
done

if command -v vim > /dev/null; then
  cat > check.vim <<'VIM'
set nocompatible
let &rtp = g:wtwvim . ',' . &rtp
syntax on
filetype on
edit sample.bas
let s:out = ['filetype ' . &filetype]
for [s:l, s:c] in [[1, 1], [1, 5], [2, 1], [2, 4], [2, 10], [2, 22], [3, 1], [3, 13], [3, 23]]
  call add(s:out, s:l . ',' . s:c . ' ' . synIDattr(synID(s:l, s:c, 1), 'name'))
endfor
compiler wtw
cgetfile diag.txt
for s:e in getqflist()
  if s:e.valid
    call add(s:out, 'qf ' . bufname(s:e.bufnr) . ' ' . s:e.lnum . ' ' . s:e.type . ' ' . s:e.nr)
  endif
endfor
call add(s:out, 'errmsg ' . v:errmsg)
call writefile(s:out, 'vim.out')
qa!
VIM
  vim -u NONE -i NONE -N -es --cmd "let g:wtwvim = '$src/editors/vim'" -S check.vim < /dev/null > /dev/null 2>&1
  cat > vim.want <<'WANT'
filetype wtw
1,1 wtwComment
1,5 wtwMeta
2,1 wtwLabel
2,4 wtwStatement
2,10 wtwString
2,22 wtwComment
3,1 wtwLabel
3,13 wtwFunction
3,23 wtwComment
WANT
  grep -v '^qf\|^errmsg' vim.out | diff vim.want - || fail "Vim colours the sample otherwise"
  grep -q '^errmsg $' vim.out || fail "Vim reports: $(grep errmsg vim.out)"
  # One quickfix entry per diagnostic, with its line and kind.
  sed -n -e 's/^\([^:]*\):\([0-9]*\): \([ew]\)[a-z]* \([0-9]*\):.*/qf \1 \2 \3 \4/p' \
    -e 's/^\([^:]*\):\([0-9]*\): note:.*/qf \1 \2 n -1/p' diag.txt > qf.want
  grep '^qf' vim.out | diff qf.want - || fail "Vim's quickfix list differs from the diagnostics"
else
  echo "vim is not installed; the Vim files were not tried"
fi

python3 - "$src/editors/vscode" diag.txt <<'PY' || failed=1
import json, re, sys
folder, diag = sys.argv[1], sys.argv[2]
ok = True
package = json.load(open(folder + "/package.json"))
json.load(open(folder + "/language-configuration.json"))
json.load(open(folder + "/tasks.json"))
grammar = json.load(open(folder + "/syntaxes/wtw.tmLanguage.json"))
def patterns(node):
    if isinstance(node, dict):
        for k, v in node.items():
            if k in ("match", "begin", "end"):
                yield v
            else:
                yield from patterns(v)
    elif isinstance(node, list):
        for v in node:
            yield from patterns(v)
for p in patterns(grammar):
    re.compile(p)
def scope(name):
    for p in grammar["repository"][name].get("patterns", [grammar["repository"][name]]):
        yield p.get("name"), re.compile(p.get("match") or p.get("begin"))
checks = [("comment", "10 X = 1 ' note", "comment.line.apostrophe.wtw"),
          ("comment", "X = 1 REM note", "comment.line.rem.wtw"),
          ("metacommand", "REM $INCLUDE: 'DEFS.BAS'", "meta.preprocessor.include.wtw"),
          ("metacommand", "REM WINDOWS NAME \"Demo\"", "meta.preprocessor.windows.wtw"),
          ("label", "again: PRINT", "entity.name.label.wtw"),
          ("label", "100 PRINT", "entity.name.label.wtw"),
          ("string", "\"Hi\"", "string.quoted.double.wtw")]
for repo, text, want in checks:
    if not any(n == want and r.search(text) for n, r in scope(repo)):
        print("FAIL: the grammar does not give %r the scope %s" % (text, want)); ok = False
if any(r.search("REMARK = 1") for n, r in scope("comment") if n == "comment.line.rem.wtw"):
    print("FAIL: REMARK is taken for a comment"); ok = False
matchers = package["contributes"]["problemMatchers"]
lines = [l for l in open(diag).read().splitlines() if l]
for line in lines:
    # Exactly one matcher takes each line, with its file, line and kind.
    found = [(m, re.match(m["pattern"]["regexp"], line)) for m in matchers]
    found = [(m, g) for m, g in found if g]
    if len(found) != 1:
        print("FAIL: %d problem matchers take %r" % (len(found), line)); ok = False; continue
    m, g = found[0]
    p = m["pattern"]
    kind = g.group(p["severity"]) if "severity" in p else m["severity"]
    want = line.split(": ")[1].split(" ")[0].rstrip(":")
    if not line.startswith("%s:%s: " % (g.group(p["file"]), g.group(p["line"]))) or \
            kind != {"note": "info"}.get(want, want):
        print("FAIL: the problem matchers take %r apart wrongly" % line); ok = False
sys.exit(0 if ok else 1)
PY
[ $failed = 0 ] && echo "editor files: all passed"
exit $failed
