#!/bin/sh
# Builds the fuzz targets (clang, ASan+UBSan, libFuzzer) and runs each for
# SECONDS seconds on its corpus, starting from the seeds made from the
# program tests and the inputs kept in fuzz/corpus.
#   BUILD/corpus/<target>   the corpus, grown by every run
#   BUILD/crashes/<target>  inputs that crashed, hung or leaked (kept)
# Exits non-zero when a target found anything.
# usage: fuzz/run.sh BUILD SECONDS [JOBS]   (JOBS > 1: that many workers per target)
set -u
build=$1
seconds=$2
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

if [ ! -e "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DWTW_SANITIZE=ON -DWTW_FUZZ=ON -DWTW_TESTS=OFF > /dev/null || exit 1
fi
build=$(cd "$build" && pwd)
if ! cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz_compile fuzz_include fuzz_image wtw \
  > "$build/build.log" 2>&1; then
  cat "$build/build.log"
  exit 1
fi
rm -rf "$build/seeds"
fuzz/seeds.sh "$build/bin" "$build/seeds" || exit 1

status=0
for t in compile include image; do
  mkdir -p "$build/corpus/$t" "$build/crashes/$t"
  kept=""
  [ -d "fuzz/corpus/$t" ] && kept="fuzz/corpus/$t"
  maxlen=""
  [ "$t" != image ] && maxlen="-max_len=4096 -dict=$root/fuzz/basic.dict"
  before=$(ls "$build/crashes/$t" | wc -l)
  if [ "$jobs" -gt 1 ]; then
    mode="-fork=$jobs -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1"
  else
    mode=""
  fi
  echo "fuzz_$t: ${seconds}s"
  # shellcheck disable=SC2086
  "$build/bin/fuzz_$t" $mode -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $maxlen \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$t/" \
    "$build/corpus/$t" "$build/seeds/$t" $kept > "$build/fuzz_$t.log" 2>&1
  rc=$?
  after=$(ls "$build/crashes/$t" | wc -l)
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$build/fuzz_$t.log" | tail -n 1
  if [ "$rc" != 0 ] || [ "$after" != "$before" ]; then
    echo "fuzz_$t found a fault: see $build/fuzz_$t.log and $build/crashes/$t/"
    grep -E "^SUMMARY|ERROR:" "$build/fuzz_$t.log" | head -n 5
    status=1
  fi
done
exit $status
