#!/usr/bin/env bash
# Builds orvik, config and the line engine with their tests by clang into build/clang, with the
# lock annotations checked (-Wthread-safety, findings are errors). Windows are left out.
# VUNA_JOBS overrides the core count; VUNA_WERROR=1 turns every warning into an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v clang++ >/dev/null || { echo "thread_safety: clang++ is not installed" >&2; exit 2; }

jobs=${VUNA_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
werror=OFF; [[ ${VUNA_WERROR:-0} == 1 ]] && werror=ON

build=$root/build/clang
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=Debug -DVUNA_THREAD_SAFETY=ON -DVUNA_WERROR="$werror" \
  -DVUNA_BUILD_TESTS=ON -DVUNA_BUILD_BENCH=OFF -DVUNA_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target orvik_tests engine_tests
