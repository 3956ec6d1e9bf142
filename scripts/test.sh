#!/usr/bin/env bash
# Fresh machine to test results: installs what is missing, builds everything, runs every test
# headless. ctest's summary is the last thing printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
if [[ -x scripts/fuzz.sh && "${KELVANO_SKIP_FUZZ:-0}" != 1 ]]; then
  scripts/fuzz.sh "${KELVANO_FUZZ_SECONDS:-30}"
fi
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 300
