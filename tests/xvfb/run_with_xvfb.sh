#!/bin/bash
# Runs a command against a private Xvfb server of its own, with no window
# manager: picks a free display number, starts the server, waits until it
# answers, runs the command with DISPLAY set, and stops the server again.
set -u

if ! command -v Xvfb >/dev/null; then
  echo "run_with_xvfb: Xvfb is not installed (Debian package xvfb)" >&2
  exit 1
fi

display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
    display=":${n}"
    break
  fi
done
if [ -z "$display" ]; then
  echo "run_with_xvfb: no free display number" >&2
  exit 1
fi

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT

for _ in $(seq 1 100); do
  if DISPLAY="$display" xdpyinfo >/dev/null 2>&1; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run_with_xvfb: Xvfb $display did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if ! DISPLAY="$display" xdpyinfo >/dev/null 2>&1; then
  echo "run_with_xvfb: Xvfb $display does not answer" >&2
  exit 1
fi

unset WAYLAND_DISPLAY
DISPLAY="$display" "$@"
