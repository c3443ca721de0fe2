#!/usr/bin/env bash
# Builds orvik, config and the line engine with their tests by clang into build/clang, with the
# lock annotations checked (-Wthread-safety, findings are errors). Windows are left out. Other
# warnings stay warnings whatever VUNA_WERROR says: clang warns of things g++, the compiler of the
# other builds, does not. VUNA_JOBS overrides the core count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v clang++ >/dev/null || { echo "thread_safety: clang++ is not installed" >&2; exit 2; }

jobs=${VUNA_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

build=$root/build/clang
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=Debug -DVUNA_THREAD_SAFETY=ON -DVUNA_WERROR=OFF \
  -DVUNA_BUILD_TESTS=ON -DVUNA_BUILD_BENCH=OFF -DVUNA_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target orvik_tests engine_tests
