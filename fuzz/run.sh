#!/bin/sh
# Builds the fuzz targets (clang, ASan+UBSan, libFuzzer) and runs each for
# SECONDS seconds on its corpus, starting from the seeds made from the
# program tests and the inputs kept in fuzz/corpus.
#   BUILD/corpus/<target>   the corpus, grown by every run
#   BUILD/crashes/<target>  inputs that crashed, hung or leaked (kept)
#   BUILD/fuzz_<target>.log the fuzzer's output
# Exits non-zero when a target found anything.
# usage: fuzz/run.sh [-j JOBS] [-n RUNS] [-t] BUILD SECONDS [TARGET...]
#   TARGET   compile, include, image, keys or dap (all five when none is given)
#   -j JOBS  that many workers per target (libFuzzer's fork mode, which
#            carries on past a finding)
#   -n RUNS  a target also stops after RUNS executions
#   -t       runs the targets at the same time, not one by one
set -u
jobs=1
runs=""
together=""
while getopts j:n:t opt; do
  case $opt in
  j) jobs=$OPTARG ;;
  n) runs="-runs=$OPTARG" ;;
  t) together=yes ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$1
seconds=$2
shift 2
targets=${*:-compile include image keys dap}
for t in $targets; do
  case $t in
  compile | include | image | keys | dap) ;;
  *) echo "fuzz/run.sh: no target $t (compile, include, image, keys, dap)" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

if [ ! -e "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DWTW_SANITIZE=ON -DWTW_FUZZ=ON -DWTW_TESTS=OFF > /dev/null || exit 1
fi
build=$(cd "$build" && pwd)
if ! cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz_compile fuzz_include fuzz_image fuzz_keys fuzz_dap wtw \
  > "$build/build.log" 2>&1; then
  cat "$build/build.log"
  exit 1
fi
rm -rf "$build/seeds"
fuzz/seeds.sh "$build/bin" "$build/seeds" || exit 1

if [ "$jobs" -gt 1 ]; then
  mode="-fork=$jobs -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1"
else
  mode=""
fi

# Runs one target; its exit status goes to BUILD/fuzz_<target>.rc.
runtarget() {
  t=$1
  mkdir -p "$build/corpus/$t" "$build/crashes/$t"
  kept=""
  [ -d "fuzz/corpus/$t" ] && kept="fuzz/corpus/$t"
  maxlen=""
  case $t in
  compile | include) maxlen="-max_len=4096 -dict=$root/fuzz/basic.dict" ;;
  keys) maxlen="-max_len=4096 -dict=$root/fuzz/keys.dict" ;;
  dap) maxlen="-max_len=8192 -dict=$root/fuzz/dap.dict" ;;
  esac
  # shellcheck disable=SC2086
  "$build/bin/fuzz_$t" $mode $runs -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $maxlen \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$t/" \
    "$build/corpus/$t" "$build/seeds/$t" $kept > "$build/fuzz_$t.log" 2>&1
  echo $? > "$build/fuzz_$t.rc"
}

for t in $targets; do
  ls "$build/crashes/$t" 2>/dev/null | wc -l > "$build/fuzz_$t.before"
done
if [ -n "$together" ]; then
  echo "$targets: ${seconds}s at the same time"
  for t in $targets; do runtarget "$t" & done
  wait
fi

status=0
for t in $targets; do
  if [ -z "$together" ]; then
    echo "fuzz_$t: ${seconds}s"
    runtarget "$t"
  fi
  before=$(cat "$build/fuzz_$t.before")
  after=$(ls "$build/crashes/$t" | wc -l)
  # The last progress line: executions, coverage and corpus so far.
  grep -E "^#[0-9]+" "$build/fuzz_$t.log" | tail -n 1 | sed "s/^/fuzz_$t: /"
  if [ "$(cat "$build/fuzz_$t.rc")" != 0 ] || [ "$after" != "$before" ]; then
    echo "fuzz_$t found a fault: see $build/fuzz_$t.log and $build/crashes/$t/"
    grep -E "^SUMMARY|ERROR:" "$build/fuzz_$t.log" | head -n 5
    status=1
  fi
  rm -f "$build/fuzz_$t.before" "$build/fuzz_$t.rc"
done
exit $status
