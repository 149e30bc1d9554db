#!/usr/bin/env bash
# The browser build in Debian's chromium, headless, against the native
# headless program:
#   tests/web/run_web_tests.sh [WEB_BUILD_DIR] [NATIVE_BUILD_DIR]
# (defaults build-web/ from scripts/build-web.sh and build/).
# - three scripted views (the default view, the orthographic view after a
#   morph, a turn) captured from the page must match the native frames of the
#   same settings: at least 99% of pixels within 8/255 (SwiftShader and
#   llvmpipe round differently); the stats line reaches the console;
# - keys pressed in the page (DevTools protocol): Space morphs the view while
#   the canvas has the focus and does nothing while it has not, Esc ends the
#   run with exit code 0 and the canvas keeps the last frame;
# - a bad query value: one line on the page and the console naming the
#   parameter, and no run;
# - the deployable folder: site/ holds what the build lists, and
#   scripts/serve-web.sh serves it and nothing else of the build tree;
# - the Asyncify list's derivation (asyncify_only_test.py, no browser);
# - start-up (page_startup.mjs): pelto.wasm and pelto.data fetched once,
#   from the page's start; start-up and each present hand the time back to
#   the browser.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$(cd "${1:-$root/build-web}" && pwd)
native=$(cd "${2:-$root/build}" && pwd)

"$root/scripts/deps.sh" web-test
if [[ ! -f $web/site/index.html || ! -f $web/site/pelto.wasm ]]; then
  echo "no browser build in $web (run scripts/build-web.sh)" >&2
  exit 1
fi
# The pixel comparison is the Wine test's tool, built with the native tests.
compare=$native/tests/wine/compare_frames
if [[ ! -x $native/pelto || ! -x $compare ]]; then
  echo "no native pelto and tests/wine/compare_frames in $native (run ./test.sh)" >&2
  exit 1
fi

# The Asyncify list's derivation, on a small module of its own.
python3 "$here/asyncify_only_test.py" || exit 1

scratch=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# The page is served as a person serves it: scripts/serve-web.sh (port 0:
# any free one).
WEB_BUILD_DIR=$web "$root/scripts/serve-web.sh" 0 >"$scratch/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$scratch/server.log" | head -n1)
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { echo "the page server did not start" >&2; cat "$scratch/server.log" >&2; exit 1; }
url=http://127.0.0.1:$port/index.html

chromium_flags=(--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --window-size=624,441 --virtual-time-budget=30000 --enable-logging=stderr --v=0)
# Chromium's sandbox refuses to run as root.
[[ $(id -u) -eq 0 ]] && chromium_flags+=(--no-sandbox)

# browse NAME QUERY CHROMIUM_ARGS...: loads the page with a fresh profile;
# its console lines go to $scratch/NAME.console.
browse() {
  local name=$1 query=$2
  shift 2
  timeout 120 chromium "${chromium_flags[@]}" --user-data-dir="$scratch/profile-$name" \
    "$@" "$url?$query" 2>"$scratch/$name.log"
  sed -n 's/.*:INFO:CONSOLE[^"]*"\(.*\)", source: .*/\1/p' "$scratch/$name.log" \
    >"$scratch/$name.console"
}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

native_frame() {  # native_frame OUT ENV...
  local out=$1
  shift
  (cd "$root/assets" && env PELTO_VIDEO=headless PELTO_SCREENSHOT="$out" "$@" "$native/pelto")
}

# name, page query, native settings (the same, as environment)
views=(
  "default|time=1000&frames=1|PELTO_TIME=1000 PELTO_FRAMES=1"
  "ortho|time=1000&keys=space@1&frames=120|PELTO_TIME=1000 PELTO_KEYS=space@1 PELTO_FRAMES=120"
  "turn|time=1000&keys=right@1-60&frames=60|PELTO_TIME=1000 PELTO_KEYS=right@1-60 PELTO_FRAMES=60"
)
for view in "${views[@]}"; do
  IFS='|' read -r name query settings <<<"$view"
  frames=${query##*frames=}
  # shellcheck disable=SC2086  # the settings are words
  native_frame "$scratch/$name.native.png" $settings
  browse "$name" "$query&stats=1" --screenshot="$scratch/$name.page.png"
  if ! grep -q "^pelto: frames=$frames first_frame_ms=" "$scratch/$name.console"; then
    fail "$name: no stats line for $frames frames on the console"
    cat "$scratch/$name.console" >&2
  fi
  echo -n "$name ($query): "
  "$compare" "$scratch/$name.page.png" "$scratch/$name.native.png" ||
    fail "$name: the page's frame is not the native one"
done

# A bad value and an unknown parameter: the line names the parameter, the
# page shows it and nothing runs (no stats line, no canvas).
bad_queries=(
  'bad_frames|frames=abc&stats=1|pelto: frames="abc" is not usable: '
  'bad_keys|keys=jump@1&stats=1|pelto: keys="jump@1" is not usable: '
  'unknown|speed=2&stats=1|pelto: "speed" is not a setting of this page'
)
for entry in "${bad_queries[@]}"; do
  IFS='|' read -r name query expected <<<"$entry"
  browse "$name" "$query" --dump-dom >"$scratch/$name.html"
  lines=$(grep -c '^pelto: ' "$scratch/$name.console" || true)
  if [[ $lines -ne 1 ]] || ! grep -qF "$expected" "$scratch/$name.console"; then
    fail "$name: expected one console line with '$expected', got:"
    cat "$scratch/$name.console" >&2
  fi
  grep -qF "<p id=\"message\">$expected" "$scratch/$name.html" ||
    fail "$name: the page does not show '$expected'"
  grep -q '<canvas id="canvas"[^>]* hidden' "$scratch/$name.html" ||
    fail "$name: the canvas is still shown"
  echo "$name ($query): $(head -n1 "$scratch/$name.console")"
done

# Real keys, through the DevTools protocol.
if [[ ! -d $here/node_modules/puppeteer-core ]]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
if node "$here/page_keys.mjs" "$url" "$scratch/keys"; then
  native_frame "$scratch/keys.default.png" PELTO_TIME=1000 PELTO_FRAMES=1
  echo -n "Space with the focus, then Esc (the orthographic view): "
  "$compare" "$scratch/keys/space.png" "$scratch/ortho.native.png" ||
    fail "Space pressed in the page did not morph the view"
  echo -n "Space without the focus, then Esc (the default view): "
  "$compare" "$scratch/keys/unfocused.png" "$scratch/keys.default.png" ||
    fail "Space counted while the canvas did not have the focus"
else
  fail "the key test in the page"
fi

# The site folder holds what the build lists, and the server serves that
# folder only: a file of the build tree beside it is not found.
listed=$(sort "$web/site_files.txt" | grep -v '^$')
present=$(cd "$web/site" && find . -type f | sed 's|^\./||' | sort)
[[ $listed == "$present" ]] ||
  fail "site/ holds $(echo $present) where the build lists $(echo $listed)"
for path in index.html CMakeCache.txt build.ninja site_files.txt; do
  status=$(python3 -c 'import sys, urllib.request, urllib.error
try:
    print(urllib.request.urlopen(sys.argv[1]).status)
except urllib.error.HTTPError as error:
    print(error.code)' "http://127.0.0.1:$port/$path")
  expected=404
  [[ $path == index.html ]] && expected=200
  [[ $status == "$expected" ]] || fail "the server answers $status for /$path (expected $expected)"
done
echo "The server serves site/ only: $(echo $present)"

# Start-up: the files fetched once and early, start-up and every present
# handing the time back to the browser.
node "$here/page_startup.mjs" check "http://127.0.0.1:$port/" || fail "the page's start-up or its yields"

if ((failures > 0)); then
  echo "$failures browser check(s) failed" >&2
  exit 1
fi
echo "All browser checks passed"
