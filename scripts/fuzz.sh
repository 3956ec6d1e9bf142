#!/bin/sh
# Builds the formula-evaluator fuzz target with clang in build-fuzz and runs it for a bounded
# time on a scratch copy of the seed corpus (the seeds in the tree stay as they are).
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -eu

SECONDS_TO_RUN=${1:-60}
case $SECONDS_TO_RUN in
  ''|*[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-fuzz"

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DKELVANO_FUZZ=ON -DKELVANO_BUILD_TESTS=OFF -DKELVANO_BUILD_BENCH=OFF
ninja -C "$BUILD" ParserFuzz

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvano-fuzz.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
mkdir -p "$WORK/corpus" "$WORK/artifacts"
cp "$ROOT"/fuzz/corpus/parser/* "$WORK/corpus/"

echo "Fuzzing ParserFuzz for ${SECONDS_TO_RUN}s"
status=0
# The fuzzer's running log goes to a file; its last lines are shown.
"$BUILD/fuzz/ParserFuzz" "$WORK/corpus" \
  -dict="$ROOT/fuzz/parser.dict" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -max_len=4096 \
  -artifact_prefix="$WORK/artifacts/" -print_final_stats=1 > "$WORK/fuzz.log" 2>&1 || status=$?
tail -n 15 "$WORK/fuzz.log"

if [ "$status" -ne 0 ]; then
  # Keep what reproduces the finding before the scratch folder goes away.
  mkdir -p "$BUILD/artifacts"
  cp "$WORK"/artifacts/* "$WORK/fuzz.log" "$BUILD/artifacts/" 2>/dev/null || true
  echo "ParserFuzz found a problem; inputs kept in $BUILD/artifacts" >&2
fi
exit "$status"
