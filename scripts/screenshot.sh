#!/usr/bin/env bash
# Makes docs/main-window.png: the program on a fresh demo site under Xvfb, its equipment
# window opened on one installation through the program's own remote-open request.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh

./scripts/install-deps.sh --screenshot
cmake --preset default >/dev/null
cmake --build --preset default --target vexa vexa-db

# A fixed folder, since the status bar shows the database's path.
work=/tmp/vexa-demo
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
./scripts/make-demo-site.sh "$PWD/build" "$work/site"

# Remote open needs the system switch and line 4 of this workstation's start-up configuration.
isql-fb -q -user SYSDBA "$work/site/Daten/vexa.fdb" >/dev/null <<'SQL'
update SysDaten set Sys_ParWert = '1' where Sys_Id = 106;
commit;
SQL
printf '\nPC-Remote\n' >> "$work/site/USER/PfadDB.CFG"

# A home of its own, so that no user's settings or views change the picture.
export HOME="$work/home"
settings="$HOME/.local/share/Corvane/Vexa Professional"
mkdir -p "$settings"
printf '%s\n' '-01' > "$settings/KomFil.Txt"

mkdir -p docs
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  cd "$1/site"
  "$2/build/src/app/vexa" &
  program=$!
  sleep "${VEXA_SCREENSHOT_WAIT:-15}"
  import -window root "$2/docs/main-window.png"
  kill "$program"
  wait "$program" 2>/dev/null || true
' _ "$work" "$PWD"
echo "docs/main-window.png"
