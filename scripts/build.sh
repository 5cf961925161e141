#!/usr/bin/env bash
# Configures and builds the tree in build/ (or $KT_BUILD_DIR). Extra arguments go to CMake's
# configure step; $KT_TARGETS, when set, limits the build to those targets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KT_BUILD_DIR:-$top/build}
# ccache shares its cache between clones: paths below the tree are hashed relative to it.
export CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=true
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for t in ${KT_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
