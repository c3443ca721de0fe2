#!/usr/bin/env bash
# Installs what is missing, checks the format, builds the sanitizer build and runs every test in
# parallel, then the orvik and engine tests under ThreadSanitizer (scripts/tsan.sh) and, where clang
# is installed, the clang build that checks the lock annotations (scripts/thread_safety.sh); any
# failure or report fails it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
# The sources stay as .clang-format says; scripts/format.sh rewrites them.
"$root/scripts/format.sh" --check
(cd "$root/build/test" && ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@")
"$root/scripts/tsan.sh"
if command -v clang++ >/dev/null; then
  "$root/scripts/thread_safety.sh"
fi
