#!/usr/bin/env bash
# Link launcher of the Asyncify advice link: runs the link command given
# after ADVICE and keeps what it printed (emcc's -sASYNCIFY_ADVISE lines) in
# ADVICE. On failure the output goes to stderr as usual.
#   asyncify_advice_link.sh ADVICE COMMAND...
set -uo pipefail
advice=$1
shift
if ! "$@" >"$advice" 2>&1; then
  cat "$advice" >&2
  exit 1
fi
