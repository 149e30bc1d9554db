#!/usr/bin/env bash
# Link launcher of the page's program: runs the link command and fails when
# wasm-opt says that a name of the Asyncify list names no function. The list
# is derived from a link of the same objects with the same settings, so a
# name that does not match means the two links differ, and a function on
# the path to a yield would go uninstrumented.
#   asyncify_checked_link.sh COMMAND...
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
status=$?
cat "$output" >&2
((status == 0)) || exit "$status"
if grep -q 'Asyncify onlylist contained a non-' "$output"; then
  args=("$@")
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    [[ ${args[i]} == -o ]] && rm -f "${args[i + 1]}"  # no program the next build would keep
  done
  echo "the Asyncify list does not match this link's functions (see above)" >&2
  exit 1
fi
