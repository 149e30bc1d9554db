#!/usr/bin/env bash
# Memory checks of the viewer over a short headless run that uses every
# control (orbit, climb and sink, the distance through zero and back, the
# morph both ways) and writes a screenshot: once built with AddressSanitizer
# and its leak checker, once under valgrind's memcheck. Passes when both runs
# exit 0 with every frame presented and report no invalid access and no
# definite or indirect leak. Suppressions: tests/sanitizers/lsan.supp and
# valgrind.supp, for the GL driver stack only.
#   tests/soak/run_memcheck.sh RELEASE_BUILD_DIR ASAN_BUILD_DIR [FRAMES]
# The ASan build: cmake -DPELTO_SANITIZE=ON. Valgrind takes about 0.5 s a
# frame on llvmpipe: the default 300 frames take about 2.5 minutes in all.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
release=${1:?usage: run_memcheck.sh RELEASE_BUILD_DIR ASAN_BUILD_DIR [FRAMES]}
asan=${2:?usage: run_memcheck.sh RELEASE_BUILD_DIR ASAN_BUILD_DIR [FRAMES]}
frames=${3:-300}
[[ $frames =~ ^[0-9]+$ ]] && ((frames >= 10)) || { echo "memcheck: FRAMES must be 10 or more" >&2; exit 2; }
for viewer in "$release/pelto" "$asan/pelto"; do
  [[ -x $viewer ]] || { echo "memcheck: no viewer at $viewer" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "memcheck: valgrind is not installed" >&2; exit 1; }

# Keys scaled to the run: a fifth of it each for climbing, sinking, moving
# out (distance -7.5 up through 0) and back in; orbiting throughout.
fifth=$((frames / 5))
keys="right@1-$frames,up@1-$fifth,down@$((fifth + 1))-$((2 * fifth))"
keys+=",a@$((2 * fifth + 1))-$((3 * fifth)),z@$((3 * fifth + 1))-$((4 * fifth))"
keys+=",space@$((fifth / 2 + 1)),space@$((2 * fifth + 1))"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/assets/tile.bmp" "$root/assets/chara.png" "$work/"
cd "$work"

run_env=(env -u DISPLAY -u WAYLAND_DISPLAY PELTO_VIDEO=headless PELTO_PRESENT=immediate
  PELTO_FRAMES="$frames" PELTO_KEYS="$keys" PELTO_STATS=1 PELTO_SCREENSHOT="$work/last.png")
failed=0

# Fails unless the run exited 0, presented every frame and wrote its screenshot.
check_run() {
  local name=$1 status=$2 log=$3
  if [[ $status -ne 0 ]]; then
    echo "memcheck: $name: the viewer exited with $status; see below" >&2
    tail -n 60 "$log" >&2
    failed=1
  elif ! grep -q "pelto: frames=$frames " "$log"; then
    echo "memcheck: $name: the stats line does not show $frames frames" >&2
    failed=1
  elif [[ ! -s $work/last.png ]]; then
    echo "memcheck: $name: no screenshot written" >&2
    failed=1
  fi
  rm -f "$work/last.png"
}

start=$SECONDS
status=0
# intercept_tls_get_addr=0: see .ci/run (the leak checker's crash at exit).
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:intercept_tls_get_addr=0 \
  LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "${run_env[@]}" "$asan/pelto" 2>asan.log || status=$?
check_run asan "$status" asan.log
if grep -q "ERROR: \(AddressSanitizer\|LeakSanitizer\)\|runtime error:" asan.log; then
  echo "memcheck: asan: sanitizer report" >&2
  cat asan.log >&2
  failed=1
fi
echo "memcheck: asan: frames=$frames exit=$status seconds=$((SECONDS - start))"

start=$SECONDS
status=0
"${run_env[@]}" valgrind --tool=memcheck --error-exitcode=99 --num-callers=40 \
  --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --suppressions="$root/tests/sanitizers/valgrind.supp" --log-file=valgrind.log \
  "$release/pelto" 2>viewer.log || status=$?
cat valgrind.log >>viewer.log
check_run valgrind "$status" viewer.log
echo "memcheck: valgrind: frames=$frames exit=$status seconds=$((SECONDS - start))" \
  "$(grep -o 'ERROR SUMMARY: .*' valgrind.log || echo 'no summary')"
grep -A5 "LEAK SUMMARY" valgrind.log | sed 's/^==[0-9]*== */memcheck: valgrind:   /' || true

((failed == 0)) || { echo "memcheck: failed" >&2; exit 1; }
echo "memcheck: passed"
