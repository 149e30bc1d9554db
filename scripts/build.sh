#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/), with extra CMake
# arguments passed through; JOBS sets the parallel jobs (default: all CPUs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
# Quiet when nothing is out of date: the per-target "Built target" lines
# (and ninja's "no work to do") are dropped; compiler and linker lines and
# every error still show as they happen.
cmake --build "$build" -j"${JOBS:-$(nproc)}" |
  { grep -v -E '^\[ *[0-9]+%\] Built target |^ninja: no work to do\.$|^Consolidate compiler generated dependencies of target ' || true; }
