#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and runs the most complete driver on a file:
#   scripts/run.sh FILE                  (the file's first 64 KiB read through the line engine)
#   scripts/run.sh COMMAND ARGS...       (any engine driver command, see vlf without arguments)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: scripts/run.sh FILE | COMMAND ARGS..." >&2; exit 2; }
"$root/scripts/setup.sh" release >&2
vlf="$root/build/release/bin/vlf"
case "$1" in
  read|check|codepages|decode|encode|tuning) exec "$vlf" "$@" ;;
  *) exec "$vlf" read "$1" 0 65536 --counters ;;
esac
