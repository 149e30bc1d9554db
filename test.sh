#!/usr/bin/env bash
# Installs what the tests need (or names it), builds everything and runs all
# tests. Extra arguments go to ctest, e.g. ./test.sh -R SceneTest; JOBS sets
# the parallel jobs of the build and of ctest (default: all CPUs).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh" test
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh" -DPELTO_BUILD_TESTS=ON -DPELTO_BUILD_BENCH=ON
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 300 "$@"
