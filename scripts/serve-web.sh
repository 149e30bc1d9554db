#!/usr/bin/env bash
# Serves the browser build's site/ folder (build-web/site/, or
# WEB_BUILD_DIR/site/), and nothing else of the build tree, on 127.0.0.1 for
# a person to open: scripts/serve-web.sh [PORT] (default 8000), then
# http://127.0.0.1:PORT/ in a browser with WebGL 2. Ctrl-C stops it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${WEB_BUILD_DIR:-$root/build-web}/site
port=${1:-8000}
if [[ ! -f $site/index.html ]]; then
  echo "no browser build in $site: run scripts/build-web.sh first" >&2
  exit 1
fi
command -v python3 >/dev/null || { echo "python3 is needed: apt-get install -y python3" >&2; exit 1; }
echo "Open http://127.0.0.1:$port/ (add ?time=1000&frames=N&keys=...&stats=1 to script a run)" >&2
exec python3 -u -m http.server --bind 127.0.0.1 --directory "$site" "$port"
