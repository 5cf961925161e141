#!/usr/bin/env bash
# The README's second command: installs what is missing, builds, and runs every test through
# CTest. Four build trees: build/ (the programs and all tests), build-asan/ (the unit and GUI
# tests again with AddressSanitizer and UndefinedBehaviorSanitizer), build-fuzz/ (libFuzzer
# targets, clang) and build-win/ (the Windows programs and their unit tests, cross-compiled with
# MinGW-w64 against the Qt for Windows that scripts/qt-windows.sh builds once per machine into
# /var/cache/kt-qt-mingw, and installed into build-win/install, which master puts on the image).
# The main tree's CTest run drives the others, so one summary closes it. The system tests start
# their own services (Xvfb, PulseAudio, CUPS, Wine's prefix) once, as a CTest fixture.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" packages.txt test-packages.txt windows-packages.txt
build=${KT_BUILD_DIR:-$top/build}
asan=${KT_ASAN_DIR:-$top/build-asan}
fuzz=${KT_FUZZ_DIR:-$top/build-fuzz}
win=${KT_WINDOWS_DIR:-$top/build-win}

echo "== building the sanitizer tree ($asan)"
KT_BUILD_DIR=$asan "$top/scripts/build.sh" -DKT_SANITIZE=ON
echo "== building the fuzz tree ($fuzz)"
KT_BUILD_DIR=$fuzz CXX=clang++ CC=clang KT_TARGETS=fuzz_all "$top/scripts/build.sh" -DKT_FUZZ=ON
echo "== building the main tree ($build)"
KT_BUILD_DIR=$build "$top/scripts/build.sh" -DKT_SANITIZER_TREE="$asan" -DKT_FUZZ_TREE="$fuzz" \
  -DKT_WINDOWS_TREE="$win" -DKT_WINDOWS_PROGRAM="$win/install"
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

cd "$build"
exec ctest --output-on-failure --timeout 900 "$@"
