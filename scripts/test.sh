#!/usr/bin/env bash
# Sets up and runs every test headless: installs missing Debian packages,
# builds, starts a throwaway PostgreSQL on 127.0.0.1 (the tests of the server
# engine use it) and runs the whole CTest suite (windows on the offscreen
# platform). The server is stopped and its folder removed however the run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
RAIZ="$(pwd)"
bash scripts/deps.sh
bash scripts/build.sh
PG_PASTA="$(mktemp -d "${TMPDIR:-/tmp}/trevolk-pg.XXXXXX")"
termina() {
  bash "$RAIZ/scripts/pg-test-server.sh" stop "$PG_PASTA" || true
  rm -rf "$PG_PASTA"
}
trap termina EXIT
bash scripts/pg-test-server.sh start "$PG_PASTA"
# shellcheck disable=SC1091
source "$PG_PASTA/env.sh"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
