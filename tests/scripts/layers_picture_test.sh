#!/usr/bin/env bash
# The layers' picture in docs/platform.md is what scripts/layers-picture.sh
# prints from the build's targets now: a library moved to another layer, or
# a dependency added, shows here until the picture is made again.
# Usage: layers_picture_test.sh SOURCE_DIR
set -uo pipefail
src=$1
# The block of the first ``` fence after the line naming the script.
documented=$(awk '/scripts\/layers-picture.sh/ { named = 1 }
  named && /^```/ { if (inside) exit; inside = 1; next }
  inside { print }' "$src/docs/platform.md")
if [[ -z $documented ]]; then
  echo "FAIL: docs/platform.md holds no picture after naming scripts/layers-picture.sh"
  exit 1
fi
printed=$("$src/scripts/layers-picture.sh") || { echo "FAIL: scripts/layers-picture.sh failed"; exit 1; }
if [[ $documented != "$printed" ]]; then
  echo "FAIL: the picture in docs/platform.md differs from the build's layers; make it again:"
  diff <(echo "$documented") <(echo "$printed")
  exit 1
fi
echo "the documented layers are the build's"
