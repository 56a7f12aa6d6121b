#!/usr/bin/env bash
# Configures and builds Trevolk into ./build (Release with debug info).
# Warnings are errors for the test command and CI (TREVOLK_WERROR=ON, the default
# here); the run command passes TREVOLK_WERROR=OFF so a newer compiler's new
# warning never stops a club from building the program.
set -euo pipefail
cd "$(dirname "$0")/.."
WERROR="${TREVOLK_WERROR:-ON}"
BUILD_DIR="${TREVOLK_BUILD_DIR:-build}"
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" "${GEN[@]}" "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVOLK_WERROR="$WERROR"
else
  cmake -S . -B "$BUILD_DIR" -DTREVOLK_WERROR="$WERROR" >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
