#!/usr/bin/env bash
# Builds the whole tree (viewer, platform, tests, benchmarks) in further
# configurations, warnings as errors, each in its own build-<compiler>-<type>/
# directory, so that no build type or compiler can break unseen.
#   scripts/build-variants.sh         GCC Release built; clang Release,
#                                     built and tested
#   scripts/build-variants.sh --all   also GCC Debug, RelWithDebInfo and
#                                     MinSizeRel and clang Debug (built only)
# JOBS sets the parallel jobs (default: the number of processors). The tests
# run are all but the perf and soak labels, which measure time and need a
# quiet machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

variants=("gcc Release build" "clang Release test")
case "${1:-}" in
  "") ;;
  --all) variants+=("gcc Debug build" "gcc RelWithDebInfo build" "gcc MinSizeRel build" "clang Debug build") ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac

for variant in "${variants[@]}"; do
  read -r compiler type action <<<"$variant"
  case $compiler in
    gcc) compilers=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++) ;;
    clang) compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  esac
  build=$root/build-$compiler-${type,,}
  generator=()
  # Ninja for a new directory; an existing one keeps the generator it has.
  if [[ ! -f $build/CMakeCache.txt ]] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  echo "build-variants: $compiler $type in $build"
  start=$SECONDS
  cmake -S "$root" -B "$build" "${generator[@]}" "${compilers[@]}" -DCMAKE_BUILD_TYPE="$type" \
    -DPELTO_BUILD_TESTS=ON -DPELTO_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j"$jobs"
  if [[ $action == test ]]; then
    (cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 300 -LE 'perf|soak')
  fi
  echo "build-variants: $compiler $type done in $((SECONDS - start)) s"
done
