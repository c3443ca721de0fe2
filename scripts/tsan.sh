#!/usr/bin/env bash
# Builds orvik, the line engine and the find-speed runner with ThreadSanitizer into build/tsan and runs
# their tests (and the driver's rows with few file descriptors, which the address-sanitizer build skips).
#   scripts/tsan.sh              every test case in its own process, in parallel under CTest
#   scripts/tsan.sh --repeat N   each test program N times in one process, in shuffled order
# Any report fails the run (halt_on_error, exit code 66). VUNA_JOBS overrides the core count;
# VUNA_WERROR=1 turns warnings into errors, as in scripts/setup.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
repeat=0
if [[ ${1:-} == --repeat ]]; then
  [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/tsan.sh [--repeat N]" >&2; exit 2; }
  repeat=$2
fi

jobs=${VUNA_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:exitcode=66:second_deadlock_stack=1}

werror=OFF; [[ ${VUNA_WERROR:-0} == 1 ]] && werror=ON

build=$root/build/tsan
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUNA_SANITIZE=thread -DVUNA_WERROR="$werror" \
  -DVUNA_BUILD_TESTS=ON -DVUNA_BUILD_BENCH=OFF -DVUNA_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target orvik_tests engine_tests findspeed_tests vlf

if ((repeat == 0)); then
  cd "$build"
  # The descriptor-shortage rows cannot run beside the address sanitizer, which needs descriptors of
  # its own; they run here.
  exec ctest --output-on-failure -j "$jobs" --timeout 300 -R '^(orvik|engine|findspeed)\.|^vlf\.descriptors$'
fi

status=0
for suite in orvik engine findspeed; do
  echo "tsan: ${suite}_tests, $repeat rounds, shuffled"
  # The suites' own environment (see vuna_add_tests), as CTest would give it.
  if ! env QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0 \
      "$build/bin/${suite}_tests" --gtest_repeat="$repeat" --gtest_shuffle --gtest_brief=1; then
    echo "tsan: ${suite}_tests failed" >&2
    status=1
  fi
done
exit $status
