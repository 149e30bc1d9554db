#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are installed: installs them
# when running as root, otherwise prints the exact apt-get line (with sudo
# where there is one) and fails.
#   scripts/deps.sh run    what building and running the viewer needs
#   scripts/deps.sh test   that plus what the tests use
#   scripts/deps.sh wine   what running the Windows build under Wine needs
#                          (tests/wine/run_windows_build.sh)
#   scripts/deps.sh web    what building the browser version needs
#   scripts/deps.sh web-test  that plus the browser its tests run in
set -euo pipefail

run_packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libglx-mesa0 libx11-dev libwayland-dev)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox weston clang libclang-rt-14-dev valgrind time gdb
  mingw-w64 g++-mingw-w64-x86-64 clang-format git ninja-build desktop-file-utils)
# wine64 runs 64-bit programs; wine is the launcher. No 32-bit Wine is needed.
wine_packages=(wine wine64 xvfb xauth xdotool x11-utils)
# brotli: the site's compressed copies beside gzip's.
web_packages=(emscripten binaryen node-acorn dpkg-dev cmake ninja-build python3 make brotli)
web_test_packages=("${web_packages[@]}" chromium)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  web-test) wanted=("${web_test_packages[@]}") ;;
  wine) wanted=("${wine_packages[@]}") ;;
  *) echo "usage: $0 run|test|wine|web|web-test" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]} == 0)) && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
elif command -v sudo >/dev/null 2>&1; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
else
  echo "Missing packages. Install them as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
