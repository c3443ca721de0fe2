#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones), configures and builds.
#   scripts/setup.sh [test|release|all]   (default: all)
# VUNA_WERROR=1 (CI sets it) turns the warnings of our own targets into errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$root/scripts/packages.txt"
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Clones and work trees in other folders share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

werror=OFF; [[ ${VUNA_WERROR:-0} == 1 ]] && werror=ON

configure_and_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$root/build/$dir" -G Ninja -DVUNA_WERROR="$werror" "$@" >/dev/null
  cmake --build "$root/build/$dir" -j "$jobs"
}

if [[ $which == test || $which == all ]]; then
  configure_and_build test -DCMAKE_BUILD_TYPE=Debug -DVUNA_SANITIZE=ON -DVUNA_BUILD_TESTS=ON -DVUNA_BUILD_BENCH=OFF
fi
if [[ $which == release || $which == all ]]; then
  configure_and_build release -DCMAKE_BUILD_TYPE=Release -DVUNA_BUILD_TESTS=OFF -DVUNA_BUILD_BENCH=ON
fi
