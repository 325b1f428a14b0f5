#!/bin/bash
# Benchmarks our compiler and run time against other BASIC interpreters, two
# Lua interpreters and C.
#
#   bench/run.sh [--check] [--runs N] [--no-install] [WORKLOAD...]
#
# For every workload folder bench/<name>/ it compiles <name>.bas with our
# wtw (Release build in build-bench/), <name>.c with gcc -O2, and runs the
# peers on <name>.yab (yabasic), <name>.bbc (Matrix Brandy), <name>.bwb
# (bwbasic) and <name>.lua (Lua 5.4, and LuaJIT with its compiler off:
# luajit -joff, its interpreter alone). Each program prints a line starting
# with CHECK; every system's check line must equal the C reference's before
# it is timed. Then each
# system is timed with hyperfine (warm-up, several runs) and its peak
# resident size measured with /usr/bin/time. A table goes to stdout and to
# bench/RESULTS.md (or only the check results with --check). The print
# workload and one loop are timed once more in the program's window, on a
# private Xvfb screen, and in the terminal host, on a pseudo-terminal.
#
# Environment: BENCH_RUNS (default 5), BENCH_WARMUP (default 1),
# BENCH_BWB_LIMIT (seconds a bwbasic run may take, default 60).
set -u

here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=$top/build-bench
runs=${BENCH_RUNS:-5}
warmup=${BENCH_WARMUP:-1}
bwblimit=${BENCH_BWB_LIMIT:-60}
checkonly=0
install=1
only=()

while [ $# -gt 0 ]; do
    case $1 in
    --check) checkonly=1 ;;
    --runs) runs=$2; shift ;;
    --no-install) install=0 ;;
    -h | --help) sed -n '2,21p' "$0"; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) only+=("$1") ;;
    esac
    shift
done

say() { printf '%s\n' "$*" >&2; }

# ---- the peers -------------------------------------------------------------
need_tool() { command -v "$1" > /dev/null 2>&1; }
missing=()
for t in yabasic brandy bwbasic lua5.4 luajit hyperfine gcc; do need_tool "$t" || missing+=("$t"); done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    pkgs=()
    for t in "${missing[@]}"; do
        case $t in gcc) pkgs+=(gcc) ;; *) pkgs+=("$t") ;; esac
    done
    if [ "$install" = 1 ] && [ "$(id -u)" = 0 ] && need_tool apt-get; then
        say "installing ${pkgs[*]}"
        apt-get install -y "${pkgs[@]}" > /dev/null 2>&1 ||
            { apt-get update > /dev/null 2>&1 && apt-get install -y "${pkgs[@]}" > /dev/null 2>&1; } ||
            say "could not install ${pkgs[*]}"
    else
        say "missing: ${pkgs[*]} (as root: apt-get install -y ${pkgs[*]})"
    fi
fi
have() { need_tool "$1"; }
have hyperfine || { say "hyperfine is needed to time the workloads"; [ "$checkonly" = 1 ] || exit 1; }
have gcc || { say "gcc is needed for the C references"; exit 1; }

# Matrix Brandy as packaged draws its screen with SDL: give it no window. Its
# PRINT goes to that screen, so the .bbc programs write their lines to the
# terminal stream (stderr) with SYS "OS_Write0", s$, 42, 42.
export SDL_VIDEODRIVER=dummy
export WTW_DISPLAY=headless

work=$(mktemp -d "${TMPDIR:-/tmp}/wtwbench.XXXXXX")
xvfbpid=""
trap '[ -n "$xvfbpid" ] && kill "$xvfbpid" 2> /dev/null; rm -rf "$work"' EXIT

# ---- our build -------------------------------------------------------------
ours=0
ours_reason=""
say "building ours (Release) in $build"
if cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWTW_TESTS=OFF > "$work/build.log" 2>&1 &&
    cmake --build "$build" -j "$(nproc 2> /dev/null || echo 2)" >> "$work/build.log" 2>&1 &&
    [ -x "$build/bin/wtw" ] && [ -x "$build/bin/wtwlib11" ]; then
    ours=1
else
    ours_reason="build failed"
    say "our build failed, timing the peers only:"
    tail -n 15 "$work/build.log" >&2
fi

if [ ${#only[@]} -eq 0 ]; then
    # The classic eight first, then the others, start-up last; any workload
    # folder not named here follows in alphabetical order.
    order="bm1 bm2 bm3 bm4 bm5 bm6 bm7 bm8 sieve intmath floats arrays gosub strings print"
    order="$order concat textproc bsort gosubarr using printnull printpipe fileio randomio"
    for n in $order; do [ -e "$here/$n/$n.c" ] && only+=("$n"); done
    for d in "$here"/*/; do
        n=$(basename "$d")
        case " $order hello " in *" $n "*) continue ;; esac
        [ -e "$d/$n.c" ] && only+=("$n")
    done
    [ -e "$here/hello/hello.c" ] && only+=(hello)
fi
load=$(cut -d ' ' -f 1-3 /proc/loadavg 2> /dev/null)

systems=(ours yabasic brandy bwbasic lua luajit c)

# cmdline SYSTEM WORKLOAD: the command that runs the workload, or nothing.
cmdline() {
    local s=$1 w=$2 src=$here/$2/$2
    case $s in
    ours) [ "$ours" = 1 ] && [ -e "$work/$w/$w.EXE" ] && echo "$build/bin/wtwlib11 $work/$w/$w.EXE" ;;
    yabasic) have yabasic && [ -e "$src.yab" ] && echo "yabasic $src.yab" ;;
    brandy) have brandy && [ -e "$src.bbc" ] && echo "brandy -quit $src.bbc" ;;
    bwbasic) have bwbasic && [ -e "$src.bwb" ] && echo "bwbasic $src.bwb" ;;
    lua) have lua5.4 && [ -e "$src.lua" ] && echo "lua5.4 $src.lua" ;;
    luajit) have luajit && [ -e "$src.lua" ] && echo "luajit -joff $src.lua" ;;
    c) [ -x "$work/$w/c" ] && echo "$work/$w/c" ;;
    esac
}

# checkline FILE: the program's CHECK line with blanks squeezed and every
# number written the same way, so that 1001, 1001.000000 and 1.001e+03 agree.
checkline() {
    tr -d '\r' < "$1" | tr '\t' ' ' | grep -a '^ *CHECK' | tail -n 1 |
        awk '{ out = "CHECK"; for (i = 2; i <= NF; i++) {
                 v = $i; if (v ~ /^-?[0-9.]+([eE][-+]?[0-9]+)?$/) v = sprintf("%.10g", v + 0);
                 out = out " " v }
               print out }'
}

# ---- compile and check -----------------------------------------------------
declare -A status time rss cmd
for w in "${only[@]}"; do
    [ -d "$here/$w" ] || { say "no workload $w"; continue; }
    mkdir -p "$work/$w"
    gcc -O2 -ffp-contract=off -o "$work/$w/c" "$here/$w/$w.c" -lm 2> "$work/$w/c.err" ||
        say "$w: the C reference does not compile: $(head -n 3 "$work/$w/c.err")"
    if [ "$ours" = 1 ]; then
        (cd "$work/$w" && cp "$here/$w/$w.bas" . &&
            "$build/bin/wtw" -o "$w.EXE" "$w.bas" > compile.out 2>&1) ||
            say "$w: our compile failed: $(head -n 5 "$work/$w/compile.out")"
    fi
    for s in "${systems[@]}"; do
        c=$(cmdline "$s" "$w")
        if [ -z "$c" ]; then
            status[$w,$s]="-"
            continue
        fi
        cmd[$w,$s]=$c
        limit=600
        [ "$s" = bwbasic ] && limit=$bwblimit
        start=$(date +%s.%N)
        (cd "$work/$w" && timeout "$limit" /usr/bin/time -f %M -o "$work/$w/$s.rss" \
            $c < /dev/null > "$work/$w/$s.out" 2> "$work/$w/$s.err")
        rc=$?
        end=$(date +%s.%N)
        time[$w,$s]=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
        rss[$w,$s]=$(tail -n 1 "$work/$w/$s.rss" 2> /dev/null)
        if [ "$rc" = 124 ]; then
            status[$w,$s]="slow"
            continue
        fi
        out=$work/$w/$s.out
        [ "$s" = brandy ] && out=$work/$w/$s.err
        checkline "$out" > "$work/$w/$s.check"
        if [ "$w" = hello ]; then
            grep -aq HELLO "$out" && echo CHECK HELLO > "$work/$w/$s.check"
        fi
        if [ "$rc" != 0 ] || [ ! -s "$work/$w/$s.check" ]; then
            status[$w,$s]="fail"
            say "$w/$s: exit code $rc, no check line; output: $(head -c 300 "$out")"
        else
            status[$w,$s]="ok"
        fi
    done
    # The C reference is the arbiter; without it, the first system that ran.
    ref=""
    for s in c "${systems[@]}"; do
        if [ "${status[$w,$s]}" = ok ]; then ref=$s; break; fi
    done
    want=""
    [ -n "$ref" ] && want=$(cat "$work/$w/$ref.check")
    for s in "${systems[@]}"; do
        [ "${status[$w,$s]}" = ok ] || continue
        got=$(cat "$work/$w/$s.check")
        if [ "$got" != "$want" ]; then
            status[$w,$s]="wrong"
            say "$w/$s: check value differs: $got (the C reference prints $want)"
        fi
    done
    line="$w: ${want:-no check value}  ["
    for s in "${systems[@]}"; do line="$line $s=${status[$w,$s]}"; done
    say "$line ]"
    printf '%s\n' "$want" > "$work/$w/want"
done

[ "$checkonly" = 1 ] && exit 0

# ---- timing ----------------------------------------------------------------
# destination WORKLOAD: where the timed runs' output goes. A workload folder
# may hold a file `output` that says `null` (/dev/null) or `pipe` (a pipe that
# hyperfine reads and throws away); otherwise it is a file.
destination() {
    local o
    o=$(cat "$here/$1/output" 2> /dev/null)
    case $o in
    null | pipe) echo "$o" ;;
    *) echo "$work/$1/timed.out" ;;
    esac
}
declare -A median
for w in "${only[@]}"; do
    [ -d "$work/$w" ] || continue
    for s in "${systems[@]}"; do
        [ "${status[$w,$s]}" = ok ] || continue
        r=$runs
        wu=$warmup
        if [ "$w" = hello ]; then r=$((runs * 5)); wu=$((warmup * 5)); fi
        # Slow systems get fewer runs: one check run took longer than 10 s.
        if awk -v t="${time[$w,$s]}" 'BEGIN { exit !(t > 10) }'; then r=3; wu=0; fi
        say "timing $w on $s"
        (cd "$work/$w" && hyperfine -N --style none --warmup "$wu" --runs "$r" \
            --output "$(destination "$w")" --export-csv "$work/$w/$s.csv" \
            "${cmd[$w,$s]}" > /dev/null 2> "$work/$w/$s.hf") ||
            { say "$w/$s: hyperfine failed: $(tail -n 3 "$work/$w/$s.hf")"; continue; }
        median[$w,$s]=$(awk -F, 'NR == 2 { print $4 }' "$work/$w/$s.csv")
    done
done

# In the window: the print workload and one loop, run by wtwlib11 in the
# program's window on a private virtual X server (Xvfb), timed as above.
guiworkloads="print bm1"
declare -A guimedian
windowmapped="" windowdrawn=""
guireason=""
if [ "$ours" != 1 ]; then
    guireason="no build of ours"
elif ! need_tool Xvfb; then
    guireason="Xvfb is not installed (scripts/deps.sh installs it)"
else
    n=$((200 + $$ % 500))
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 3> "$work/xvfb.ready" > /dev/null 2>&1 &
    xvfbpid=$!
    for _ in $(seq 200); do [ -s "$work/xvfb.ready" ] && break; sleep 0.05; done
    if [ ! -s "$work/xvfb.ready" ]; then
        guireason="Xvfb did not start"
    else
        for w in $guiworkloads; do
            [ "${status[$w,ours]:-}" = ok ] || continue
            say "timing $w on ours in its window"
            (cd "$work/$w" && DISPLAY=":$n" WTW_DISPLAY=gui hyperfine -N --style none --warmup "$warmup" \
                --runs "$runs" --output "$work/$w/timed.out" --export-csv "$work/$w/gui.csv" \
                "${cmd[$w,ours]}" > /dev/null 2> "$work/$w/gui.hf") ||
                { say "$w in the window: hyperfine failed: $(tail -n 3 "$work/$w/gui.hf")"; continue; }
            guimedian[$w]=$(awk -F, 'NR == 2 { print $4 }' "$work/$w/gui.csv")
        done
        # How soon a hello program's window is on the screen: a hello that
        # then waits for a line, so its window stays until it is timed.
        if /usr/bin/python3 -c 'import Xlib' 2> /dev/null; then
            mkdir -p "$work/hellowait"
            printf '10 PRINT "HELLO"\n20 INPUT A$\n' > "$work/hellowait/hellowait.bas"
            say "timing the window of hello"
            (cd "$work/hellowait" && "$build/bin/wtw" -o HELLOWAIT.EXE hellowait.bas > /dev/null &&
                DISPLAY=":$n" timeout 120 /usr/bin/python3 "$here/windowstart.py" 20 \
                    "$build/bin/wtwlib11" HELLOWAIT.EXE > "$work/hellowait/times") ||
                { say "the window of hello: not timed"; rm -f "$work/hellowait/times"; }
            read -r windowmapped windowdrawn < "$work/hellowait/times" 2> /dev/null || true
        fi
    fi
    kill "$xvfbpid" 2> /dev/null
    wait "$xvfbpid" 2> /dev/null
    xvfbpid=""
fi

# Start-up through the compiled executable itself: its launcher starts
# wtwlib11, which then loads the image behind the launcher.
stubhello=""
if [ "${status[hello,ours]:-}" = ok ]; then
    say "timing hello through its executable"
    if (cd "$work/hello" && WTWLIB11=$build/bin/wtwlib11 hyperfine -N --style none \
        --warmup $((warmup * 5)) --runs $((runs * 5)) --output "$work/hello/timed.out" \
        --export-csv "$work/hello/exe.csv" "$work/hello/hello.EXE" > /dev/null 2>&1); then
        stubhello=$(awk -F, 'NR == 2 { print $4 }' "$work/hello/exe.csv")
    fi
fi

# In the terminal: the print workload and one loop, run by wtwlib11 in the
# terminal host on a pseudo-terminal of 100 x 30 columns and rows (script
# holds its other end and throws the output away), timed as above; and the
# bytes the print workload sends to the terminal against its headless
# transcript.
ttyworkloads="print bm1"
declare -A ttymedian ttybytes plainbytes
ttyreason=""
if [ "$ours" != 1 ]; then
    ttyreason="no build of ours"
elif ! need_tool script; then
    ttyreason="script (util-linux) is not installed"
else
    for w in $ttyworkloads; do
        [ "${status[$w,ours]:-}" = ok ] || continue
        say "timing $w on ours in a terminal"
        # hyperfine gives the program no terminal on stdin: it reads /dev/tty.
        (cd "$work/$w" && WTW_DISPLAY=tty script -qec "stty rows 30 cols 100; hyperfine --style none \
            --warmup $warmup --runs $runs --output inherit --export-csv '$work/$w/tty.csv' \
            '${cmd[$w,ours]} < /dev/tty'" /dev/null > /dev/null 2> "$work/$w/tty.hf") ||
            { say "$w in a terminal: hyperfine failed: $(tail -n 3 "$work/$w/tty.hf")"; continue; }
        ttymedian[$w]=$(awk -F, 'NR == 2 { print $4 }' "$work/$w/tty.csv")
        (cd "$work/$w" && WTW_DISPLAY=tty script -qec "stty rows 30 cols 100; ${cmd[$w,ours]}" \
            "$work/$w/tty.sent" > /dev/null 2>&1)
        ttybytes[$w]=$(stat -c %s "$work/$w/tty.sent")
        plainbytes[$w]=$(cd "$work/$w" && ${cmd[$w,ours]} < /dev/null | wc -c)
    done
fi

# ---- report ----------------------------------------------------------------
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", a / b; else printf "-" }'; }
secs() { [ -n "$1" ] && awk -v a="$1" 'BEGIN { if (a < 0.1) printf "%.4f", a; else printf "%.3f", a }' || printf -- "-"; }
rsscell() { [ -n "${rss[$1]:-}" ] && printf '%s' "$((rss[$1] / 1024)) MB" || printf -- "-"; }
note() {
    case ${status[$1]:-"-"} in
    ok) printf '' ;;
    slow) printf 'over %s s' "$bwblimit" ;;
    wrong) printf 'wrong check value' ;;
    fail) printf 'failed' ;;
    -) printf 'not run' ;;
    esac
}

results=$here/RESULTS.md
{
    echo "# Benchmark results"
    echo
    echo "Produced by \`make bench\` (bench/run.sh) in one run; times are the median of"
    echo "$runs runs after $warmup warm-up run(s) (hyperfine; 3 runs for a system that took"
    echo "over 10 s), peak resident size (in brackets) from /usr/bin/time. A ratio of 1"
    echo "or more (ours as slow as the peer or slower) is in bold."
    echo
    echo "## Machine"
    echo
    echo "- CPU: $(lscpu 2> /dev/null | sed -n 's/^Model name: *//p' | head -n 1)"
    echo "- Cores: $(nproc)"
    echo "- Kernel: $(uname -sr)"
    echo "- Load average when the run began: $load (the timed programs are single-threaded)"
    echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "- gcc: $(gcc -dumpfullversion 2> /dev/null)"
    echo "- yabasic: $(yabasic --version 2>&1 | head -n 1)"
    echo "- brandy: $(dpkg-query -W -f '${Version}' brandy 2> /dev/null) (Matrix Brandy, SDL build, SDL_VIDEODRIVER=dummy)"
    echo "- bwbasic: $(dpkg-query -W -f '${Version}' bwbasic 2> /dev/null)"
    echo "- lua: $(dpkg-query -W -f '${Version}' lua5.4 2> /dev/null) (lua5.4)"
    echo "- luajit: $(dpkg-query -W -f '${Version}' luajit 2> /dev/null) (luajit -joff: the interpreter, no compiler)"
    echo "- ours: $( [ "$ours" = 1 ] && echo "build-bench (Release), commit $(git -C "$top" rev-parse --short HEAD 2> /dev/null)$(git -C "$top" diff --quiet HEAD -- common runtime compiler 2> /dev/null || echo ' with uncommitted changes')" || echo "$ours_reason")"
    echo
    echo "## Times (seconds) and peak resident size"
    echo
    echo "| workload | check value | ours | yabasic | brandy | bwbasic | lua | luajit | C | ours/yabasic | ours/brandy | ours/bwbasic | ours/lua | ours/luajit | ours/C | ours/best BASIC |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
    for w in "${only[@]}"; do
        [ -d "$work/$w" ] || continue
        row="| $w | $(cat "$work/$w/want") "
        for s in "${systems[@]}"; do
            m=${median[$w,$s]:-}
            if [ -n "$m" ]; then
                row="$row| $(secs "$m") ($(rsscell "$w,$s")) "
            else
                row="$row| $(note "$w,$s") "
            fi
        done
        o=${median[$w,ours]:-}
        for s in yabasic brandy bwbasic lua luajit c; do
            cell=-
            if [ -n "$o" ] && [ -n "${median[$w,$s]:-}" ]; then
                cell=$(ratio "$o" "${median[$w,$s]}")
                [ "$s" != c ] && awk -v r="$cell" 'BEGIN { exit !(r >= 1) }' && cell="**$cell**"
            fi
            row="$row| $cell "
        done
        # Against the faster of yabasic and Matrix Brandy (goal: 0.4).
        best=""
        for s in yabasic brandy; do
            p=${median[$w,$s]:-}
            [ -n "$p" ] && { [ -z "$best" ] || awk -v a="$p" -v b="$best" 'BEGIN { exit !(a < b) }'; } && best=$p
        done
        cell=-
        if [ -n "$o" ] && [ -n "$best" ]; then
            cell=$(ratio "$o" "$best")
            awk -v r="$cell" 'BEGIN { exit !(r > 0.4) }' && cell="**$cell**"
        fi
        row="$row| $cell "
        echo "$row|"
    done
    echo
    # Geometric means of the ratios over the compute workloads (hello is start-up).
    for s in yabasic brandy bwbasic lua luajit c; do
        awk_in=""
        for w in "${only[@]}"; do
            [ "$w" = hello ] && continue
            o=${median[$w,ours]:-}
            p=${median[$w,$s]:-}
            [ -n "$o" ] && [ -n "$p" ] && awk_in="$awk_in $o:$p"
        done
        [ -n "$awk_in" ] || continue
        echo "$awk_in" | awk -v s="$s" '{ n = 0; l = 0; for (i = 1; i <= NF; i++) { split($i, x, ":"); l += log(x[1] / x[2]); n++ }
            printf "- geometric mean of ours/%s over %d workloads: %.2f\n", s, n, exp(l / n) }'
    done
    # Memory: ours' peak resident size on each workload against hello's (goal: 2).
    h=${rss[hello,ours]:-}
    if [ -n "$h" ]; then
        most="" mostw=""
        for w in "${only[@]}"; do
            v=${rss[$w,ours]:-}
            [ -n "$v" ] && { [ -z "$most" ] || [ "$v" -gt "$most" ]; } && { most=$v; mostw=$w; }
        done
        echo "- peak resident size of ours: hello $h KB, the largest $mostw $most KB ($(ratio "$most" "$h") x hello's)"
    fi
    echo
    if [ -n "${median[hello,ours]:-}" ]; then
        echo "Start-up: a compiled hello program, run headless by wtwlib11, takes $(awk -v a="${median[hello,ours]}" 'BEGIN { printf "%.1f", a * 1000 }') ms$( [ -n "$stubhello" ] && awk -v a="$stubhello" 'BEGIN { printf " (%.1f ms started as the executable, through its launcher)", a * 1000 }');"
        echo "the peers take$(for s in yabasic brandy bwbasic lua luajit c; do [ -n "${median[hello,$s]:-}" ] && awk -v s="$s" -v a="${median[hello,$s]}" 'BEGIN { printf " %s %.1f ms,", s, a * 1000 }'; done | sed 's/,$//')."
    fi
    echo
    echo "## In the window"
    echo
    if [ -n "$guireason" ]; then
        echo "Not timed: $guireason."
    else
        echo "The same programs run by wtwlib11 in the program's window (WTW_DISPLAY=gui) on a"
        echo "private Xvfb screen, against the headless times above; the window should cost at"
        echo "most half again (a ratio up to 1.5)."
        echo
        echo "| workload | headless | in the window | window/headless |"
        echo "|---|---|---|---|"
        for w in $guiworkloads; do
            h=${median[$w,ours]:-}
            g=${guimedian[$w]:-}
            cell=$(ratio "${g:-0}" "${h:-0}")
            awk -v r="$cell" 'BEGIN { exit !(r > 1.5) }' && cell="**$cell**"
            echo "| $w | $(secs "$h") | $(secs "$g") | $cell |"
        done
        if [ -n "${windowdrawn:-}" ]; then
            echo
            echo "The window of a hello program is on the screen $windowmapped ms after it is started"
            echo "and shows its text after $windowdrawn ms (medians of 20 starts; goal 100 ms)."
        fi
    fi
    echo
    echo "## In the terminal"
    echo
    if [ -n "$ttyreason" ]; then
        echo "Not timed: $ttyreason."
    else
        echo "The same programs run by wtwlib11 in the terminal host (WTW_DISPLAY=tty) on a"
        echo "pseudo-terminal of 100 x 30, against the headless times above, and the bytes"
        echo "each sends to the terminal against its headless transcript."
        echo
        echo "| workload | headless | in the terminal | terminal/headless | bytes headless | bytes to the terminal |"
        echo "|---|---|---|---|---|---|"
        for w in $ttyworkloads; do
            h=${median[$w,ours]:-}
            t=${ttymedian[$w]:-}
            echo "| $w | $(secs "$h") | $(secs "$t") | $(ratio "${t:-0}" "${h:-0}") | ${plainbytes[$w]:--} | ${ttybytes[$w]:--} |"
        done
    fi
    # The workloads in the browser (bench/web.js), where the build made the
    # web page template and the web tests' node modules can be installed.
    if [ -e "$build/bin/wtwweb.html" ] && sh "$top/tests/web/setup.sh" > /dev/null; then
        echo
        BENCH_RUNS=$runs node "$here/web.js" "$build/bin" hello bm6 sieve strings gosub print ||
            echo "The browser run failed."
    fi
} > "$work/results.md"

cat "$work/results.md"
if [ -e "$results" ] && grep -q '^## Notes' "$results"; then
    # Keep the hand-written notes below the generated part.
    sed -n '/^## Notes/,$p' "$results" > "$work/notes.md"
    { cat "$work/results.md"; echo; cat "$work/notes.md"; } > "$results"
else
    cp "$work/results.md" "$results"
fi
say "wrote $results"
