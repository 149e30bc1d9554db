#!/usr/bin/env bash
# Builds the viewer if needed and runs it from assets/: in a window where a
# display exists, otherwise headless for a few frames with a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh" run
BUILD_DIR=${BUILD_DIR:-$root/build-run} \
  "$root/scripts/build.sh" -DPELTO_BUILD_TESTS=OFF -DPELTO_BUILD_BENCH=OFF
viewer=${BUILD_DIR:-$root/build-run}/pelto
cd "$root/assets"
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] && [[ ${PELTO_VIDEO:-window} == window ]]; then
  exec "$viewer"
fi
if [[ -n ${PELTO_VIDEO:-} && $PELTO_VIDEO != headless ]]; then
  exec "$viewer"  # an unusable value: the viewer names it
fi
shot=${PELTO_SCREENSHOT:-${BUILD_DIR:-$root/build-run}/pelto-screenshot.png}
PELTO_VIDEO=headless PELTO_FRAMES=${PELTO_FRAMES:-60} PELTO_SCREENSHOT=$shot "$viewer"
if [[ -n ${PELTO_VIDEO:-} ]]; then
  echo "Ran headless because PELTO_VIDEO=headless; the last frame is in $shot"
else
  echo "No display: ran headless; the last frame is in $shot"
fi
