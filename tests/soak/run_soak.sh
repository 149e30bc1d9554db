#!/usr/bin/env bash
# Long run: 100,000 frames headless with immediate presentation while keys
# orbit, climb and sink, and morph the projection. Passes when the run exits 0
# and its anonymous resident memory (the heaps: ours and the GL driver's)
# grows by at most 1 MiB from the start of the run to its end.
#
# The GL driver streams data through a 1 MiB buffer of its own that it
# replaces when full (a 1 MiB allocation, the old one freed, every few
# hundred frames), so anonymous memory saws up and down by up to 1 MiB
# whatever the viewer does. Growth is therefore measured between the lows of
# the saw: the lowest reading in the last fifth of the run against the
# lowest before it, each spanning many replacements (memory handed back
# mid-run lowers the mark to beat). A leak of a few bytes a frame still
# shows: the frame-time statistics alone, 4 bytes a frame by design, are
# about 400 KiB of the 1 MiB.
#   tests/soak/run_soak.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
frames=${2:-100000}
viewer=$(realpath -m "$build/pelto")  # the run happens in a directory of its own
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

anon() { awk '/^RssAnon:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
sleep 1
# Start-up is over when two readings half a second apart differ by less than
# 64 KiB (on a busy machine the context, the shaders and the textures may
# still be coming at one second, and their memory is not growth); at most
# ten seconds are given.
last=$(anon)
for ((tries = 0; tries < 18; ++tries)); do
  sleep 0.5
  now=$(anon)
  [[ -n $now && -n $last ]] || break
  ((now - last < 64 && last - now < 64)) && break
  last=$now
done
# Then a reading every fifth of a second until the run ends.
: >samples.txt
while kill -0 "$pid" 2>/dev/null; do
  now=$(anon)
  [[ -n $now ]] && echo "$now" >>samples.txt
  sleep 0.2
done
status=0
wait "$pid" || status=$?
cat stderr.txt >&2
[[ $status -eq 0 ]] || { echo "soak: the viewer exited with $status" >&2; exit 1; }
grep -q "frames=$frames " stderr.txt || { echo "soak: the stats line does not show $frames frames" >&2; exit 1; }
read -r count first_low last_low peak < <(awk '
  { v[NR] = $1; if ($1 > peak) peak = $1 }
  END {
    w = int(NR / 5)
    if (w < 2) { print NR, 0, 0, 0; exit }
    a = v[1]; for (i = 2; i <= NR - w; ++i) if (v[i] < a) a = v[i]
    b = v[NR]; for (i = NR - w + 1; i < NR; ++i) if (v[i] < b) b = v[i]
    print NR, a, b, peak
  }' samples.txt)
((first_low > 0)) || { echo "soak: only $count readings after start-up, too few to measure growth" >&2; exit 1; }
growth=$((last_low - first_low))
echo "soak: frames=$frames exit=$status readings=$count anon_low_before_kib=$first_low anon_low_last_fifth_kib=$last_low anon_peak_kib=$peak growth_kib=$growth"
((growth <= 1024)) || { echo "soak: anonymous resident memory grew by $growth KiB" >&2; exit 1; }
echo "soak: passed"
