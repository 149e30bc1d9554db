#!/bin/bash
# Runs a command against a private Xvfb server of its own and stops the
# server again. The server picks a free display number itself and reports it
# (-displayfd), so runs started at the same time never share a server; the
# command starts only once the server answers. With --wm openbox, openbox
# manages the screen first (the command starts once it has announced itself
# on the root window and framed a window); without it there is no window
# manager.
#   run_with_xvfb.sh [--wm openbox] command [args...]
# XVFB_SCREEN sets the screen (default 1280x1024x24: 24-bit colour), and
# XVFB_ARGS adds server arguments (e.g. "-extension MIT-SHM" to turn shared
# memory images off, as for a client on another machine).
set -u

wm=""
if [ "${1:-}" = "--wm" ]; then
  wm=${2:-}
  shift 2 || true
fi
if [ $# -eq 0 ] || { [ -n "$wm" ] && [ "$wm" != "openbox" ]; }; then
  echo "usage: run_with_xvfb.sh [--wm openbox] command [args...]" >&2
  exit 2
fi

need() {
  if ! command -v "$1" >/dev/null; then
    echo "run_with_xvfb: $1 is not installed (Debian package $2)" >&2
    exit 1
  fi
}
need Xvfb xvfb
need xdpyinfo x11-utils
[ -n "$wm" ] && need xprop x11-utils && need xev x11-utils && need "$wm" "$wm"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/run_with_xvfb.XXXXXX") || exit 1
server=""
wm_pid=""
stop() {
  status=$?
  for pid in $wm_pid $server; do kill "$pid" 2>/dev/null; done
  for pid in $wm_pid $server; do wait "$pid" 2>/dev/null; done
  rm -rf "$scratch"
  exit "$status"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Xvfb writes the display number to the descriptor once it accepts clients.
# -noreset: by default the server resets when its last client leaves, and a
# test connecting in that moment is refused.
exec {number_fd}>"$scratch/display"
# shellcheck disable=SC2086  # XVFB_ARGS is a list of words
Xvfb -displayfd "$number_fd" -screen 0 "${XVFB_SCREEN:-1280x1024x24}" ${XVFB_ARGS:-} -nolisten tcp \
  -noreset >"$scratch/xvfb.log" 2>&1 &
server=$!
exec {number_fd}>&-

fail() {
  echo "run_with_xvfb: $1" >&2
  [ -s "$scratch/xvfb.log" ] && sed 's/^/  Xvfb: /' "$scratch/xvfb.log" | tail -5 >&2
  exit 1
}

# Up to 30 s: a loaded machine can be slow to start a server.
number=""
for _ in $(seq 1 300); do
  number=$(head -n 1 "$scratch/display" 2>/dev/null)
  [ -n "$number" ] && [ "$(wc -l <"$scratch/display")" -ge 1 ] && break
  number=""
  kill -0 "$server" 2>/dev/null || fail "Xvfb exited before it reported a display"
  sleep 0.1
done
[ -n "$number" ] || fail "Xvfb reported no display within 30 s"
display=":$number"

answers() { DISPLAY="$display" xdpyinfo >/dev/null 2>&1; }
for _ in $(seq 1 100); do
  answers && break
  kill -0 "$server" 2>/dev/null || fail "Xvfb $display exited"
  sleep 0.1
done
answers || fail "Xvfb $display does not answer"

if [ -n "$wm" ]; then
  DISPLAY="$display" "$wm" --sm-disable >"$scratch/wm.log" 2>&1 &
  wm_pid=$!
  manages() {
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
  }
  for _ in $(seq 1 300); do
    manages && break
    kill -0 "$wm_pid" 2>/dev/null || fail "$wm exited: $(tail -3 "$scratch/wm.log")"
    sleep 0.1
  done
  manages || fail "$wm does not manage $display within 30 s"
  # The check window comes early in the window manager's start: a window
  # mapped before it handles map requests can stay unmapped for good (and
  # SDL's ShowWindow waits for the map without end). So the command starts
  # once the window manager has framed a window of ours (xev's, retried).
  framed() {
    DISPLAY="$display" xev -name run_with_xvfb-probe -geometry 8x8 >/dev/null 2>&1 &
    local probe=$! id="" tree="" root="" parent="" framed=1
    for _ in $(seq 1 20); do
      id=$(DISPLAY="$display" xwininfo -name run_with_xvfb-probe 2>/dev/null |
        awk '/Window id:/ {print $4; exit}')
      tree=$( [ -n "$id" ] && DISPLAY="$display" xwininfo -children -id "$id" 2>/dev/null)
      root=$(awk '/Root window id:/ {print $4}' <<<"$tree")
      parent=$(awk '/Parent window id:/ {print $4}' <<<"$tree")
      if [ -n "$parent" ] && [ "$parent" != "$root" ]; then framed=0; break; fi
      sleep 0.1
    done
    kill "$probe" 2>/dev/null
    wait "$probe" 2>/dev/null
    return $framed
  }
  framing=1
  for _ in $(seq 1 15); do
    framed && framing=0 && break
    kill -0 "$wm_pid" 2>/dev/null || fail "$wm exited: $(tail -3 "$scratch/wm.log")"
  done
  [ "$framing" -eq 0 ] || fail "$wm frames no window on $display within 30 s"
fi

unset WAYLAND_DISPLAY
DISPLAY="$display" "$@"
