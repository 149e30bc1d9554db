#!/usr/bin/env bash
# Cross-compiles the viewer and the samples (build-windows/samples/) for
# 64-bit Windows with mingw-w64 into build-windows/ (or BUILD_DIR), warnings
# as errors, then checks that pelto.exe imports the real Direct3D 9, D3DX
# and user32 entry points the viewer calls. The programs are built and
# linked here, not run. JOBS sets the parallel jobs (default: all CPUs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-windows}
triple=x86_64-w64-mingw32
objdump=$triple-objdump

for tool in "$triple-g++" "$objdump"; do
  if ! command -v "$tool" >/dev/null; then
    echo "build-windows: $tool not found; install mingw-w64 and g++-mingw-w64-x86-64" >&2
    echo "  (scripts/deps.sh test installs them)" >&2
    exit 1
  fi
done

"$root/tests/viewer_includes/check_viewer_includes.sh" "$root"

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  "$@" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"

exe=$build/pelto.exe
if [[ ! -f $exe ]]; then
  echo "build-windows: $exe was not produced" >&2
  exit 1
fi

# The import table: "DLL Name: x.dll" lines, each followed by its symbols.
imports=$("$objdump" -p "$exe" | awk '
  /^[[:space:]]*DLL Name:/ { dll = tolower($3); print "dll " dll; next }
  dll != "" && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_]/ {
    print "sym " dll " " $3
  }
  /^[[:space:]]*$/ { dll = "" }')

missing=0
need_dll() {  # pattern, description
  if ! grep -Eq "^dll $1\$" <<<"$imports"; then
    echo "build-windows: pelto.exe does not import $2" >&2
    missing=1
  fi
}
need_symbol() {  # dll pattern, symbol, description of the DLL
  if ! grep -Eq "^sym $1 $2\$" <<<"$imports"; then
    echo "build-windows: pelto.exe does not import $2 from $3" >&2
    missing=1
  fi
}
need_dll 'd3d9\.dll' d3d9.dll
need_dll 'd3dx9(_[0-9]+)?\.dll' "a d3dx9 DLL"
need_symbol 'd3d9\.dll' Direct3DCreate9 d3d9.dll
need_symbol 'd3dx9(_[0-9]+)?\.dll' D3DXCreateTextureFromFileA "a d3dx9 DLL"
need_symbol 'user32\.dll' GetAsyncKeyState user32.dll
if ((missing)); then
  echo "build-windows: imports found:" >&2
  grep '^dll ' <<<"$imports" | sed 's/^dll /  /' >&2
  exit 1
fi

echo "build-windows: $exe imports:"
grep -E '^dll ' <<<"$imports" | sed 's/^dll /  /'
grep -E '^sym [^ ]+ (Direct3DCreate9|D3DXCreateTextureFromFileA|GetAsyncKeyState)$' \
  <<<"$imports" | sed 's/^sym \([^ ]*\) \(.*\)/  \1: \2/'
