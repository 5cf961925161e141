#!/usr/bin/env bash
# The README's first command: installs what is missing, builds, writes the demo disc and
# starts the catalogue on it. The disc folder is bind-mounted onto itself in a private mount
# namespace, so that it is a volume of its own as a real disc is, and the video player finds
# its clip at the volume root. Without a display the catalogue runs under Xvfb, screenshots
# are saved, and the script ends.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" packages.txt
"$top/scripts/build.sh"
bin=${KT_BUILD_DIR:-$top/build}/bin
disc=${KT_DEMO_DISC:-${KT_BUILD_DIR:-$top/build}/demo-disc}
rm -rf "$disc"
"$bin/disctool" demo "$disc"
"$bin/disctool" check "$disc"
exec "$top/scripts/start-on-disc.sh" "$disc" "$@"
