#!/usr/bin/env bash
# Long run: 100,000 frames headless with immediate presentation while keys
# orbit, climb and sink, and morph the projection. Passes when the run exits 0
# and its resident memory after the first second grows by at most 1 MiB.
#   tests/soak/run_soak.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
frames=${2:-100000}
viewer=$build/pelto
[[ -x $viewer ]] || { echo "soak: no viewer at $viewer" >&2; exit 1; }

keys="right@1-$frames"
for ((k = 1; k <= frames; k += 2000)); do
  keys+=",up@$k-$((k + 999)),down@$((k + 1000))-$((k + 1999))"
done
for ((k = 1; k <= frames; k += 250)); do keys+=",space@$k"; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/assets/tile.bmp" "$root/assets/chara.png" "$work/"
cd "$work"

PELTO_VIDEO=headless PELTO_PRESENT=immediate PELTO_FRAMES=$frames PELTO_KEYS=$keys \
  PELTO_STATS=1 "$viewer" 2>stderr.txt &
pid=$!

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
sleep 1
baseline=$(rss)
# Without a reading after the first second there is no growth to measure.
[[ -n $baseline ]] || { echo "soak: the viewer ended within its first second" >&2; exit 1; }
peak=$baseline
while kill -0 "$pid" 2>/dev/null; do
  now=$(rss)
  [[ -n $now && $now -gt ${peak:-0} ]] && peak=$now
  sleep 0.5
done
status=0
wait "$pid" || status=$?
cat stderr.txt >&2
echo "soak: frames=$frames exit=$status rss_after_1s_kib=$baseline peak_rss_kib=$peak growth_kib=$((peak - baseline))"
[[ $status -eq 0 ]] || { echo "soak: the viewer exited with $status" >&2; exit 1; }
grep -q "frames=$frames " stderr.txt || { echo "soak: the stats line does not show $frames frames" >&2; exit 1; }
((peak - baseline <= 1024)) || { echo "soak: resident memory grew by $((peak - baseline)) KiB" >&2; exit 1; }
echo "soak: passed"
