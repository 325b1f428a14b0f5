# bash completion for wtw and wtwlib11: the options of wtw (read from its
# --help), BASIC sources (.bas, .BAS) where a source goes, compiled
# programs (.EXE) after --list, --desktop, in a --web command and for
# wtwlib11, folders everywhere. Installed as
# /usr/share/bash-completion/completions/wtw (and wtwlib11); or source it
# from ~/.bashrc.

# The files ending in one of the extensions given, matched regardless of
# case, and the folders, as completions of the current word.
_wtw_files() {
    local cur=$1 ext f
    shift
    local IFS=$'\n'
    COMPREPLY=()
    for f in $(compgen -d -- "$cur"); do COMPREPLY+=("$f/"); done
    for f in $(compgen -f -- "$cur"); do
        [[ -d $f ]] && continue
        for ext in "$@"; do
            if [[ ${f,,} == *.${ext,,} ]]; then
                COMPREPLY+=("$f")
                break
            fi
        done
    done
    compopt -o filenames -o nospace 2> /dev/null
}

_wtw() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
    -o)
        compopt -o filenames 2> /dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --list | --desktop)
        _wtw_files "$cur" EXE
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        # The options as this wtw's usage lists them, so the list never goes stale.
        local opts
        opts=$("${COMP_WORDS[0]}" --help 2> /dev/null | grep -o -- '\(^\| \|\[\)--*[a-z][a-z=-]*' | tr -d ' [' | sort -u)
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
        return
    fi
    # The programs of --web may be sources or compiled programs.
    local w
    for w in "${COMP_WORDS[@]}"; do
        if [[ $w == --web ]]; then
            _wtw_files "$cur" bas EXE
            return
        fi
    done
    _wtw_files "$cur" bas
}

_wtwlib11() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    ((COMP_CWORD == 1)) && _wtw_files "$cur" EXE
}

complete -F _wtw wtw
complete -F _wtwlib11 wtwlib11
