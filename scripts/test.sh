#!/usr/bin/env bash
# The README's second command: installs what is missing, builds, and runs every test through
# CTest. Four build trees: build/ (the programs and all tests), build-asan/ (the unit and GUI
# tests again with AddressSanitizer and UndefinedBehaviorSanitizer), build-fuzz/ (libFuzzer
# targets, clang) and build-win/ (the Windows programs and their unit tests, cross-compiled with
# MinGW-w64 against the Qt for Windows that scripts/qt-windows.sh builds once per machine into
# /var/cache/kt-qt-mingw, and installed into build-win/install, which master puts on the image).
# The main tree's CTest run drives the others, so one summary closes it. The system tests start
# their own services (Xvfb, PulseAudio, CUPS, Wine's prefix) once, as a CTest fixture.
# The Windows tier (build-win/, its tests under Wine, the Windows programs on the tested image)
# runs with KT_WINDOWS_TIER=1; without it the image the tests master is for Linux only.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
windows_tier=${KT_WINDOWS_TIER:-0}
lists=(packages.txt test-packages.txt)
[ "$windows_tier" = 1 ] && lists+=(windows-packages.txt)
"$top/scripts/install-packages.sh" "${lists[@]}"
build=${KT_BUILD_DIR:-$top/build}
asan=${KT_ASAN_DIR:-$top/build-asan}
fuzz=${KT_FUZZ_DIR:-$top/build-fuzz}
win=${KT_WINDOWS_DIR:-$top/build-win}
windows_args=(-DKT_WINDOWS_TREE= -DKT_WINDOWS_PROGRAM=)
[ "$windows_tier" = 1 ] && windows_args=(-DKT_WINDOWS_TREE="$win" -DKT_WINDOWS_PROGRAM="$win/install")

echo "== building the sanitizer tree ($asan)"
KT_BUILD_DIR=$asan "$top/scripts/build.sh" -DKT_SANITIZE=ON
echo "== building the fuzz tree ($fuzz)"
KT_BUILD_DIR=$fuzz CXX=clang++ CC=clang KT_TARGETS=fuzz_all "$top/scripts/build.sh" -DKT_FUZZ=ON
echo "== building the main tree ($build)"
KT_BUILD_DIR=$build "$top/scripts/build.sh" -DKT_SANITIZER_TREE="$asan" -DKT_FUZZ_TREE="$fuzz" "${windows_args[@]}"
if [ "$windows_tier" = 1 ]; then
  echo "== building Qt for Windows (once per machine)"
  qt_windows=$("$top/scripts/qt-windows.sh" | tail -n 1)
  echo "== building the Windows tree ($win)"
  # Qt's toolchain file for its Windows build, loading ours: Qt's own way of finding the Qt for
  # Windows, with the host's moc, rcc and uic.
  KT_BUILD_DIR=$win "$top/scripts/build.sh" -DCMAKE_TOOLCHAIN_FILE="$qt_windows/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DKT_HOST_TOOLS="$build/bin" \
    -DCMAKE_BUILD_TYPE=Release
  rm -rf "$win/install"
  cmake --install "$win" --prefix "$win/install" >/dev/null
fi

cd "$build"
exec ctest --output-on-failure --timeout 900 "$@"
