#!/usr/bin/env bash
# Installs the Debian packages Trevolk needs to build, run and test.
# Only missing packages are installed; needs root or sudo when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  libgl-dev
  libsqlite3-dev libsodium-dev libarchive-dev libcurl4-openssl-dev
  sqlite3
  postgresql postgresql-client
  qt6-translations-l10n
  cups-client xdg-utils
  poppler-utils unrtf python3 python3-openpyxl
  qt6-httpserver-dev qt6-websockets-dev qt6-charts-dev libqt6opengl6-dev libqrencode-dev chromium
  python3-pyftpdlib
  libqt6sql6-odbc tdsodbc unixodbc
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
