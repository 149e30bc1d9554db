#!/usr/bin/env bash
# Runs each sample's Windows build (samples/, built by
# scripts/build-windows.sh) under Wine, drawn by Wine's own Direct3D 9, and
# checks its window against the same sample's Linux build, run headless:
#   - a still sample (triangle, lights, textured_cube, paint_mesh, hud,
#     stencil_mirror, light_mapped_wall): the window against the Linux frame;
#   - turning_mesh, whose picture follows the frame count (one step a
#     frame, a turn in 240 frames) and whose Windows frame count is not
#     known: three captures, each against the 240 Linux frames of one turn;
#     one of them must match each, and the three must not all be one frame
#     (it turns);
#   - camera: the start, then after the keys Left Left Up Up Up A, against
#     the Linux run with the same key presses (PELTO_KEYS);
#   - then Esc ends each one with exit code 0.
# A check passes when 99% of the pixels lie within 8/255 in every channel.
#
#   tests/wine/run_samples.sh [WINDOWS_BUILD_DIR] [LINUX_BUILD_DIR]
#
# WINDOWS_BUILD_DIR defaults to build-windows/ (samples/NAME.exe), and
# LINUX_BUILD_DIR to build/ (samples/NAME and tests/wine/{capture_window,
# compare_frames,best_match}). The samples run from assets/ (textured_cube
# reads tile.bmp there). Wine runs in a throwaway prefix against a private
# Xvfb (tests/wine/wine_session.sh). The pictures are kept in
# WINE_FRAMES_DIR when that is set: NAME.wine.png and NAME.linux.png, the
# two frames compared (the last pair, for camera and turning_mesh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
windows_build=$(realpath -m "${1:-$root/build-windows}")
linux_build=$(realpath -m "${2:-$root/build}")
capture=$linux_build/tests/wine/capture_window
compare=$linux_build/tests/wine/compare_frames
best_match=$linux_build/tests/wine/best_match
tolerance=8
min_fraction=0.99
turn_frames=240
camera_keys=(Left Left Up Up Up a)
camera_script=left@2,left@4,up@6,up@8,up@10,a@12
camera_frames=14

fail() {
  echo "run_samples: $*" >&2
  exit 1
}

# name and window title of each sample
samples=(
  "triangle|pelto sample: triangle"
  "turning_mesh|pelto sample: turning mesh"
  "lights|pelto sample: lights"
  "textured_cube|pelto sample: textured cube"
  "paint_mesh|pelto sample: paint mesh"
  "camera|pelto sample: camera"
  "hud|pelto sample: hud"
  "stencil_mirror|pelto sample: stencil mirror"
  "light_mapped_wall|pelto sample: light-mapped wall"
)

for tool in wine wineboot wineserver Xvfb xdpyinfo xwininfo xdotool; do
  command -v "$tool" >/dev/null ||
    fail "$tool not found (scripts/deps.sh wine installs Wine, Xvfb and xdotool)"
done
for program in "$capture" "$compare" "$best_match"; do
  [[ -x $program ]] || fail "$program not found (build the Linux tree with the tests first)"
done
for entry in "${samples[@]}"; do
  name=${entry%%|*}
  [[ -f $windows_build/samples/$name.exe ]] ||
    fail "$windows_build/samples/$name.exe not found (scripts/build-windows.sh builds it)"
  [[ -x $linux_build/samples/$name ]] || fail "$linux_build/samples/$name not found"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelto-wine-samples.XXXXXX")
frames=${WINE_FRAMES_DIR:-$work/frames}
mkdir -p "$frames"
frames=$(realpath "$frames")
if [[ -n ${WINE_FRAMES_DIR:-} ]]; then
  where="pictures in $frames"
else
  where="set WINE_FRAMES_DIR to keep the pictures"
fi
program=""
# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
cleanup() {
  if [[ -n $program ]]; then kill "$program" 2>/dev/null || true; fi
  wine_session_stop
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "run_samples: making a Wine prefix"
wine_session_start "$work"

linux_frame() {  # name, output, settings...
  local name=$1 output=$2
  shift 2
  (cd "$root/assets" && env PELTO_VIDEO=headless PELTO_SCREENSHOT="$output" "$@" \
    timeout 60 "$linux_build/samples/$name") || fail "$name: the Linux build failed to draw $output"
}

window=""
launch() {  # name, title: starts the Windows build and finds its window
  local name=$1 title=$2
  (cd "$root/assets" && exec wine "$windows_build/samples/$name.exe") >"$work/$name.log" 2>&1 &
  program=$!
  window=""
  local _
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $window ]]; then
    cat "$work/$name.log" >&2
    fail "$name: no window titled \"$title\" within 60 s"
  fi
  local size
  size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [[ $size == 624x441 ]] || fail "$name: the client area is $size, not the headless 624x441"
  sleep 1  # the first frames are drawn
}

matches() {  # name, linux picture: captures the window until it matches (5 tries)
  local name=$1 linux=$2 result try
  for try in 1 2 3 4 5; do
    "$capture" "$window" "$frames/$name.wine.png" || fail "$name: cannot capture window $window"
    if result=$("$compare" "$frames/$name.wine.png" "$linux" --tolerance "$tolerance" \
      --min-fraction "$min_fraction"); then
      echo "  $result"
      return 0
    fi
    sleep 1
  done
  echo "  closest: $result" >&2
  fail "$name: the Windows build's window does not match the Linux frame ($where)"
}

ends_with_escape() {  # name
  local name=$1 status=0 _
  xdotool windowfocus --sync "$window" || fail "$name: cannot focus window $window"
  xdotool key --window "$window" Escape
  for _ in $(seq 1 150); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program" 2>/dev/null && fail "$name: still runs 15 s after Esc"
  wait "$program" || status=$?
  program=""
  ((status == 0)) || { cat "$work/$name.log" >&2; fail "$name: exited with $status after Esc"; }
  echo "  Esc: exit code 0"
}

check_turning_mesh() {
  mkdir -p "$work/turn"
  linux_frame turning_mesh "$work/turn/%03d.png" PELTO_FRAMES=$turn_frames
  local try result matched=()
  for try in 1 2 3; do
    "$capture" "$window" "$work/turn/wine_$try.png" || fail "turning_mesh: cannot capture window"
    result=$("$best_match" "$work/turn/wine_$try.png" "$work/turn"/[0-9]*.png \
      --tolerance "$tolerance" --min-fraction "$min_fraction") ||
      fail "turning_mesh: capture $try is none of the Linux turn's frames" \
        "(closest ${result#best: }; $where)"
    local frame
    frame=$(sed -n 's|^best: .*/\([0-9]*\)\.png .*|\1|p' <<<"$result")
    echo "  capture $try: Linux frame $((10#$frame)):${result#best: *.png }"
    matched+=("$frame")
    cp "$work/turn/wine_$try.png" "$frames/turning_mesh.wine.png"
    cp "$work/turn/$frame.png" "$frames/turning_mesh.linux.png"
    sleep 0.$((3 + 2 * try))
  done
  [[ ${matched[0]} != "${matched[1]}" || ${matched[1]} != "${matched[2]}" ]] ||
    fail "turning_mesh: three captures all show frame ${matched[0]}: the mesh does not turn"
}

check_camera() {
  linux_frame camera "$work/camera_start.png" PELTO_FRAMES=1
  echo "  the start:"
  matches camera "$work/camera_start.png"
  cp "$frames/camera.wine.png" "$frames/camera_start.wine.png"
  linux_frame camera "$frames/camera.linux.png" PELTO_KEYS=$camera_script \
    PELTO_FRAMES=$camera_frames
  xdotool windowfocus --sync "$window" || fail "camera: cannot focus window $window"
  xdotool key --window "$window" --delay 150 "${camera_keys[@]}"
  sleep 1
  echo "  after ${camera_keys[*]}:"
  matches camera "$frames/camera.linux.png"
}

for entry in "${samples[@]}"; do
  name=${entry%%|*}
  title=${entry#*|}
  echo "run_samples: $name"
  launch "$name" "$title"
  case $name in
    turning_mesh) check_turning_mesh ;;
    camera) check_camera ;;
    *)
      linux_frame "$name" "$frames/$name.linux.png" PELTO_FRAMES=1
      matches "$name" "$frames/$name.linux.png"
      ;;
  esac
  ends_with_escape "$name"
done
echo "run_samples: passed"
