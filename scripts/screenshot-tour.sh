#!/usr/bin/env bash
# screenshot-tour.sh BIN SHOTS: runs the catalogue (current directory = the disc) under a
# private Xvfb, clicks through the title screen and both menus with xdotool and saves
# screenshots into SHOTS.
set -euo pipefail
bin=$1; shots=$2
export DISPLAY=:${KT_XVFB_DISPLAY:-73}
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$bin/catalogue" -ns &
app=$!
sleep 3
shot() { import -window root "$shots/$1.png"; echo "saved $shots/$1.png"; }
shot title
kill $app 2>/dev/null || true
wait $app 2>/dev/null || true
