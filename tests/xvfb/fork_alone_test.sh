#!/bin/bash
# SDL's start may fork (D-Bus, finding no session bus, runs dbus-launch);
# the viewer's own threads (the GL context made ahead for a window whose
# frames are copied in) must not exist yet then, or the child can hang on a
# lock one of them held. A preloaded fork() reports the thread count at
# each fork of a windowed run; every one must be 1.
#   fork_alone_test.sh PELTO_BINARY ASSETS_DIR FORK_REPORT_LIBRARY
set -u
binary=$1
assets=$2
library=$3
if ldd "$binary" | grep -q libasan; then
  echo "fork_alone_test: skipped: a sanitizer build cannot take a preloaded library first"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/runtime"  # no session bus in it: D-Bus then looks further, by forking

(cd "$assets" && timeout -s KILL 60 env -u DBUS_SESSION_BUS_ADDRESS \
  XDG_RUNTIME_DIR="$work/runtime" FORK_REPORT="$work/forks" LD_PRELOAD="$library" \
  PELTO_VIDEO=window PELTO_WINDOW_PRESENT=copy PELTO_FRAMES=3 "$binary" >/dev/null 2>"$work/err")
status=$?
if [ "$status" -ne 0 ]; then
  echo "fork_alone_test: the run ended with status $status: $(cat "$work/err")" >&2
  exit 1
fi
if [ ! -s "$work/forks" ]; then
  echo "fork_alone_test: skipped: this run forked nothing (D-Bus found its bus another way)"
  exit 77
fi
if grep -qv '^fork threads=1$' "$work/forks"; then
  echo "fork_alone_test: the viewer forked while other threads ran:" >&2
  cat "$work/forks" >&2
  exit 1
fi
echo "fork_alone_test: $(wc -l <"$work/forks") fork(s), each with the main thread alone"
