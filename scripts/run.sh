#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and runs the most complete driver on a file:
#   scripts/run.sh FILE        (prints what the library computes for it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: scripts/run.sh FILE [probe arguments...]" >&2; exit 2; }
"$root/scripts/setup.sh" release >&2
exec "$root/build/release/bin/orvik_probe" inspect "$@"
