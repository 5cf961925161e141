#!/usr/bin/env bash
# tests/fuzz/run-fuzzers.sh BUILD_DIR SECONDS [TARGET]
# Configures BUILD_DIR as a clang fuzz tree (if it is not one yet), builds every fuzz target and
# runs each for SECONDS on a copy of its seed corpus (tests/fuzz/corpus/<target> or
# tests/fuzz/corpus/<target without "fuzz_">). Prints the executions of each target; exits
# non-zero when any target crashed, leaked (all but the logo target, see below) or timed out,
# after printing its report; the input that did it is kept in BUILD_DIR/fuzz-failures. With
# TARGET, only that one (CTest runs them one test each).
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
seconds=$2
only=${3:-}
# Leaks of the libraries under Qt (font and GLib caches) are theirs, not ours.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"

if ! grep -qs '^KT_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_FUZZ=ON
fi
cmake --build "$build" --target "${only:-fuzz_all}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for source in "$top"/tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  [ -n "$only" ] && [ "$name" != "$only" ] && continue
  corpus="$work/$name/corpus"
  artifacts="$work/$name/artifacts"
  mkdir -p "$corpus" "$artifacts"
  for seeds in "$top/tests/fuzz/corpus/$name" "$top/tests/fuzz/corpus/${name#fuzz_}"; do
    if [ -d "$seeds" ]; then cp -r "$seeds/." "$corpus/"; fi
  done
  log="$work/$name/log"
  # The logo and metafile targets draw metafile text in whatever fonts the input asks for. Qt's
  # font engines, with the FreeType and HarfBuzz data under them, now and then stay behind an
  # input there, and their stacks (system libraries without frame pointers) cannot be told apart
  # by suppression.
  # The logo loader and the player keep no allocation of their own; their leaks are checked by
  # the sanitizer build's logo and metafile tests instead.
  leaks=1
  if [ "$name" = fuzz_logo ] || [ "$name" = fuzz_metafile ]; then leaks=0; fi
  echo "== $name: $(ls "$corpus" | wc -l) seeds, $seconds s"
  if ! "$build/bin/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
       -detect_leaks="$leaks" -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
    status=1
    echo "!! $name failed:"
    grep -v '^#' "$log" | tail -n 60
    for input in "$artifacts"/*; do
      [ -e "$input" ] || continue
      keep="$build/fuzz-failures/$name-$(basename "$input")"
      mkdir -p "$(dirname "$keep")"
      cp "$input" "$keep"
      echo "   input kept as $keep"
    done
  fi
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
  echo "   $name: ${executions:-0} executions in $seconds s ($coverage)"
done
exit $status
