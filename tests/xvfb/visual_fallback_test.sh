#!/bin/bash
# On a screen whose visual does not hold 24-bit colour in 32-bit pixels (run
# under a 16-bit Xvfb), frames cannot be copied into the window as they are:
# PELTO_WINDOW_PRESENT=copy ends with one line saying so, and the default
# swaps instead and draws the frames.
#   visual_fallback_test.sh PELTO_BINARY ASSETS_DIR
set -u
binary=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "visual_fallback_test: $*" >&2; failed=1; }

run() {  # run MODE: the viewer for 3 frames, stderr to $work/MODE.err
  (cd "$assets" && env PELTO_VIDEO=window PELTO_PRESENT=immediate PELTO_FRAMES=3 PELTO_TIME=1000 \
    PELTO_WINDOW_PRESENT="$1" PELTO_SCREENSHOT="$work/$1.png" "$binary" 2>"$work/$1.err")
}

run copy
status=$?
[ "$status" -ne 0 ] || fail "copy on a 16-bit screen exited 0"
grep -q 'PELTO_WINDOW_PRESENT=copy cannot show frames in it: the window.s visual is not 24-bit' \
  "$work/copy.err" || fail "copy on a 16-bit screen did not say why: $(cat "$work/copy.err")"
[ ! -e "$work/copy.png" ] || fail "copy on a 16-bit screen wrote a screenshot"

run auto
status=$?
[ "$status" -eq 0 ] || fail "auto on a 16-bit screen exited $status: $(cat "$work/auto.err")"
[ -s "$work/auto.png" ] || fail "auto on a 16-bit screen wrote no screenshot"
exit $failed
