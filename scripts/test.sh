#!/usr/bin/env bash
# Sets up and runs every test headless: installs missing Debian packages,
# builds, and runs the whole CTest suite (windows on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
