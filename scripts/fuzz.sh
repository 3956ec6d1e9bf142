#!/bin/sh
# Builds the fuzz targets with clang in build-fuzz and runs each for a bounded time on a scratch
# copy of its seed corpus (the seeds in the tree stay as they are): the formula evaluator
# (ParserFuzz) and the RTF reader and writer (RtfFuzz, also seeded with the RTF test files).
# Usage: scripts/fuzz.sh [seconds per target]   (default 60)
set -eu

SECONDS_TO_RUN=${1:-60}
case $SECONDS_TO_RUN in
  ''|*[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-fuzz"

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DKELVANO_FUZZ=ON -DKELVANO_BUILD_TESTS=OFF -DKELVANO_BUILD_BENCH=OFF -DKELVANO_PCH=OFF
ninja -C "$BUILD" ParserFuzz RtfFuzz

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvano-fuzz.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# fuzz <target> <dictionary> <seed folder>...
fuzz() {
  target=$1; dict=$2; shift 2
  mkdir -p "$WORK/$target/corpus" "$WORK/$target/artifacts"
  for seeds in "$@"; do
    cp "$seeds"/* "$WORK/$target/corpus/"
  done
  echo "Fuzzing $target for ${SECONDS_TO_RUN}s"
  status=0
  # The fuzzer's running log goes to a file; its last lines are shown.
  "$BUILD/fuzz/$target" "$WORK/$target/corpus" \
    -dict="$dict" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -max_len=4096 \
    -artifact_prefix="$WORK/$target/artifacts/" -print_final_stats=1 > "$WORK/$target/fuzz.log" 2>&1 || status=$?
  tail -n 15 "$WORK/$target/fuzz.log"
  if [ "$status" -ne 0 ]; then
    # Keep what reproduces the finding before the scratch folder goes away.
    mkdir -p "$BUILD/artifacts/$target"
    cp "$WORK/$target"/artifacts/* "$WORK/$target/fuzz.log" "$BUILD/artifacts/$target/" 2>/dev/null || true
    echo "$target found a problem; inputs kept in $BUILD/artifacts/$target" >&2
  fi
  return "$status"
}

failed=0
fuzz ParserFuzz "$ROOT/fuzz/parser.dict" "$ROOT/fuzz/corpus/parser" || failed=1
fuzz RtfFuzz "$ROOT/fuzz/rtf.dict" "$ROOT/fuzz/corpus/rtf" "$ROOT/tests/platform/ui/rtf" || failed=1
exit "$failed"
