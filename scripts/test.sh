#!/usr/bin/env bash
# The README's second command: installs what is missing, builds, and runs every test through
# CTest. The system tests start their own services (Xvfb, PulseAudio, CUPS) once, as a CTest
# fixture. CTest's summary is the last thing printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" packages.txt test-packages.txt
"$top/scripts/build.sh"
build=${KT_BUILD_DIR:-$top/build}
cd "$build"
exec ctest --output-on-failure --timeout 900 "$@"
