#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kelvano need, when any is missing.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build pkg-config ccache lld libgtest-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev qt6-multimedia-dev
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n
  libsqlite3-dev sqlite3 libzip-dev libhidapi-dev libjpeg62-turbo-dev
  fonts-dejavu-core xvfb xauth poppler-utils
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  clang libclang-rt-14-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
