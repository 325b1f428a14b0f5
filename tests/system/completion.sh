#!/bin/bash
# The bash completion: wtw's options, BASIC sources and folders for wtw,
# compiled programs after --list and --desktop and for wtwlib11, with file
# names holding blanks kept whole. Arguments: the bin folder, the repository.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wtwcompletion.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }
mkdir sub
touch one.bas TWO.BAS 'my game.bas' game.EXE notes.txt sub/inner.bas
. "$src/scripts/completion.bash"

# complete LINE: the completions of its last word, sorted, one a line.
complete_line() {
    read -r -a COMP_WORDS <<< "$1"
    [[ $1 == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local f
    f=$(complete -p "${COMP_WORDS[0]##*/}" | sed 's/.*-F \([^ ]*\).*/\1/')
    "$f"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {
    local got
    got=$(complete_line "$1")
    [[ $got == "$2" ]] || fail "completing '$1': got $(echo $got | tr '\n' ' '), expected $(echo $2 | tr '\n' ' ')"
}
complete -F _wtw "$bin/wtw"
expect "$bin/wtw " "$(printf 'TWO.BAS\nmy game.bas\none.bas\nsub/')"
expect "$bin/wtw o" "one.bas"
expect "$bin/wtw sub/" "sub/inner.bas"
expect "$bin/wtw --list " "$(printf 'game.EXE\nsub/')"
expect "$bin/wtw --desktop g" "game.EXE"
expect "$bin/wtw --web one.bas g" "game.EXE"
expect "$bin/wtw --w" "--web"
expect "wtwlib11 " "$(printf 'game.EXE\nsub/')"
expect "$bin/wtw --d" "$(printf -- '--debug\n--desktop\n--diagnostics=gnu')"
expect "$bin/wtw -o n" "notes.txt"
# Every option of the usage is offered.
all=$(complete_line "$bin/wtw -")
for opt in --run --list --help --version -o; do
    grep -qx -- "$opt" <<< "$all" || fail "wtw -<Tab> does not offer $opt"
done
[ $failed = 0 ] && echo "completion: all passed"
exit $failed
