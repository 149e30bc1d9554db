#!/usr/bin/env bash
# Remakes the README's pictures in docs/: viewer.png (the world from a raised,
# turned camera) and viewer-ortho.png (the same map turned further, after the
# morph to orthographic). The viewer runs headless from assets/ with a fixed
# map (PELTO_TIME) and scripted keys and nothing else of the caller's
# environment, so the same build on the same GL driver writes the same bytes.
# It builds build-run/pelto (or BUILD_DIR/pelto) first, as ./run.sh does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-run}
"$root/scripts/deps.sh" run
BUILD_DIR=$build "$root/scripts/build.sh" -DPELTO_BUILD_TESTS=OFF -DPELTO_BUILD_BENCH=OFF

shoot() {  # shoot FILE FRAMES KEYS
  (cd "$root/assets" &&
    env -i PATH="$PATH" PELTO_VIDEO=headless PELTO_TIME=1 PELTO_FRAMES="$2" PELTO_KEYS="$3" \
      PELTO_SCREENSHOT="$root/docs/$1" "$build/pelto")
  echo "wrote docs/$1"
}
shoot viewer.png 30 right@1-30,up@1-8
shoot viewer-ortho.png 100 space@1,right@1-80,up@1-8
