#!/usr/bin/env bash
# bench_startup.sh [BUILD_DIR] [PAIRS]: writes the demo disc and, under a private Xvfb with a
# private PulseAudio whose default sink is a null sink, measures:
#   - "catalogue -ns": the title window mapped and drawn against a bare window (paired runs);
#   - "catalogue": the splash window mapped and drawn against a bare window of its size;
#     both with a session bus, as in a desktop session, and without one;
#   - the time from the title window's first paint to the music's first sound on the sink;
#   - each menu key and document key of both menus: click to new page painted (bench_pages);
#   - the page frame's dissolve in frames per second.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
pairs=${2:-11}
bin=$build/bin
work=$(mktemp -d)
disc=$work/disc
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; sleep 0.3; rm -rf "$work"' EXIT
"$bin/disctool" demo "$disc" >/dev/null
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:${KT_BENCH_DISPLAY:-79}
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset -dpi 96 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
if [ -z "${PULSE_SERVER:-}" ]; then
  mkdir -p "$work/run" "$work/home"
  XDG_RUNTIME_DIR="$work/run" HOME="$work/home" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --use-pid-file=no --disallow-exit \
    --load="module-null-sink sink_name=bench_null" \
    --load="module-native-protocol-unix socket=$work/pulse auth-anonymous=1" >/dev/null 2>&1 &
  pids+=($!)
  export PULSE_SERVER=unix:$work/pulse
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
fi
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
# Start-up twice: in a desktop session, which has a session bus, and in a bare kiosk session
# without one, where Qt's accessibility bridge first tries to start a bus of its own.
echo "== in a desktop session (a private session bus)"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
pids+=("$(echo "$bus" | tail -1)")
DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1) "$bin/bench_startup" startup "$bin/catalogue" "$disc" "$pairs"
DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1) "$bin/bench_startup" splash "$bin/catalogue" "$disc" "$pairs"
echo "== without a session bus"
(unset DBUS_SESSION_BUS_ADDRESS; "$bin/bench_startup" startup "$bin/catalogue" "$disc" "$pairs")
(unset DBUS_SESSION_BUS_ADDRESS; "$bin/bench_startup" splash "$bin/catalogue" "$disc" "$pairs")
"$bin/bench_startup" music "$bin/catalogue" "$disc" "$pairs"
"$bin/bench_pages" "$disc"
"$bin/bench_startup" dissolve
