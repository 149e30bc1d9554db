#!/usr/bin/env bash
# Builds the image-loader fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each one for a bounded time, starting
# from its seed corpus. Exits non-zero on any finding (crash, leak, sanitizer
# report, out-of-memory, an input running longer than 25 s) or when a target
# cannot be built.
#
#   tests/fuzz/run_fuzzers.sh [seconds per target]      (default 60)
#   BUILD_DIR=... (default build-fuzz at the repo root)  JOBS=... (parallel workers per target)
#
# A finding is left in $BUILD_DIR/findings/<target>/; copy it into
# tests/fuzz/regressions/ (named after what it broke) so the normal test run
# replays it from then on, then delete it from findings/: until then every
# run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
jobs=${JOBS:-1}
targets=(bmp png texture)

if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "run_fuzzers: seconds must be a positive integer, not '$seconds'" >&2
  exit 2
fi
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "run_fuzzers: JOBS must be a positive integer, not '$jobs'" >&2
  exit 2
fi
for tool in clang clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "run_fuzzers: $tool not found; install clang and libclang-rt-dev" >&2
    exit 1
  fi
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPELTO_FUZZ=ON \
  -DPELTO_BUILD_TESTS=ON -DPELTO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target         # grows across runs; seeds are copied in
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  cp -n "$root/tests/fuzz/corpus/$target/"* "$corpus/"
  log=$build/fuzz_$target.log
  echo "run_fuzzers: $target for ${seconds}s"
  # Several workers (-jobs) each write fuzz-N.log in the current directory.
  parallel=()
  if ((jobs > 1)); then
    parallel=(-jobs="$jobs" -workers="$jobs")
  fi
  set +e
  (cd "$build" && rm -f fuzz-*.log &&
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/fuzz_$target" "$corpus" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${parallel[@]}") >"$log" 2>&1
  rc=$?
  set -e
  stats=("$log")
  if ((jobs > 1)); then
    stats=("$build"/fuzz-*.log)
  fi
  execs=$(awk '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }' "${stats[@]}")
  # slow-unit-* files only note inputs slower than 10 s; hangs end as timeout-*.
  found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  echo "run_fuzzers: $target: exit $rc, $execs executions, $found finding(s)"
  if ((rc != 0 || found != 0)); then
    grep -E "ERROR|SUMMARY|load check failed|runtime error" "$log" | head -20 >&2 || true
    echo "run_fuzzers: $target found a problem; inputs in $findings, log in $log" >&2
    status=1
  fi
done
exit $status
