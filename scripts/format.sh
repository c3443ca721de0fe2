#!/usr/bin/env bash
# Formats the C++ sources as .clang-format says (short ifs, loops and functions stay on one line);
# with --check it changes nothing and fails when a file would change. Generated files are left as
# their generator writes them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "format: clang-format is not installed" >&2; exit 2; }
generated='^engine/src/CaseFoldingTable\.cpp$'
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev "$generated")
if [[ "${1:-}" == "--check" ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run --Werror
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i
fi
