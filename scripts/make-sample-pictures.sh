#!/usr/bin/env bash
# Remakes docs/samples/NAME.png for docs/porting.md: each sample's Linux
# frame (left) beside its Windows build's window under Wine (right), the
# two pictures tests/wine/run_samples.sh compares (and checks: a sample
# whose frames do not match makes no picture).
#   scripts/make-sample-pictures.sh [WINDOWS_BUILD_DIR] [LINUX_BUILD_DIR]
# The builds are scripts/build-windows.sh's (default build-windows/) and
# ./test.sh's (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows_build=$(realpath -m "${1:-$root/build-windows}")
linux_build=$(realpath -m "${2:-$root/build}")
side_by_side=$linux_build/tests/wine/side_by_side
[[ -x $side_by_side ]] || { echo "$side_by_side not found (build the Linux tree with the tests)" >&2; exit 1; }

frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
WINE_FRAMES_DIR=$frames "$root/tests/wine/run_samples.sh" "$windows_build" "$linux_build"
mkdir -p "$root/docs/samples"
for linux in "$frames"/*.linux.png; do
  name=$(basename "$linux" .linux.png)
  "$side_by_side" "$root/docs/samples/$name.png" "$linux" "$frames/$name.wine.png"
  echo "wrote docs/samples/$name.png"
done
