#!/usr/bin/env bash
# The samples' pages (build-web/samples/NAME/, from scripts/build-web.sh) in
# Debian's chromium, headless, against the native samples run headless:
#   tests/web/run_sample_pages.sh [WEB_BUILD_DIR] [NATIVE_BUILD_DIR]
# (defaults build-web/ and build/). sample_pages.mjs runs each page and
# saves its canvas; each must match the native sample's frame of the same
# settings at the canvas's size: at least 99% of pixels within 8/255. The
# pictures are kept in SAMPLE_PAGES_DIR when that is set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$(cd "${1:-$root/build-web}" && pwd)
native=$(cd "${2:-$root/build}" && pwd)
compare=$native/tests/wine/compare_frames

"$root/scripts/deps.sh" web-test
[[ -f $web/samples/triangle/index.html && -f $web/samples/triangle/pelto.wasm ]] ||
  { echo "no sample pages in $web/samples (run scripts/build-web.sh)" >&2; exit 1; }
[[ -x $compare ]] || { echo "no tests/wine/compare_frames in $native (run ./test.sh)" >&2; exit 1; }

scratch=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
pictures=${SAMPLE_PAGES_DIR:-$scratch/pages}
mkdir -p "$pictures"

# The pages are static files: any server does. Port 0: any free one.
python3 -u -m http.server --bind 127.0.0.1 --directory "$web/samples" 0 >"$scratch/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$scratch/server.log" | head -n1)
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { echo "the page server did not start" >&2; cat "$scratch/server.log" >&2; exit 1; }

if [[ ! -d $here/node_modules/puppeteer-core ]]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

failures=0
node "$here/sample_pages.mjs" "http://127.0.0.1:$port" "$pictures" || failures=$((failures + 1))

for png in "$pictures"/*.png; do
  [[ $png == *.native.png ]] && continue
  name=${png%.png}
  [[ -f $name.env ]] || continue
  sample=$(basename "$name")
  sample=${sample%_keys}
  size=$(cat "$name.size")
  # shellcheck disable=SC2046  # the settings are words
  (cd "$root/assets" && env PELTO_VIDEO=headless PELTO_CLIENT_SIZE="$size" \
    PELTO_SCREENSHOT="$name.native.png" $(cat "$name.env") timeout 60 "$native/samples/$sample") || {
    echo "FAIL: $(basename "$name"): the native sample did not draw its frame" >&2
    failures=$((failures + 1))
    continue
  }
  echo -n "$(basename "$name") ($size, $(cat "$name.env")): "
  if ! "$compare" "$png" "$name.native.png"; then
    echo "FAIL: $(basename "$name"): the page's frame is not the native one" >&2
    failures=$((failures + 1))
  fi
done

if ((failures > 0)); then
  echo "$failures sample page check(s) failed" >&2
  exit 1
fi
echo "All sample page checks passed"
