#!/usr/bin/env bash
# Builds the browser version into build-web/ (or WEB_BUILD_DIR): index.html
# and what it loads (pelto.js, pelto.wasm, pelto.data), and build-web/site/,
# which holds exactly what a web server must serve, under hashed names. The same viewer
# sources, with the platform on WebGL 2 and the page's canvas, compiled by
# Debian's emscripten. libpng and zlib are compiled to WebAssembly from
# Debian's source packages, fetched once into build-web/third_party/ through
# a private source list (the machine's apt sources stay as they are).
# JOBS sets the parallel jobs (default: all CPUs, at most 8).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${WEB_BUILD_DIR:-$root/build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}

"$root/scripts/deps.sh" web

# emcc's JavaScript optimizer needs acorn, which Debian installs where this
# node does not look by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

third_party=$out/third_party
mkdir -p "$third_party"

# apt-get source with a list of our own: Debian's archive, deb-src only.
fetch_sources() {
  local apt_dir=$third_party/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache/archives/partial"
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  cat >"$apt_dir/sources.list" <<EOF
deb-src http://deb.debian.org/debian $suite main
EOF
  local options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache")
  apt-get "${options[@]}" update -q >&2
  (cd "$third_party" && apt-get "${options[@]}" source --download-only "$@" >&2)
}

# Unpacks a downloaded source package (with Debian's patches) into DIR.
unpack() {
  local package=$1 dir=$2
  [[ -d $dir ]] && return 0
  local dsc
  dsc=$(ls "$third_party/${package}"_*.dsc | head -n1)
  dpkg-source --no-check -x "$dsc" "$dir" >&2
}

if ! ls "$third_party"/zlib_*.dsc "$third_party"/libpng1.6_*.dsc >/dev/null 2>&1; then
  fetch_sources zlib libpng1.6
fi
unpack zlib "$third_party/zlib"
unpack libpng1.6 "$third_party/libpng"

prefix=$third_party/install
mkdir -p "$prefix/include" "$prefix/lib"

# zlib and libpng, each as one static library of their C files, compiled
# for size as the program is (they decode two small pictures at start-up);
# rebuilt when these flags change.
c_flags="-Os"
if ! cmp -s <(echo "$c_flags") "$third_party/c_flags.built" 2>/dev/null; then
  rm -f "$prefix/lib/libz.a" "$prefix/lib/libpng16.a"
fi
build_static() {
  local name=$1 src=$2 flags=$3
  shift 3
  local objects=() file
  mkdir -p "$third_party/obj-$name"
  for file in "$@"; do
    local object=$third_party/obj-$name/${file%.c}.o
    emcc $c_flags $flags -I"$src" -I"$prefix/include" -c "$src/$file" -o "$object"
    objects+=("$object")
  done
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

if [[ ! -f $prefix/lib/libz.a ]]; then
  echo "Building zlib" >&2
  build_static z "$third_party/zlib" -DHAVE_UNISTD_H adler32.c compress.c crc32.c deflate.c gzclose.c \
    gzlib.c gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$third_party/zlib/zlib.h" "$third_party/zlib/zconf.h" "$prefix/include/"
fi
# libpng configured by web/pnglibconf.dfa (reading only, the transformations
# and chunks the loader uses), made with libpng's own configuration script;
# rebuilt when that file changes.
png_config=$root/web/pnglibconf.dfa
if [[ ! -f $prefix/lib/libpng16.a ]] || ! cmp -s "$png_config" "$third_party/pnglibconf.dfa.built"; then
  echo "Building libpng" >&2
  png=$third_party/libpng
  rm -f "$png/pnglibconf.h" "$png/pnglibconf.dfn"
  make -s -C "$png" -f scripts/pnglibconf.mak AWK=awk CPP="emcc -E" \
    CPPFLAGS="-I$prefix/include" DFA_XTRA="$png_config" pnglibconf.h >&2
  build_static png16 "$png" "" png.c pngerror.c pngget.c pngmem.c pngread.c pngrio.c \
    pngrtran.c pngrutil.c pngset.c pngtrans.c
  cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$prefix/include/"
  cp "$png_config" "$third_party/pnglibconf.dfa.built"
fi
echo "$c_flags" >"$third_party/c_flags.built"

echo "Building the page" >&2
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" >/dev/null
cmake --build "$out" -j"$jobs"

# The folder to deploy: the files the build lists in site_files.txt, all
# but index.html under names that carry their content's hash, with gzip and
# brotli copies beside them (web/make_site.py).
site=$out/site
python3 "$root/web/make_site.py" "$out" "$site" >/dev/null
echo "Built $site/ (serve it: scripts/serve-web.sh)" >&2
