#!/usr/bin/env bash
# bench_drive.sh [BUILD_DIR] [RUNS] [IMAGE]: masters the demo disc's image (unless IMAGE is
# given) and runs bench_drive on it under a private Xvfb and a private PulseAudio with a null
# sink. Needs root (mounts, dropping the page cache), fuseiso and the FUSE 3 library.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-3}
bin=$build/bin
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; sleep 0.3; rm -rf "$work"' EXIT
image=${3:-}
if [ -z "$image" ]; then
  "$bin/disctool" demo "$work/disc" >/dev/null
  "$bin/disctool" master "$work/disc" "$work/demo.iso" --contact "benchmark" >/dev/null
  image=$work/demo.iso
fi
export DISPLAY=:${KT_BENCH_DISPLAY:-78}
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset -dpi 96 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
XDG_RUNTIME_DIR="$work/run" HOME="$work/home" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
  --use-pid-file=no --disallow-exit \
  --load="module-null-sink sink_name=bench_null" \
  --load="module-native-protocol-unix socket=$work/pulse auth-anonymous=1" >/dev/null 2>&1 &
pids+=($!)
export PULSE_SERVER=unix:$work/pulse XDG_RUNTIME_DIR=$work/run
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
"$bin/bench_drive" "$image" "$runs"
