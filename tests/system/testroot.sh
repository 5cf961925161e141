#!/usr/bin/env bash
# testroot.sh DIR [SUITE]: a minimal Debian root of SUITE (bookworm unless told: Debian 12;
# bullseye is Debian 11, trixie Debian 13) in DIR (no Qt, no GStreamer, no X libraries: only
# what "minbase" holds), made once per machine from the same Debian mirror apt uses here and
# reused after that. Exit status 0 when DIR holds a finished root; 3 with the reason on
# standard output when the mirror cannot be reached or does not serve SUITE (the tests that
# need the root skip then).
set -euo pipefail
root=$1
suite=${2:-bookworm}
[ -f "$root/.complete" ] && exit 0
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}
probe=$(mktemp)
trap 'rm -f "$probe"' EXIT
if ! timeout 60 /usr/lib/apt/apt-helper download-file "$mirror/dists/$suite/Release" "$probe" >/dev/null 2>&1; then
  echo "the Debian mirror $mirror cannot be reached or does not serve $suite"
  exit 3
fi
# A half-made root (a run that was stopped) is made again from the start, beside the cache.
rm -rf "$root.part"
mkdir -p "$(dirname "$root")"
status=0
mmdebstrap --quiet --variant=minbase "$suite" "$root.part" "$mirror" >&2 || status=$?
# mmdebstrap mounts /proc, /sys and /dev into the root while it works; one it could not
# unmount (busy) would move along with the folder.
awk -v p="$root.part/" 'index($2, p) == 1 { print $2 }' /proc/mounts | sort -r | while read -r m; do umount -l "$m"; done
[ "$status" -eq 0 ] || exit "$status"
touch "$root.part/.complete"
rm -rf "$root"
mv "$root.part" "$root"
