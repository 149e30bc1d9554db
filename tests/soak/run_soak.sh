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
# Anonymous and file-backed parts, for telling our heap from code paged in.
rss_parts() { awk '/^Rss(Anon|File):/ {sub(":", "", $1); printf "%s=%s ", $1, $2}' "/proc/$pid/status" 2>/dev/null || true; }
sleep 1
# The baseline is the first reading after the first second once start-up is
# over: on a busy machine the context, the shaders and the textures may still
# be coming at one second, and their memory is not growth. Start-up is over
# when two readings half a second apart differ by less than 64 KiB (steady
# frames add a few KiB a second at most); at most ten seconds are given.
baseline=$(rss)
for ((tries = 0; tries < 18; ++tries)); do
  sleep 0.5
  now=$(rss)
  [[ -n $now && -n $baseline ]] || break
  ((now - baseline < 64 && baseline - now < 64)) && break
  baseline=$now
done
# Without a reading after start-up there is no growth to measure.
[[ -n $baseline && -n $(rss) ]] || { echo "soak: the viewer ended during its start-up" >&2; exit 1; }
peak=$baseline
parts_at_start=$(rss_parts)
parts_at_peak=$parts_at_start
while kill -0 "$pid" 2>/dev/null; do
  now=$(rss)
  if [[ -n $now && $now -gt ${peak:-0} ]]; then
    peak=$now
    parts_at_peak=$(rss_parts)
  fi
  sleep 0.5
done
status=0
wait "$pid" || status=$?
cat stderr.txt >&2
echo "soak: at start-up ${parts_at_start}at the peak $parts_at_peak"
echo "soak: frames=$frames exit=$status rss_after_startup_kib=$baseline peak_rss_kib=$peak growth_kib=$((peak - baseline))"
[[ $status -eq 0 ]] || { echo "soak: the viewer exited with $status" >&2; exit 1; }
grep -q "frames=$frames " stderr.txt || { echo "soak: the stats line does not show $frames frames" >&2; exit 1; }
((peak - baseline <= 1024)) || { echo "soak: resident memory grew by $((peak - baseline)) KiB" >&2; exit 1; }
echo "soak: passed"
