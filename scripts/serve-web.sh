#!/usr/bin/env bash
# Serves the browser build's site/ folder (build-web/site/, or
# WEB_BUILD_DIR/site/), and nothing else of the build tree, for a person to
# open: scripts/serve-web.sh [--host ADDR] [PORT] (default 127.0.0.1, this
# machine only, and port 8000; --host 0.0.0.0 lets a phone on the same
# network in), then http://127.0.0.1:PORT/ in a browser with WebGL 2. Hashed
# files are sent as immutable, index.html revalidated, compressed copies
# where the browser takes them (scripts/serve_web.py). Ctrl-C stops it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${WEB_BUILD_DIR:-$root/build-web}/site
if [[ ! -f $site/index.html ]]; then
  echo "no browser build in $site: run scripts/build-web.sh first" >&2
  exit 1
fi
command -v python3 >/dev/null || { echo "python3 is needed: apt-get install -y python3" >&2; exit 1; }
exec python3 -u "$root/scripts/serve_web.py" --site "$site" "$@"
