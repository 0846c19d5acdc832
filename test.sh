#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/build-env.sh

./scripts/install-deps.sh

start=$(date +%s)
cmake --preset default >/dev/null
cmake --build --preset default
built=$(date +%s)

set +e
QT_QPA_PLATFORM=offscreen ctest --preset default -j "$(nproc)"
status=$?
set -e
done=$(date +%s)
echo "Build: $((built - start)) s, tests: $((done - built)) s"
exit $status
