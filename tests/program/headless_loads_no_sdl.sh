#!/bin/bash
# A headless run of the viewer never loads SDL or the display libraries SDL
# pulls in: the window backend opens libSDL2 only when it starts. The
# dynamic loader's own log (LD_DEBUG=files) names every object it maps.
#   headless_loads_no_sdl.sh PELTO_BINARY ASSETS_DIR
set -u
binary=$1
assets=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$assets" && env LD_DEBUG=files LD_DEBUG_OUTPUT="$log" PELTO_VIDEO=headless \
  PELTO_FRAMES=1 PELTO_TIME=1000 "$binary") || { echo "the headless run failed" >&2; exit 1; }
shopt -s nullglob
logs=("$log".*)
((${#logs[@]})) || { echo "LD_DEBUG wrote no log" >&2; exit 1; }
grep -q 'file=libEGL' "${logs[@]}" || { echo "the loader log names no libEGL" >&2; exit 1; }
if grep -h 'file=.*libSDL2' "${logs[@]}" >&2; then
  echo "a headless run loaded libSDL2" >&2
  rm -f "${logs[@]}"
  exit 1
fi
rm -f "${logs[@]}"
