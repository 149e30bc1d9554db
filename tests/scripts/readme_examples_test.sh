#!/usr/bin/env bash
# Runs the README's runnable examples as a user would after ./run.sh: from
# assets/, with the viewer at ../build-run/pelto. Runnable are the lines that
# start with PELTO_ or ../build in an sh block that follows the marker line
#   <!-- readme-examples: run -->
# Other sh blocks (a window, Wine, a browser) are shown to the reader and not
# run. Each line runs under env -i with a time limit of its own
# (README_EXAMPLE_TIMEOUT seconds, default 60); it must exit 0 and, where it
# sets PELTO_SCREENSHOT, write a PNG. Here build-run/pelto is the binary under
# test and /tmp/ is a scratch directory, so the test writes nothing outside it.
# Usage: readme_examples_test.sh SOURCE_DIR PELTO_BINARY [README]
set -uo pipefail
src=$1
binary=$(realpath "$2")  # the link below must work from another directory
readme=${3:-$src/README.md}
time_limit=${README_EXAMPLE_TIMEOUT:-60}
marker='<!-- readme-examples: run -->'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build-run" "$work/out"
cp -r "$src/assets" "$work/assets"
ln -s "$binary" "$work/build-run/pelto"

# A marked block starts at the first ```sh after the marker line and ends at
# the next closing fence; blank lines may stand between marker and fence.
mapfile -t examples < <(awk -v marker="$marker" '
  $0 == marker {armed = 1; next}
  armed && /^```sh$/ {in_sh = 1; armed = 0; next}
  armed && !/^[[:space:]]*$/ {armed = 0}
  in_sh && /^```$/ {in_sh = 0; next}
  in_sh && /^(PELTO_[A-Z_]+=|\.\.\/build)/ {sub(/ +#.*$/, ""); print}' "$readme")
((${#examples[@]} > 0)) || {
  echo "FAIL: no runnable example in $readme (lines starting with PELTO_ or ../build in an"
  echo "      sh block right after a line \"$marker\")"
  exit 1
}

failures=0
for line in "${examples[@]}"; do
  # After ./run.sh only build-run/ exists: the examples must call that binary.
  if [[ ! $line =~ (^|[[:space:]])\.\./build-run/pelto([[:space:]]|$) ]]; then
    echo "FAIL: does not run ../build-run/pelto (all that ./run.sh builds): $line"
    failures=$((failures + 1))
    continue
  fi
  rm -rf "$work/out" && mkdir "$work/out"
  command=${line//\/tmp\//$work/out/}
  output=$(cd "$work/assets" &&
    timeout --kill-after=5 "$time_limit" env -i PATH="$PATH" HOME="$HOME" bash -c "$command" 2>&1)
  status=$?
  if [[ $status -eq 124 ]]; then
    echo "FAIL (still running after ${time_limit} s): $line"
    failures=$((failures + 1))
    continue
  fi
  if [[ $status -ne 0 ]]; then
    echo "FAIL (exit $status): $line"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
    continue
  fi
  if [[ $line == *PELTO_SCREENSHOT=* ]] && [[ -z $(find "$work/out" -name '*.png') ]]; then
    echo "FAIL: no screenshot written: $line"
    failures=$((failures + 1))
    continue
  fi
  echo "ok: $line"
done
((failures == 0)) && echo "all ${#examples[@]} README examples ran"
exit $((failures > 0))
