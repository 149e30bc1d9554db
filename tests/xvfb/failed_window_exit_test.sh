#!/bin/bash
# A window that cannot be opened ends the run with exit code 1 and its one
# line, every time. The GL context made ahead for such a window is started
# on a thread while the window opens; the run must not end (exit handlers
# tearing down the GL driver's libraries) while that thread is still inside
# the driver, which hung or aborted about one run in a hundred, and SDL's
# start, which may fork, must not meet that thread. Run on a 16-bit screen,
# where PELTO_WINDOW_PRESENT=copy refuses the window.
#   failed_window_exit_test.sh PELTO_BINARY ASSETS_DIR [RUNS]
set -u
binary=$1
assets=$2
runs=${3:-400}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one_run() {  # one_run N: prints a line for a run that went wrong
  local err=$work/$1.err status
  (cd "$assets" && timeout -s KILL 30 env PELTO_VIDEO=window PELTO_WINDOW_PRESENT=copy \
    PELTO_FRAMES=3 "$binary" >/dev/null 2>"$err")
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "run $1 ended with status $status (137: killed after 30 s): $(head -c 300 "$err")"
  elif ! grep -q 'PELTO_WINDOW_PRESENT=copy cannot show frames in it' "$err"; then
    echo "run $1 did not say why: $(head -c 300 "$err")"
  fi
  rm -f "$err"
}
export -f one_run
export work assets binary

bad=$(seq "$runs" | xargs -P 8 -I{} bash -c 'one_run {}')
if [ -n "$bad" ]; then
  echo "failed_window_exit_test: of $runs runs, $(wc -l <<<"$bad") went wrong:" >&2
  echo "$bad" | head -5 >&2
  exit 1
fi
echo "failed_window_exit_test: $runs runs, each exit 1 with its line"
