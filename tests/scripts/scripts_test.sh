#!/usr/bin/env bash
# The user-facing shell scripts, each run in a scratch copy of the tree with
# stand-ins for what it calls:
#   run.sh     says why it ran headless (no display, or PELTO_VIDEO=headless)
#   deps.sh    names sudo only where there is one, else says "as root"
#   build.sh   prints nothing for a build that is up to date
#   JOBS       sets the parallel jobs of every script that builds or tests
# Usage: scripts_test.sh SOURCE_DIR
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_has() {  # expect_has NAME TEXT NEEDLE
  [[ $2 == *"$3"* ]] || fail "$1: expected \"$3\" in: $2"
}
expect_lacks() {
  [[ $2 != *"$3"* ]] || fail "$1: did not expect \"$3\" in: $2"
}

# --- run.sh, with no-op dependency and build steps and a viewer stand-in ---
tree=$work/tree
mkdir -p "$tree/scripts" "$tree/assets" "$work/run-build"
cp "$src/run.sh" "$tree/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/build.sh"
printf '#!/bin/sh\necho "viewer ran with PELTO_VIDEO=$PELTO_VIDEO"\n' >"$work/run-build/pelto"
chmod +x "$tree/run.sh" "$tree/scripts/"*.sh "$work/run-build/pelto"

out=$(env -i PATH="$PATH" BUILD_DIR="$work/run-build" DISPLAY=:5 PELTO_VIDEO=headless \
  "$tree/run.sh" 2>&1)
expect_has "run.sh headless under a display" "$out" "viewer ran with PELTO_VIDEO=headless"
expect_has "run.sh headless under a display" "$out" "Ran headless because PELTO_VIDEO=headless"
expect_lacks "run.sh headless under a display" "$out" "No display"

out=$(env -i PATH="$PATH" BUILD_DIR="$work/run-build" "$tree/run.sh" 2>&1)
expect_has "run.sh without a display" "$out" "No display: ran headless"
expect_has "run.sh without a display" "$out" "$work/run-build/pelto-screenshot.png"

out=$(env -i PATH="$PATH" BUILD_DIR="$work/run-build" DISPLAY=:5 "$tree/run.sh" 2>&1)
expect_has "run.sh under a display" "$out" "viewer ran with PELTO_VIDEO="
expect_lacks "run.sh under a display" "$out" "headless"

# --- deps.sh as a user without root, with and without sudo ---
stubs=$work/stubs
mkdir -p "$stubs"
printf '#!/bin/bash\necho 1000\n' >"$stubs/id"
printf '#!/bin/bash\nexit 1\n' >"$stubs/dpkg-query"  # nothing is installed
chmod +x "$stubs/"*
out=$(env -i PATH="$stubs" /bin/bash "$src/scripts/deps.sh" run 2>&1)
status=$?
[[ $status -ne 0 ]] || fail "deps.sh without sudo: exit $status, expected non-zero"
expect_has "deps.sh without sudo" "$out" "as root"
expect_has "deps.sh without sudo" "$out" "  apt-get install -y build-essential"
expect_lacks "deps.sh without sudo" "$out" "sudo"
printf '#!/bin/bash\nexit 0\n' >"$stubs/sudo"
chmod +x "$stubs/sudo"
out=$(env -i PATH="$stubs" /bin/bash "$src/scripts/deps.sh" run 2>&1)
expect_has "deps.sh with sudo" "$out" "  sudo apt-get install -y build-essential"

# --- build.sh on a two-target project: output only when something is built ---
project=$work/project
mkdir -p "$project/scripts"
cp "$src/scripts/build.sh" "$project/scripts/"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(quiet C)
add_library(quiet_lib STATIC lib.c)
add_executable(quiet_main main.c)
target_link_libraries(quiet_main PRIVATE quiet_lib)
CMAKE
echo 'int quiet_value(void) { return 1; }' >"$project/lib.c"
echo 'int quiet_value(void); int main(void) { return quiet_value() - 1; }' >"$project/main.c"
export BUILD_DIR=$work/project-build JOBS=2
first=$("$project/scripts/build.sh" 2>&1) || fail "build.sh: first build failed: $first"
expect_has "build.sh first build" "$first" "Building C object"
again=$("$project/scripts/build.sh" 2>&1) || fail "build.sh: second build failed: $again"
[[ -z $again ]] || fail "build.sh up to date: expected no output, got: $again"
echo 'int quiet_value(void) { return 2 - 1; }' >"$project/lib.c"
rebuilt=$("$project/scripts/build.sh" 2>&1) || fail "build.sh: rebuild failed: $rebuilt"
expect_has "build.sh after a change" "$rebuilt" "Building C object"
expect_lacks "build.sh after a change" "$rebuilt" "Built target"
echo 'int broken(void) { return }' >"$project/lib.c"
broken=$("$project/scripts/build.sh" 2>&1)
status=$?
[[ $status -ne 0 ]] || fail "build.sh with a compile error: exit 0"
expect_has "build.sh with a compile error" "$broken" "error"

# --- JOBS: each script's build (and test.sh's ctest) runs that many jobs ---
# The scripts run in a scratch tree whose other steps are stand-ins; nproc
# says 16, so a script that ignores JOBS shows its default instead.
jobs_tree=$work/jobs-tree
jobs_stubs=$work/jobs-stubs
calls=$work/jobs-calls.txt
mkdir -p "$jobs_tree/scripts" "$jobs_tree/bench" "$jobs_tree/tests/viewer_includes" "$jobs_stubs"
cp "$src/test.sh" "$jobs_tree/"
cp "$src/scripts/build.sh" "$src/scripts/build-windows.sh" "$src/scripts/build-web.sh" \
  "$jobs_tree/scripts/"
cp "$src/bench/run" "$jobs_tree/bench/"
for stand_in in scripts/deps.sh tests/viewer_includes/check_viewer_includes.sh; do
  printf '#!/bin/sh\nexit 0\n' >"$jobs_tree/$stand_in"
done
# cmake --build and ctest write down their -j argument; the compilers do nothing.
printf '#!/bin/sh\n[ "$1" = --build ] || exit 0\nfor a; do case $a in -j*) echo "cmake --build $a" >>"%s";; esac; done\n' \
  "$calls" >"$jobs_stubs/cmake"
printf '#!/bin/sh\nfor a; do case $a in -j*) echo "ctest $a" >>"%s";; esac; done\n' "$calls" \
  >"$jobs_stubs/ctest"
for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-objdump; do
  printf '#!/bin/sh\nexit 0\n' >"$jobs_stubs/$tool"
done
# emcmake runs the command it is given.
printf '#!/bin/sh\nexec "$@"\n' >"$jobs_stubs/emcmake"
printf '#!/bin/sh\necho 16\n' >"$jobs_stubs/nproc"
chmod +x "$jobs_tree"/*.sh "$jobs_tree"/scripts/*.sh "$jobs_tree/bench/run" \
  "$jobs_tree/tests/viewer_includes/"*.sh "$jobs_stubs/"*
# build-web.sh finds its third-party libraries already built.
web_out=$work/jobs-web
mkdir -p "$web_out/third_party/zlib" "$web_out/third_party/libpng" "$web_out/third_party/install/lib"
touch "$web_out/third_party/zlib_1.dsc" "$web_out/third_party/libpng1.6_1.dsc" \
  "$web_out/third_party/install/lib/libz.a" "$web_out/third_party/install/lib/libpng16.a"
# ... libpng built from the configuration the tree holds.
mkdir -p "$jobs_tree/web"
cp "$src/web/pnglibconf.dfa" "$jobs_tree/web/"
cp "$src/web/pnglibconf.dfa" "$web_out/third_party/pnglibconf.dfa.built"
# ... with the C flags the script builds them with.
sed -n 's/^c_flags="\(.*\)"$/\1/p' "$src/scripts/build-web.sh" >"$web_out/third_party/c_flags.built"
mkdir -p "$work/jobs-build"
# jobs_case NAME JOBS EXPECTED_CALL COMMAND...: COMMAND made EXPECTED_CALL
jobs_case() {
  local name=$1 jobs=$2 expected=$3
  shift 3
  : >"$calls"
  env -i PATH="$jobs_stubs:$PATH" HOME="$work" ${jobs:+JOBS=$jobs} BUILD_DIR="$work/jobs-build" \
    WEB_BUILD_DIR="$web_out" BENCH_UNDER_XVFB=1 BENCH_MICRO=0 "$@" >/dev/null 2>&1
  grep -qxF -- "$expected" "$calls" || fail "$name: expected \"$expected\", got: $(cat "$calls")"
}
jobs_case "test.sh builds with JOBS" 3 "cmake --build -j3" "$jobs_tree/test.sh"
jobs_case "test.sh tests with JOBS" 3 "ctest -j3" "$jobs_tree/test.sh"
jobs_case "build-windows.sh with JOBS" 3 "cmake --build -j3" "$jobs_tree/scripts/build-windows.sh"
jobs_case "build-web.sh with JOBS" 12 "cmake --build -j12" "$jobs_tree/scripts/build-web.sh"
jobs_case "build-web.sh without JOBS keeps its cap" "" "cmake --build -j8" "$jobs_tree/scripts/build-web.sh"
jobs_case "bench/run with JOBS" 3 "cmake --build -j3" "$jobs_tree/bench/run"

((failures == 0)) && echo "all script checks passed"
exit $((failures > 0))
