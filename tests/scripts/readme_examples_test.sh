#!/usr/bin/env bash
# Runs every example command line of the README (the lines of its sh blocks
# that start with PELTO_ or call the viewer) as a user would after ./run.sh:
# from assets/, with the viewer at ../build-run/pelto. Here build-run/pelto is
# the binary under test and /tmp/ is a scratch directory, so the test writes
# nothing outside it. Each line must exit 0 and write the screenshot it asks for.
# Usage: readme_examples_test.sh SOURCE_DIR PELTO_BINARY
set -uo pipefail
src=$1
binary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build-run" "$work/out"
cp -r "$src/assets" "$work/assets"
ln -s "$binary" "$work/build-run/pelto"

mapfile -t examples < <(awk '/^```sh$/ {in_sh = 1; next} /^```$/ {in_sh = 0}
  in_sh && /^(PELTO_[A-Z]+=|\.\.\/build)/ {sub(/ +#.*$/, ""); print}' "$src/README.md")
((${#examples[@]} >= 2)) || { echo "FAIL: found ${#examples[@]} example lines in README.md"; exit 1; }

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
  output=$(cd "$work/assets" && env -i PATH="$PATH" HOME="$HOME" bash -c "$command" 2>&1)
  status=$?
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
