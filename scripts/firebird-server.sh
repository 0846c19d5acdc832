#!/usr/bin/env bash
# Starts a Firebird 3 server on the loopback address for the multi-user tests, with an
# administrator password made up for this run. Prints the settings as shell assignments
# (VEXA_SERVER, ISC_USER, ISC_PASSWORD); prints nothing and fails when no server can run.
set -euo pipefail

security=/var/lib/firebird/3.0/system/security3.fdb
[ -x /usr/sbin/fbguard ] && [ -f "$security" ] || exit 1

user=SYSDBA
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 16)
marker=/var/lib/firebird/3.0/vexa-test-server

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
SQL
chown firebird:firebird "$security" 2>/dev/null || true

touch "$marker"
if id firebird >/dev/null 2>&1; then
  runuser -u firebird -- /usr/sbin/fbguard -daemon -forever
else
  /usr/sbin/fbguard -daemon -forever
fi

for _ in $(seq 100); do
  if echo "select 1 from rdb\$database;" | isql-fb -q -user "$user" -password "$password" \
       "localhost:employee" >/dev/null 2>&1 || (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
    echo "VEXA_SERVER=localhost"
    echo "ISC_USER=$user"
    echo "ISC_PASSWORD=$password"
    exit 0
  fi
  sleep 0.1
done
exit 1
