#!/usr/bin/env bash
# Checks that the viewer half (app/ render/ scene/ world/ under ROOT) reaches
# the platform only through <windows.h>, <d3d9.h> and <d3dx9.h>: every
# #include names one of those three, a standard library header, or a file of
# the viewer itself by its path from ROOT ("world/block.h"). The one exception
# is render/runtime.h, whose non-Windows branch binds the runtime's clock and
# generator through <pelto_crt.h>. Anything else (a
# platform header, a relative or parent path, a third-party library, a macro)
# is reported as file:line and the check fails.
#   check_viewer_includes.sh ROOT
# Exit 0: clean; 1: violations listed on stderr; 2: ROOT has no viewer.
set -euo pipefail

viewer_dirs=(app render scene world)
platform_headers=(windows.h d3d9.h d3dx9.h)
runtime_binding=render/runtime.h
runtime_binding_header=pelto_crt.h
# The C++20 standard library and the C headers it carries.
standard_headers=(
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
  concepts condition_variable coroutine deque exception execution filesystem format
  forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers
  numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
  shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
  string_view syncstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
  cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
  assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h
  signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h
  wctype.h)

root=${1:-}
if [[ -z $root ]]; then
  echo "usage: $0 ROOT" >&2
  exit 2
fi
for dir in "${viewer_dirs[@]}"; do
  if [[ ! -d $root/$dir ]]; then
    echo "$0: $root/$dir: no such directory (ROOT must hold the viewer)" >&2
    exit 2
  fi
done

declare -A allowed_angle=()
for h in "${platform_headers[@]}" "${standard_headers[@]}"; do allowed_angle[$h]=1; done

violations=0
report() {  # file line text reason
  echo "$1:$2: $3  -- $4" >&2
  violations=$((violations + 1))
}

directive_re='^[[:space:]]*#[[:space:]]*(include|include_next|import)([^[:alnum:]_].*)?$'
angle_re='^[[:space:]]*<([^>]+)>'
quote_re='^[[:space:]]*"([^"]+)"'

files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  cd "$root" && find -L "${viewer_dirs[@]}" -type f ! -name CMakeLists.txt ! -name '*.cmake' \
    ! -name '*.md' -print0 | sort -z)
if ((${#files[@]} == 0)); then
  echo "$0: no source files under ${viewer_dirs[*]} in $root" >&2
  exit 2
fi

for file in "${files[@]}"; do
  n=0
  while IFS= read -r line || [[ -n $line ]]; do
    n=$((n + 1))
    [[ $line =~ $directive_re ]] || continue
    kind=${BASH_REMATCH[1]}
    rest=${BASH_REMATCH[2]}
    if [[ $kind != include ]]; then
      report "$file" "$n" "$line" "only #include is used in the viewer"
    elif [[ $rest =~ $angle_re ]]; then
      name=${BASH_REMATCH[1]}
      [[ -n ${allowed_angle[$name]:-} ]] ||
        [[ $file == "$runtime_binding" && $name == "$runtime_binding_header" ]] ||
        report "$file" "$n" "$line" "not <windows.h>, <d3d9.h>, <d3dx9.h> or a standard header"
    elif [[ $rest =~ $quote_re ]]; then
      name=${BASH_REMATCH[1]}
      top=${name%%/*}
      if [[ $name != */* || " ${viewer_dirs[*]} " != *" $top "* || $name == *..* ]]; then
        report "$file" "$n" "$line" "a quoted include must name a viewer file from the root"
      elif [[ ! -f $root/$name ]]; then
        report "$file" "$n" "$line" "no such viewer file"
      fi
    else
      report "$file" "$n" "$line" "the included file must be named literally"
    fi
  done <"$root/$file"
done

if ((violations > 0)); then
  echo "$violations include(s) in the viewer reach past <windows.h>, <d3d9.h>, <d3dx9.h>" >&2
  exit 1
fi
echo "viewer includes: ${#files[@]} files checked, all clean"
