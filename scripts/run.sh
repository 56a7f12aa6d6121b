#!/usr/bin/env bash
# Sets up and starts Trevolk on the embedded SQLite database:
# installs missing Debian packages, builds, creates trevolk.dat in the
# program folder when it is missing, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
TREVOLK_WERROR=OFF bash scripts/build.sh
APP=build/src/app/trevolk
DB=build/src/app/trevolk.dat
[ -f "$DB" ] || "$APP" --create-database "$DB"
exec "$APP" "$@"
