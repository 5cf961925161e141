#!/usr/bin/env bash
# start-on-disc.sh DISC [catalogue arguments]: starts the catalogue with DISC as its current
# directory and as a volume of its own (a private mount namespace with DISC bind-mounted onto
# itself, read-only), the way it runs from a CD. Without a display: under Xvfb, saving
# screenshots into $KT_SHOTS (default build/screenshots) and then ending.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
disc=$(cd "$1" && pwd); shift
bin=${KT_BIN_DIR:-${KT_BUILD_DIR:-$top/build}/bin}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

inner="mount --bind '$disc' '$disc' && mount -o remount,bind,ro '$disc' && cd '$disc'"
if [ -n "${DISPLAY:-}" ]; then
  exec $SUDO unshare -m --propagation private sh -c "$inner && exec '$bin/catalogue' \"\$@\"" catalogue "$@"
fi

shots=${KT_SHOTS:-${KT_BUILD_DIR:-$top/build}/screenshots}
mkdir -p "$shots"
exec $SUDO unshare -m --propagation private sh -c "$inner && exec '$top/scripts/screenshot-tour.sh' '$bin' '$shots'"
