#!/usr/bin/env bash
# Runs the include check on small fixture trees: a clean viewer passes, and
# each way of reaching past the three platform headers fails, naming the file
# and line.
#   check_viewer_includes_test.sh CHECK_SCRIPT
set -euo pipefail
check=${1:?usage: $0 CHECK_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A viewer tree that uses every allowed form once.
make_clean_tree() {
  local t=$1
  mkdir -p "$t"/{app,render,scene,world} "$t"/platform/{include,crt,win32}
  # The platform files exist, so only the rule can reject reaching them.
  touch "$t"/platform/include/windows.h "$t"/platform/crt/crt.h "$t"/platform/win32/key_state.h
  printf '#include <windows.h>\n' >"$t/app/app.h"
  printf '#include "app/app.h"\n#include <cstdio>\n' >"$t/app/app.cpp"
  printf '#include <d3d9.h>\n#  include <stdlib.h>  // rand\n' >"$t/render/device.h"
  printf '#include <d3dx9.h>\n#include<cmath>\n' >"$t/scene/scene.cpp"
  printf '#include <windows.h>\n#include <pelto_crt.h>\n' >"$t/render/runtime.h"
  printf '// #include "platform/crt/crt.h" is only a comment\n#include "render/device.h"\n' \
    >"$t/world/world.cpp"
  printf 'target_include_directories(x PRIVATE platform/include)\n' >"$t/world/CMakeLists.txt"
}

clean=$work/clean
make_clean_tree "$clean"
if ! out=$("$check" "$clean" 2>&1); then fail "clean tree rejected: $out"; fi

# Each line is appended to world/world.cpp of a fresh clean tree (line 3).
bad_lines=(
  '#include "platform/win32/key_state.h"'
  '#include <platform/include/windows.h>'
  '#include "../platform/crt/crt.h"'
  '#include "world/../platform/crt/crt.h"'
  '#include "key_state.h"'
  '#include "world/missing.h"'
  '#include "windows.h"'
  '#include <SDL.h>'
  '  #  include <GL/gl.h>'
  '#include PLATFORM_HEADER'
  '#include_next <windows.h>'
  '#include <pelto_crt.h>'
)
for line in "${bad_lines[@]}"; do
  tree=$work/bad
  rm -rf "$tree"
  make_clean_tree "$tree"
  printf '%s\n' "$line" >>"$tree/world/world.cpp"
  set +e
  out=$("$check" "$tree" 2>&1)
  rc=$?
  set -e
  [[ $rc -eq 1 ]] || fail "exit $rc, not 1, for: $line"
  [[ $out == *"world/world.cpp:3: "* ]] || fail "no world/world.cpp:3 in the report for: $line: $out"
done

# Violations in several files are all reported, not just the first.
tree=$work/many
make_clean_tree "$tree"
printf '#include <SDL.h>\n' >>"$tree/app/app.cpp"
printf '#include "platform/gl/gl.h"\n' >>"$tree/scene/scene.cpp"
set +e
out=$("$check" "$tree" 2>&1)
rc=$?
set -e
[[ $rc -eq 1 && $out == *"app/app.cpp:3: "* && $out == *"scene/scene.cpp:3: "* ]] ||
  fail "two violations not both reported (exit $rc): $out"

# A root without the viewer is a usage error, not a clean result.
mkdir -p "$work/empty"
set +e
"$check" "$work/empty" >/dev/null 2>&1
rc=$?
set -e
[[ $rc -eq 2 ]] || fail "exit $rc, not 2, for a root without the viewer"

if ((failures > 0)); then exit 1; fi
echo "include check: all fixture cases behave"
