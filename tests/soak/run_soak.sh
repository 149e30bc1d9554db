#!/usr/bin/env bash
# Long run: 100,000 frames headless with immediate presentation while keys
# orbit, climb and sink, and morph the projection. Passes when the run exits
# 0 after every frame and its anonymous resident memory (the heaps: ours and
# the GL driver's) does not grow with the frames.
#
# Memory is read against the frame count (PELTO_PROGRESS), not the clock,
# so a busy machine, which only slows the frames, does not move the
# verdict. After the first tenth of the run (start-up and the driver's
# first allocations), the frames are cut into five equal spans and the
# lowest reading of each is taken: the GL driver streams data through a
# 1 MiB buffer that it replaces when full, so readings saw up and down by
# up to 1 MiB whatever the viewer does, and the lows are what a leak
# raises (readings at the last frame are left out: they may fall in the
# teardown, which frees). A leak raises every span's low above the one
# before; memory that one moment's timing leaves in use (a freed buffer the
# heap cannot hand back, a thread's first allocation) raises one step only.
# The run fails when three or more of the four steps rise by more than 16
# bytes a frame. The stats line is not asked for: it keeps every frame's
# time, 4 bytes a frame by design.
#   tests/soak/run_soak.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
frames=${2:-100000}
viewer=$(realpath -m "$build/pelto")  # the run happens in a directory of its own
[[ -x $viewer ]] || { echo "soak: no viewer at $viewer" >&2; exit 1; }
[[ $frames =~ ^[0-9]+$ ]] && ((frames >= 1000)) || { echo "soak: FRAMES must be 1000 or more" >&2; exit 2; }
limit_bytes_per_frame=16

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
  PELTO_PROGRESS=progress.txt "$viewer" 2>stderr.txt &
pid=$!

# A reading every twentieth of a second, with the shell's builtins only, so
# the sampling itself costs next to nothing: the frames presented, then the
# anonymous resident memory in KiB.
: >samples.txt
while kill -0 "$pid" 2>/dev/null; do
  count=
  read -r count 2>/dev/null <progress.txt || true
  anon=
  while read -r name value _; do
    if [[ $name == RssAnon: ]]; then anon=$value; break; fi
  done 2>/dev/null <"/proc/$pid/status" || true
  [[ $count =~ ^[0-9]+$ && -n $anon ]] && echo "$count $anon" >>samples.txt
  sleep 0.05
done
status=0
wait "$pid" || status=$?
cat stderr.txt >&2
[[ $status -eq 0 ]] || { echo "soak: the viewer exited with $status" >&2; exit 1; }
read -r presented <progress.txt || presented=0
((presented == frames)) || { echo "soak: $presented of $frames frames were presented" >&2; exit 1; }

verdict=$(awk -v frames="$frames" -v limit="$limit_bytes_per_frame" '
  BEGIN { first = int(frames / 10); span = (frames - first) / 5 }
  $1 >= first && $1 < frames {
    w = int(($1 - first) / span); if (w > 4) w = 4
    n[w]++
    if (!(w in low) || $2 < low[w]) low[w] = $2
  }
  END {
    for (w = 0; w < 5; ++w) if (n[w] < 3) { printf "too-few %d %d\n", w + 1, n[w] + 0; exit }
    rising = 0; steps = ""; lows = low[0]
    for (w = 1; w < 5; ++w) {
      per_frame = (low[w] - low[w - 1]) * 1024 / span
      if (per_frame > limit) rising++
      steps = steps (w > 1 ? "," : "") sprintf("%.1f", per_frame)
      lows = lows "," low[w]
    }
    printf "%d %s %s %d\n", rising, lows, steps, (low[4] - low[0])
  }' samples.txt)
read -r rising lows steps growth <<<"$verdict"
if [[ $rising == too-few ]]; then
  echo "soak: span $lows of the run had only $steps readings, too few to measure growth" >&2
  exit 1
fi
echo "soak: frames=$frames exit=$status readings=$(wc -l <samples.txt) span_lows_kib=$lows" \
  "step_bytes_per_frame=$steps growth_kib=$growth"
if ((rising >= 3)); then
  echo "soak: anonymous resident memory grew with the frames: $rising of 4 steps by more than" \
    "$limit_bytes_per_frame bytes a frame" >&2
  exit 1
fi
echo "soak: passed"
