#!/bin/bash
# The SDL backend limits llvmpipe's rasterizer threads for a paced window
# before the GL driver loads: counted on the running viewer, a paced window
# has 4 of them, an unpaced one the driver's own number (one per core), and
# the user's LP_NUM_THREADS stands.
# Exits 77 (skipped) where GL does not run on llvmpipe.
#   paced_driver_threads_test.sh PELTO_BINARY ASSETS_DIR
set -u
binary=$1
assets=$2
failed=0
fail() { echo "paced_driver_threads_test: $*" >&2; failed=1; }

# rasterizer_threads PRESENT [VAR=VALUE...]: how many llvmpipe threads the
# viewer runs once it draws, or "none" when it never starts them.
rasterizer_threads() {
  local present=$1
  shift
  (cd "$assets" && exec env "$@" PELTO_VIDEO=window PELTO_PRESENT="$present" "$binary") &
  local pid=$! count=0
  for _ in $(seq 200); do
    count=$(cat /proc/$pid/task/*/comm 2>/dev/null | grep -c '^llvmpipe-')
    [ "$count" -gt 0 ] && break
    sleep 0.05
  done
  sleep 0.2  # the driver starts its threads together; all are there by now
  count=$(cat /proc/$pid/task/*/comm 2>/dev/null | grep -c '^llvmpipe-')
  kill -TERM $pid 2>/dev/null
  wait $pid
  [ "$count" -gt 0 ] && echo "$count" || echo none
}

unpaced=$(rasterizer_threads immediate)
if [ "$unpaced" = none ]; then
  echo "paced_driver_threads_test: GL does not run on llvmpipe here; skipped"
  exit 77
fi
# With 4 cores or fewer the driver's own number is no larger than the limit.
[ "$(nproc)" -le 4 ] || [ "$unpaced" -gt 4 ] ||
  fail "an unpaced window runs $unpaced rasterizer threads, not the driver's own number"
paced=$(rasterizer_threads vsync)
[ "$paced" = 4 ] || fail "a paced window runs $paced rasterizer threads, not 4"
own=$(rasterizer_threads vsync LP_NUM_THREADS=2)
[ "$own" = 2 ] || fail "a paced window with LP_NUM_THREADS=2 runs $own rasterizer threads"
exit $failed
