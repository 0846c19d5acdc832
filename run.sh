#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo site once and starts the program in it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/build-env.sh

./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target vexa vexa-db

demo="$PWD/demo"
./scripts/make-demo-site.sh "$PWD/build" "$demo"
cd "$demo"
exec "$OLDPWD/build/src/app/vexa" "$@"
