#!/usr/bin/env bash
# Runs draw_call_bench briefly both ways and checks that each drew its frame
# and that the two covered the same share of it (within 1% of the pixels:
# the two rasterise edges half a pixel apart).
#   bench/draw_calls/draws_alike.sh DRAW_CALL_BENCH
set -euo pipefail
bench=$1
export DRAW_CALLS_FRAMES=2 DRAW_CALLS_PER_FRAME=200
gl=$("$bench" gl)
pelto=$("$bench" pelto)
echo "$gl"
echo "$pelto"
coverage() { grep -o 'coverage=[0-9.]*' <<<"$1" | cut -d= -f2; }
awk -v a="$(coverage "$gl")" -v b="$(coverage "$pelto")" 'BEGIN {
  d = a - b; if (d < 0) d = -d
  if (a < 0.05 || d > 0.01) { print "coverage differs or is empty: " a " vs " b; exit 1 }
}'
