#!/usr/bin/env bash
# The README example runner against small READMEs and a stand-in viewer:
# only marked blocks run, and a failing, silent or endless example fails it.
# The stand-in exits 2 for PELTO_FRAMES=0, runs until stopped without
# PELTO_FRAMES (as an endless headless run), writes no screenshot with
# PELTO_STUB_NO_SHOT=1, and otherwise writes the PNG it is asked for.
# Usage: readme_examples_cases_test.sh RUNNER
set -uo pipefail
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/assets"
cat >"$work/pelto" <<'STUB'
#!/bin/sh
[ "$1" = --help ] && { echo "Usage: pelto"; exit 0; }
[ "${PELTO_FRAMES-}" = 0 ] && { echo "pelto: PELTO_FRAMES=0: expected a positive integer" >&2; exit 2; }
[ -z "${PELTO_FRAMES-}" ] && exec sleep 1000
[ -n "${PELTO_SCREENSHOT-}" ] && [ -z "${PELTO_STUB_NO_SHOT-}" ] && : >"$PELTO_SCREENSHOT"
exit 0
STUB
chmod +x "$work/pelto"

marker='<!-- readme-examples: run -->'
good='PELTO_FRAMES=1 PELTO_SCREENSHOT=/tmp/a.png ../build-run/pelto   # a comment'
help='../build-run/pelto --help'
window='PELTO_VIDEO=window ../build-run/pelto'  # endless: must not be run
failures=0
# case NAME EXPECTED_STATUS EXPECTED_TEXT README_LINES...
case_() {
  local name=$1 expected=$2 text=$3
  shift 3
  printf '%s\n' "$@" >"$work/README.md"
  local output status
  output=$(README_EXAMPLE_TIMEOUT=2 "$runner" "$work/src" "$work/pelto" "$work/README.md" 2>&1)
  status=$?
  if [[ $status -ne $expected || $output != *"$text"* ]]; then
    echo "FAIL: $name: exit $status (expected $expected), expected \"$text\" in:"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

case_ "marked lines run, unmarked block shown only" 0 "all 2 README examples ran" \
  '# t' "$marker" '' '```sh' 'cd assets' "$good" "$help" '```' '' '```sh' "$window" '```'
case_ "no marked block" 1 "no runnable example" \
  '# t' '```sh' "$good" '```'
case_ "marker not right before the block" 1 "no runnable example" \
  "$marker" 'Some words.' '```sh' "$good" '```'
case_ "a marked example fails" 1 "FAIL (exit 2)" \
  "$marker" '```sh' "$good" 'PELTO_FRAMES=0 ../build-run/pelto' '```'
case_ "a marked example writes no screenshot" 1 "FAIL: no screenshot written" \
  "$marker" '```sh' 'PELTO_STUB_NO_SHOT=1 PELTO_FRAMES=1 PELTO_SCREENSHOT=/tmp/b.png ../build-run/pelto' '```'
case_ "a marked example never ends" 1 "still running after 2 s" \
  "$marker" '```sh' "$window" '```'
case_ "a marked example calls another binary" 1 "does not run ../build-run/pelto" \
  "$marker" '```sh' 'PELTO_FRAMES=1 ../build/pelto' '```'
exit $((failures > 0))
