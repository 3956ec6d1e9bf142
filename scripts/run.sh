#!/usr/bin/env bash
# Fresh machine to running program: installs what is missing, builds, starts Kelvano on its
# embedded default database (created on first start in the per-user data folder).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh Kelvano
exec "${BUILD_DIR:-build}/bin/Kelvano" "$@"
