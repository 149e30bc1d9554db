#!/usr/bin/env bash
# Runs the Windows build (pelto.exe) under Wine, drawn by Wine's own
# Direct3D 9, and checks its pictures against the Linux build's:
#   1. the default view, against the headless frame of the same map;
#   2. after a Space key and 3 s, the orthographic view, against the headless
#      run with PELTO_KEYS=space@1 PELTO_FRAMES=120;
#   3. Esc ends the program with exit code 0.
# A check passes when 99% of the pixels lie within 8/255 in every channel.
#
#   tests/wine/run_windows_build.sh [PELTO_EXE] [LINUX_BUILD_DIR]
#
# PELTO_EXE defaults to build-windows/pelto.exe (scripts/build-windows.sh),
# LINUX_BUILD_DIR to build/ (it must hold pelto, tests/wine/capture_window and
# tests/wine/compare_frames). Wine runs in a throwaway prefix against a
# private Xvfb with no window manager; both go when the script ends. Pictures
# are kept in WINE_FRAMES_DIR when that is set.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(realpath -m "${1:-$root/build-windows/pelto.exe}")
linux_build=$(realpath -m "${2:-$root/build}")
pelto=$linux_build/pelto
capture=$linux_build/tests/wine/capture_window
compare=$linux_build/tests/wine/compare_frames
title="Pelto D3D test"
tolerance=8
min_fraction=0.99

fail() {
  echo "run_windows_build: $*" >&2
  exit 1
}

for tool in wine wineboot wineserver Xvfb xdpyinfo xwininfo xdotool; do
  command -v "$tool" >/dev/null ||
    fail "$tool not found (scripts/deps.sh wine installs Wine, Xvfb and xdotool)"
done
[[ -f $exe ]] || fail "$exe not found (scripts/build-windows.sh builds it)"
for program in "$pelto" "$capture" "$compare"; do
  [[ -x $program ]] || fail "$program not found (build the Linux tree with the tests first)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelto-wine.XXXXXX")
frames=${WINE_FRAMES_DIR:-$work/frames}
mkdir -p "$frames"
frames=$(realpath "$frames")
if [[ -n ${WINE_FRAMES_DIR:-} ]]; then
  where="pictures in $frames"
else
  where="set WINE_FRAMES_DIR to keep the pictures"
fi
viewer=""
# shellcheck source=tests/wine/wine_session.sh
source "$root/tests/wine/wine_session.sh"
cleanup() {
  if [[ -n $viewer ]]; then kill "$viewer" 2>/dev/null || true; fi
  wine_session_stop
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "run_windows_build: making a Wine prefix"
wine_session_start "$work"

# The Windows program seeds its map from the real clock: one of the seconds
# between the launch and the first picture is its map.
first_second=$(date +%s)
(cd "$root/assets" && exec wine "$exe") >"$work/wine.log" 2>&1 &
viewer=$!

window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$viewer" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $window ]]; then
  cat "$work/wine.log" >&2
  fail "no window titled \"$title\" within 60 s"
fi
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
echo "run_windows_build: window $window, client area $size"
[[ $size == 624x441 ]] || fail "the client area is $size, not the headless 624x441"

headless() {  # seconds, output, extra settings...
  local seconds=$1 output=$2
  shift 2
  (cd "$root/assets" && env PELTO_VIDEO=headless PELTO_TIME="$seconds" PELTO_SCREENSHOT="$output" \
    "$@" "$pelto") || fail "the Linux build failed to draw the frame for $seconds"
}

compare() {  # wine picture, linux picture; prints the figures, fails on mismatch
  "$compare" "$1" "$2" --tolerance "$tolerance" --min-fraction "$min_fraction"
}

# The default view: each try captures the window, then draws the Linux frame
# of every second from the launch up to now that is not drawn yet, and looks
# for a match among them.
echo "run_windows_build: default view"
sleep 1
seconds=""
next_second=$first_second
for try in 1 2 3 4 5; do
  report=()
  "$capture" "$window" "$frames/wine_default.png" || fail "cannot capture window $window"
  now=$(date +%s)
  for ((; next_second <= now; next_second++)); do
    headless "$next_second" "$frames/linux_default_$next_second.png" PELTO_FRAMES=1
  done
  for ((s = first_second; s < next_second; s++)); do
    if result=$(compare "$frames/wine_default.png" "$frames/linux_default_$s.png"); then
      seconds=$s
      break 2
    fi
    report+=("$result (map of second $s)")
  done
  sleep 1
done
if [[ -z $seconds ]]; then
  echo "  closest: $(printf '%s\n' "${report[@]}" | sort -k3,3nr | head -n 1)" >&2
  fail "the default view matches no Linux frame of seconds $first_second..$((next_second - 1))" \
    "($where)"
fi
echo "  map of second $seconds (of $first_second..$((next_second - 1))): $result"

echo "run_windows_build: orthographic view after Space (map of second $seconds)"
headless "$seconds" "$frames/linux_ortho.png" PELTO_KEYS=space@1 PELTO_FRAMES=120
xdotool windowfocus --sync "$window" || fail "cannot focus window $window"
xdotool key --window "$window" space
sleep 3
matched=0
report=()
for try in 1 2 3; do
  "$capture" "$window" "$frames/wine_ortho.png" || fail "cannot capture window $window"
  if result=$(compare "$frames/wine_ortho.png" "$frames/linux_ortho.png"); then
    matched=1
    break
  fi
  report+=("  try $try: $result")
  sleep 1
done
if ((!matched)); then
  printf '%s\n' "${report[@]}" >&2
  fail "the orthographic view does not match the Linux build's ($where)"
fi
echo "  $result"

echo "run_windows_build: Esc"
xdotool windowfocus --sync "$window" || fail "cannot focus window $window"
xdotool key --window "$window" Escape
for _ in $(seq 1 150); do
  kill -0 "$viewer" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$viewer" 2>/dev/null && fail "pelto.exe still runs 15 s after Esc"
status=0
wait "$viewer" || status=$?
viewer=""
((status == 0)) || { cat "$work/wine.log" >&2; fail "pelto.exe exited with $status after Esc"; }
echo "run_windows_build: pelto.exe exited with 0 after Esc"
if grep -q . "$work/wine.log"; then
  echo "run_windows_build: Wine's messages:"
  sed 's/^/  /' "$work/wine.log"
fi
echo "run_windows_build: passed"
