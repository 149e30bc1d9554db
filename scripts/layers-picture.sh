#!/usr/bin/env bash
# Prints the platform's layers as the build declares them: every library of
# platform/, on the row of its layer (one above the highest library it
# links), with the platform libraries it links directly. Made from CMake's
# own target graph (cmake --graphviz, configured in a scratch directory so
# no build of the caller's is touched), so the picture in docs/platform.md
# is this output, not drawn by hand (tests/scripts/layers_picture_test.sh
# compares the two).
#   scripts/layers-picture.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$root" -B "$work/build" --graphviz="$work/targets.dot" >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log" >&2
  exit 1
}
# The platform's libraries: those its folders' CMakeLists.txt files add,
# with their folders (the headers' interface library, which every one links,
# is left out).
find "$root/platform" -name CMakeLists.txt -print0 | sort -z |
  xargs -0 grep -H -o -E 'add_library\(pelto_[a-z0-9_]+' |
  sed -E "s#^$root/platform/##; s#/?CMakeLists.txt:add_library\(# #" |
  awk 'NF == 2 { print $2, $1 "/" }' >"$work/libraries"
# Each edge is commented "// from -> to" in CMake's graph.
grep -E '^ *"node[0-9]+" -> "node[0-9]+".*// ' "$work/targets.dot" |
  sed -E 's#.*// ##; s# -> # #' >"$work/edges"
awk '
  FNR == NR { folder[$1] = $2; next }
  ($1 in folder) && ($2 in folder) && $1 != $2 { deps[$1] = deps[$1] " " $2 }
  END {
    # The layer of a library: 0 without platform dependencies, else one
    # above the highest of them; the passes are bounded should the graph
    # ever hold a cycle.
    for (pass = 0; pass < 100; ++pass) {
      changed = 0
      for (lib in folder) {
        n = split(deps[lib], d, " ")
        l = 0
        for (i = 1; i <= n; ++i) if (level[d[i]] + 1 > l) l = level[d[i]] + 1
        if (level[lib] != l) { level[lib] = l; changed = 1 }
      }
      if (!changed) break
    }
    top = 0
    for (lib in folder) if (level[lib] > top) top = level[lib]
    for (l = top; l >= 0; --l) {
      cmd = "sort"
      for (lib in folder) {
        if (level[lib] != l) continue
        n = split(deps[lib], d, " ")
        list = ""
        for (i = 1; i <= n; ++i) list = list " " d[i]
        printf "%d  %-24s %-20s ->%s\n", l, lib, folder[lib], (list == "" ? " (none)" : list) | cmd
      }
      close(cmd)
    }
  }' "$work/libraries" "$work/edges"
