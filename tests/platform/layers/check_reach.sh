#!/usr/bin/env bash
# Checks what a platform library's sources can include: every header after
# --reach must be found in the include directories given, and every header
# after --not must not be (an include of a layer above fails to compile).
# Each header is preprocessed alone, so only the include path decides; "not
# found" is recognised in gcc's and in clang's words.
#   check_reach.sh COMPILER 'DIR;DIR;...' --reach H... --not H...
set -euo pipefail
compiler=$1
IFS=';' read -r -a dirs <<<"$2"
shift 2
flags=(-std=c++20 -E -o /dev/null -x c++ -)
for dir in "${dirs[@]}"; do [[ -n $dir ]] && flags+=(-I "$dir"); done

failures=0
mode=
for arg in "$@"; do
  case $arg in
    --reach | --not) mode=$arg; continue ;;
  esac
  if out=$(printf '#include "%s"\n' "$arg" | "$compiler" "${flags[@]}" 2>&1); then
    if [[ $mode == --not ]]; then
      echo "FAIL: $arg is reachable, and must not be" >&2
      failures=$((failures + 1))
    fi
  else
    if [[ $mode == --reach ]]; then
      echo "FAIL: $arg is not reachable: $out" >&2
      failures=$((failures + 1))
    elif [[ $out != *"$arg: No such file or directory"* && $out != *"'$arg' file not found"* ]]; then
      echo "FAIL: $arg failed for another reason: $out" >&2
      failures=$((failures + 1))
    fi
  fi
done
((failures == 0)) && echo "include reach as expected"
exit $((failures > 0))
