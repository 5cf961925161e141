#!/usr/bin/env bash
# The README's second command: installs what is missing, builds, and runs every test through
# CTest. Three build trees: build/ (the programs and all tests), build-asan/ (the unit and GUI
# tests again with AddressSanitizer and UndefinedBehaviorSanitizer) and build-fuzz/ (libFuzzer
# targets, clang). The main tree's CTest run drives the other two, so one summary closes it.
# The system tests start their own services (Xvfb, PulseAudio, CUPS) once, as a CTest fixture.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" packages.txt test-packages.txt
build=${KT_BUILD_DIR:-$top/build}
asan=${KT_ASAN_DIR:-$top/build-asan}
fuzz=${KT_FUZZ_DIR:-$top/build-fuzz}

echo "== building the sanitizer tree ($asan)"
KT_BUILD_DIR=$asan "$top/scripts/build.sh" -DKT_SANITIZE=ON
echo "== building the fuzz tree ($fuzz)"
KT_BUILD_DIR=$fuzz CXX=clang++ CC=clang KT_TARGETS=fuzz_all "$top/scripts/build.sh" -DKT_FUZZ=ON
echo "== building the main tree ($build)"
KT_BUILD_DIR=$build "$top/scripts/build.sh" -DKT_SANITIZER_TREE="$asan" -DKT_FUZZ_TREE="$fuzz"

cd "$build"
exec ctest --output-on-failure --timeout 900 "$@"
