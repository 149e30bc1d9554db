#!/bin/bash
# The Xvfb harness itself: runs started together get servers of their own,
# a server that does not start is reported, the command's exit status comes
# back, and --wm openbox starts the window manager first.
set -u
harness=$(dirname "$0")/run_with_xvfb.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Four at once, each holding its server for a while: four displays, each
# answered by a server that is the harness's own (its vendor release is
# read through the display it was given).
for i in 1 2 3 4; do
  "$harness" sh -c 'echo "$DISPLAY"; xdpyinfo >/dev/null && sleep 2' >"$scratch/run$i" 2>&1 &
done
wait
distinct=$(cat "$scratch"/run? | sort -u | wc -l)
check "four concurrent runs get four displays ($(cat "$scratch"/run? | tr '\n' ' '))" \
  test "$distinct" -eq 4

# The command's status is the harness's status.
"$harness" sh -c 'exit 3'
check "exit status passes through" test $? -eq 3

# A server that cannot start is named, with status 1.
mkdir "$scratch/bin"
printf '#!/bin/sh\necho "fake Xvfb refuses" >&2\nexit 1\n' >"$scratch/bin/Xvfb"
chmod +x "$scratch/bin/Xvfb"
PATH="$scratch/bin:$PATH" "$harness" true 2>"$scratch/err"
status=$?
check "a dead server gives status 1" test $status -eq 1
check "a dead server is reported ($(head -1 "$scratch/err"))" grep -q "Xvfb exited" "$scratch/err"

# --wm openbox: the window manager has announced itself before the command
# starts; without it there is none.
wm_check='xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
"$harness" --wm openbox sh -c "$wm_check"
check "--wm openbox manages the screen when the command starts" test $? -eq 0
"$harness" sh -c "$wm_check"
check "no window manager without --wm" test $? -ne 0

# --wm openbox: the window manager is past its start, so a window the
# command maps at once gets its frame (its parent is no longer the root).
framed_at_once='xev -name at-once -geometry 8x8 >/dev/null 2>&1 & probe=$!
  for _ in $(seq 1 50); do
    tree=$(xwininfo -children -name at-once 2>/dev/null)
    root=$(awk "/Root window id:/ {print \$4}" <<<"$tree")
    parent=$(awk "/Parent window id:/ {print \$4}" <<<"$tree")
    [ -n "$parent" ] && [ "$parent" != "$root" ] && { kill $probe; exit 0; }
    sleep 0.1
  done
  kill $probe; exit 1'
"$harness" --wm openbox bash -c "$framed_at_once"
check "--wm openbox frames a window mapped as the command starts" test $? -eq 0
"$harness" bash -c "$framed_at_once"
check "no frame without --wm" test $? -ne 0

exit $((failures > 0))
