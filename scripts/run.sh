#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and runs the program or a driver:
#   scripts/run.sh FILE [FILE|SWITCH...]  (the program vuna with the file open)
#   scripts/run.sh COMMAND ARGS...        (any engine driver command, see vlf without arguments)
#   scripts/run.sh view FILE [OPTIONS]    (the log view in a window, see view_window --help)
# VUNA_PROGRAM=PATH, VUNA_VLF=PATH and VUNA_VIEW_WINDOW=PATH run that program as it is, without the
# set-up and the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: scripts/run.sh FILE... | COMMAND ARGS... | view FILE [OPTIONS]" >&2; exit 2; }
if [[ $1 == view ]]; then
  shift
  [[ $# -ge 1 ]] || { echo "usage: scripts/run.sh view FILE [OPTIONS]" >&2; exit 2; }
  if [[ -n "${VUNA_VIEW_WINDOW:-}" ]]; then
    exec "$VUNA_VIEW_WINDOW" "$@"
  fi
  "$root/scripts/setup.sh" release >&2
  exec "$root/build/release/bin/view_window" "$@"
fi
if [[ -n "${VUNA_VLF:-}" ]]; then
  vlf=$VUNA_VLF
else
  "$root/scripts/setup.sh" release >&2
  vlf="$root/build/release/bin/vlf"
fi
# The driver's usage names each command of its table at the start of a line, after two spaces.
commands=$("$vlf" 2>&1 | sed -n 's/^  \([a-z0-9]\{1,\}\)\( .*\)\{0,1\}$/\1/p' || true)
if grep -qxF -- "$1" <<<"$commands"; then
  exec "$vlf" "$@"
fi
if [[ -n "${VUNA_PROGRAM:-}" ]]; then
  exec "$VUNA_PROGRAM" "$@"
fi
if [[ -n "${VUNA_VLF:-}" ]]; then
  # The driver came from outside: the program is not built yet.
  "$root/scripts/setup.sh" release >&2
fi
exec "$root/build/release/bin/vuna" "$@"
