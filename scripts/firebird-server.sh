#!/usr/bin/env bash
# Starts a Firebird 3 server on the loopback address for the multi-user tests, with an
# administrator password made up for this run. Prints the settings as shell assignments
# (VEXA_SERVER, ISC_USER, ISC_PASSWORD, and VEXA_SITE_USER, VEXA_SITE_PASSWORD for a database
# user that is no administrator, as a site's own); prints nothing and fails when no server can run.
#
# firebird-server.sh restart: stops the server that this script started and starts it
# again with the same users (the multi-user tests restart it under load). Fails with 1, leaving
# everything as it is, when the running server is not one this script started, and with 2
# when the server was stopped but does not start again.
# firebird-server.sh stop, then firebird-server.sh start: the two halves of restart, for a
# test that works on while the server is away. start only starts a server that this script
# set up and that is not running.
set -euo pipefail

security=/var/lib/firebird/3.0/system/security3.fdb
[ -x /usr/sbin/fbguard ] && [ -f "$security" ] || exit 1

marker=/var/lib/firebird/3.0/vexa-test-server
pidfile=/run/firebird3.0/vexa-fbguard.pid

# Tests run as root open databases with the embedded engine, which shares its lock folder
# with the server: what they leave there must stay open to the server's group, or every
# login fails with "Error occurred during login".
lockdir=/tmp/firebird

start_guard() {
  mkdir -p "$(dirname "$pidfile")"
  if id firebird >/dev/null 2>&1; then
    if [ -d "$lockdir" ]; then
      # Tests running beside a restart make and remove lock files there all the time; one
      # gone between chgrp's listing and its change needs no group, and must not keep the
      # server from starting.
      chgrp -R firebird "$lockdir" 2>/dev/null || true
      chmod g+s "$lockdir"
    fi
    chown firebird:firebird "$(dirname "$pidfile")"
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$pidfile"
  else
    /usr/sbin/fbguard -daemon -forever -pidfile "$pidfile"
  fi
}

listening() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

wait_until_listening() {
  for _ in $(seq 100); do
    listening && return 0
    sleep 0.1
  done
  return 1
}

stop_server() {
  # The guard writes the pid of its server. Ending the guard ends its server; ending only the
  # server lets the guard take it for a crash and start another, which outlives the guard.
  [ -f "$marker" ] && [ -s "$pidfile" ] || return 1
  server=$(cat "$pidfile")
  [ "$(cat "/proc/$server/comm" 2>/dev/null)" = "firebird" ] || return 1
  guard=$(awk '/^PPid:/ {print $2}' "/proc/$server/status")
  [ "$(cat "/proc/$guard/comm" 2>/dev/null)" = "fbguard" ] || guard=""
  # With the marker set every server here is this script's, a guard's restart included.
  ended() { { [ -z "$guard" ] || ! [ -d "/proc/$guard" ]; } && ! pgrep -x firebird >/dev/null; }
  kill -TERM "${guard:-$server}" 2>/dev/null || true
  for _ in $(seq 100); do
    ended && break
    sleep 0.1
  done
  # A server that is just starting may not heed the request: end the guard first, so that
  # it starts no other, then every server.
  if ! ended; then
    [ -z "$guard" ] || kill -KILL "$guard" 2>/dev/null || true
    pkill -KILL -x firebird 2>/dev/null || true
  fi
  for _ in $(seq 50); do
    ended && break
    sleep 0.1
  done
  for _ in $(seq 100); do
    listening || break
    sleep 0.1
  done
}

start_again() {
  [ -f "$marker" ] && ! pgrep -x firebird >/dev/null || return 1
  start_guard
  wait_until_listening
}

case "${1:-}" in
  restart)
    stop_server || exit 1
    start_again || exit 2
    exit 0 ;;
  stop) stop_server; exit $? ;;
  start) start_again; exit $? ;;
esac

made_up_password() { head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 16; }
user=SYSDBA
password=$(made_up_password)
site_user=VEXA_SITE
site_password=$(made_up_password)

# A server that these tests did not start may be a site's own: leave it alone (CI machines
# have none of that kind).
if pgrep -x firebird >/dev/null && [ ! -f "$marker" ] && [ "${CI:-}" != "true" ]; then
  exit 1
fi

# A running server holds the security database: stop it, set the user, start it again.
pkill -x fbguard 2>/dev/null || true
pkill -x firebird 2>/dev/null || true
for _ in $(seq 50); do pgrep -x firebird >/dev/null || break; sleep 0.1; done

isql-fb -q -user SYSDBA "$security" >/dev/null <<SQL
create or alter user $user password '$password' using plugin Srp;
create or alter user $site_user password '$site_password' using plugin Srp;
SQL
chown firebird:firebird "$security" 2>/dev/null || true

touch "$marker"
start_guard

if wait_until_listening; then
  echo "VEXA_SERVER=localhost"
  echo "ISC_USER=$user"
  echo "ISC_PASSWORD=$password"
  echo "VEXA_SITE_USER=$site_user"
  echo "VEXA_SITE_PASSWORD=$site_password"
  exit 0
fi
exit 1
