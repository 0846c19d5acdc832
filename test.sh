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

# The multi-user tests need a Firebird server; they skip themselves without VEXA_SERVER.
# Installing and starting it needs root (or sudo without a password).
server_missing=0
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo -n"
server_env=""
if { [ -z "$as_root" ] || sudo -n true 2>/dev/null; } \
   && ./scripts/install-deps.sh --server >/dev/null \
   && server_env=$($as_root ./scripts/firebird-server.sh) && [ -n "$server_env" ]; then
  while IFS='=' read -r key value; do
    case "$key" in VEXA_SERVER | ISC_USER | ISC_PASSWORD | VEXA_SITE_USER | VEXA_SITE_PASSWORD) export "$key=$value" ;; esac
  done <<<"$server_env"
  echo "Firebird-Server auf $VEXA_SERVER: Mehrbenutzertests laufen"
else
  echo "Kein Firebird-Server: Mehrbenutzertests werden übersprungen"
  if [ "${CI:-}" = "true" ]; then server_missing=1; fi
fi

set +e
QT_QPA_PLATFORM=offscreen ctest --preset default -j "$(nproc)"
status=$?
set -e
done=$(date +%s)
echo "Build: $((built - start)) s, tests: $((done - built)) s"
if [ "$server_missing" -eq 1 ] && [ "$status" -eq 0 ]; then
  echo "CI: ohne Firebird-Server fehlen die Mehrbenutzertests" >&2
  status=1
fi
exit $status
