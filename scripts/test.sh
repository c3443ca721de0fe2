#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test in parallel.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
cd "$root/build/test"
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
