#!/usr/bin/env bash
# bench_startup.sh [BUILD_DIR]: writes the demo disc, then measures under a private Xvfb the
# catalogue's time to its title window's first paint with "-ns" against a bare Qt window, and
# the dissolve's frames per second.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
bin=$build/bin
disc=$(mktemp -d)
trap 'rm -rf "$disc"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
"$bin/disctool" demo "$disc" >/dev/null
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:${KT_BENCH_DISPLAY:-79}
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -dpi 96 >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
export QT_QPA_PLATFORM=xcb
"$bin/bench_startup" startup "$bin/catalogue" "$disc"
"$bin/bench_startup" dissolve
