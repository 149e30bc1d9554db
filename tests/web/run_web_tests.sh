#!/usr/bin/env bash
# The browser build in Debian's chromium, headless, against the native
# headless program:
#   tests/web/run_web_tests.sh [WEB_BUILD_DIR] [NATIVE_BUILD_DIR]
# (defaults build-web/ from scripts/build-web.sh and build/).
# - frames: the default view, the orthographic view after a morph and a turn,
#   at device pixel ratio 1 and 2, read from the canvas's drawing buffer (its
#   CSS box in device pixels), must match the native frames of the same
#   settings at that client size: at least 99% of pixels within 8/255
#   (SwiftShader and llvmpipe round differently); the stats line reaches the
#   console. On a phone (390x844, DPR 3, touch) the canvas fits the width and
#   holding [data-key=right] turns the view to one of the native turn's frames;
# - keys pressed in the page (DevTools protocol): Space morphs the view while
#   the canvas has the focus and does nothing while it has not, Esc ends the
#   run with exit code 0 and the canvas keeps the last frame;
# - the page's behaviour (page_behaviour.mjs): bad queries and failures in a
#   visible message panel, the browser's own keys, a lost context, a hidden tab;
# - what the page offers people (page_people.mjs): the map in the address,
#   the pads by action, the layouts, loading, full screen, the frame counter;
# - the deployable folder: site/ holds what the build lists, under hashed
#   names with compressed copies, and scripts/serve-web.sh serves it and
#   nothing else of the build tree, with its cache headers and encodings; a
#   rebuilt site is never run half old and half new (page_versions.mjs);
# - pacing and taps (page_pacing.mjs): on a tablet every present is shown
#   (presents against the browser's animation frames); a 30 ms tap on an
#   on-screen key, and a key pressed and let go at once, turn the view;
# - the page's query parser (query_test.mjs) and the Asyncify list's
#   derivation (asyncify_only_test.py), no browser;
# - start-up (page_startup.mjs): pelto.wasm and pelto.data fetched once,
#   from the page's start; start-up and each present hand the time back to
#   the browser.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$(cd "${1:-$root/build-web}" && pwd)
native=$(cd "${2:-$root/build}" && pwd)

"$root/scripts/deps.sh" web-test
if [[ ! -f $web/site/index.html ]] || ! compgen -G "$web/site/pelto.*.wasm" >/dev/null; then
  echo "no browser build in $web (run scripts/build-web.sh)" >&2
  exit 1
fi
# The pixel comparison is the Wine test's tool, built with the native tests.
compare=$native/tests/wine/compare_frames
if [[ ! -x $native/pelto || ! -x $compare ]]; then
  echo "no native pelto and tests/wine/compare_frames in $native (run ./test.sh)" >&2
  exit 1
fi

# The query parser under node, and the Asyncify list's derivation, on a
# small module of its own.
node --test "$here/query_test.mjs" || exit 1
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

# A second server on the same port: one line that says so, exit 1.
set +e
busy=$(WEB_BUILD_DIR=$web "$root/scripts/serve-web.sh" "$port" 2>&1)
busy_status=$?
set -e
if [[ $busy_status -ne 1 || $(echo "$busy" | wc -l) -ne 1 || $busy != *"port $port"*"in use"* ]]; then
  echo "FAIL: a busy port: exit $busy_status, said: $busy" >&2
  exit 1
fi
# --host ADDR binds that address only (127.0.0.2: another loopback address).
WEB_BUILD_DIR=$web "$root/scripts/serve-web.sh" --host 127.0.0.2 0 >"$scratch/host.log" 2>&1 &
host_server=$!
host_port=
for _ in $(seq 100); do
  host_port=$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$scratch/host.log" | head -n1)
  [[ -n $host_port ]] && break
  sleep 0.1
done
answers=$(python3 -c 'import sys, urllib.request
for host in sys.argv[2:]:
    try:
        print(host, urllib.request.urlopen(f"http://{host}:{sys.argv[1]}/", timeout=10).status)
    except OSError:
        print(host, "refused")' "${host_port:-0}" 127.0.0.2 127.0.0.1)
kill "$host_server" 2>/dev/null
if [[ $answers != $'127.0.0.2 200\n127.0.0.1 refused' ]]; then
  echo "FAIL: serve-web.sh --host 127.0.0.2: $(echo $answers) ($(cat "$scratch/host.log"))" >&2
  exit 1
fi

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

if [[ ! -d $here/node_modules/puppeteer-core ]]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

# Compares each NAME.png a page script saved with the native run of NAME.env
# at the client size NAME.size, or with every frame of the run NAME.sequence.
compare_saved() {
  local dir=$1 png name size
  for png in "$dir"/*.png; do
    [[ $png == *.native*.png ]] && continue
    name=${png%.png}
    size=$(cat "$name.size")
    if [[ -f $name.env ]]; then
      # shellcheck disable=SC2046  # the settings are words
      native_frame "$name.native.png" PELTO_CLIENT_SIZE="$size" $(cat "$name.env")
      echo -n "$(basename "$name") ($size, $(cat "$name.env")): "
      "$compare" "$png" "$name.native.png" || fail "$(basename "$name"): the page's frame is not the native one"
    elif [[ -f $name.sequence ]]; then
      mkdir -p "$name.native"
      # shellcheck disable=SC2046
      native_frame "$name.native/%d.png" PELTO_CLIENT_SIZE="$size" $(cat "$name.sequence")
      local k matched=
      for k in $(seq "$(ls "$name.native" | wc -l)"); do
        if "$compare" "$png" "$name.native/$k.png" >/dev/null 2>&1; then
          matched=$k
          break
        fi
      done
      if [[ -n $matched ]]; then
        echo "$(basename "$name") ($size): native frame $matched of $(cat "$name.sequence")"
      else
        fail "$(basename "$name"): the page's frame is none of the native frames of $(cat "$name.sequence")"
      fi
    fi
  done
}

node "$here/page_frames.mjs" "$url" "$scratch/frames" || fail "the frames in the page"
compare_saved "$scratch/frames"

if node "$here/page_keys.mjs" "$url" "$scratch/keys"; then
  compare_saved "$scratch/keys"
else
  fail "the key test in the page"
fi

node "$here/page_behaviour.mjs" "$url" "$web/site" || fail "the page's behaviour"
node "$here/page_people.mjs" "$url" || fail "what the page offers people"
node "$here/page_versions.mjs" "$web" "$root" || fail "a rebuilt site runs old and new files together"

if node "$here/page_pacing.mjs" "$url" "$scratch/pacing"; then
  compare_saved "$scratch/pacing"
else
  fail "the shown frames or the taps in the page"
fi

# The site folder holds what the build lists (all but index.html as
# NAME.HASH.EXT, each with its .gz and .br where they are smaller), and the
# server serves that folder only, with the headers that go with the names.
listed=$(sed -E 's/\.([a-z]+)$/.HASH.\1/; s/^index\.HASH\.html$/index.html/' "$web/site_files.txt" |
  grep -v '^$' | sort)
present=$(cd "$web/site" && ls | grep -v -E '\.(gz|br)$' | sed -E 's/\.[0-9a-f]{12}\./.HASH./' | sort)
[[ $listed == "$present" ]] ||
  fail "site/ holds $(echo $present) where the build lists $(echo $listed)"
for file in $(cd "$web/site" && ls | grep -v -E '\.(gz|br)$'); do
  [[ -f $web/site/$file.gz ]] || fail "site/ has no $file.gz"
done
python3 "$here/server_check.py" "http://127.0.0.1:$port" "$web/site" || fail "the page server"
echo "The server serves site/ only: $(cd "$web/site" && ls | grep -v -E '\.(gz|br)$' | tr '\n' ' ')"

# Start-up: the files fetched once and early, start-up and every present
# handing the time back to the browser.
node "$here/page_startup.mjs" check "http://127.0.0.1:$port/" || fail "the page's start-up or its yields"

if ((failures > 0)); then
  echo "$failures browser check(s) failed" >&2
  exit 1
fi
echo "All browser checks passed"
