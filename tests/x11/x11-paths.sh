#!/usr/bin/env bash
# The program on a copy of the demo site on an X server of 1280 x 800, driven by real key and
# mouse events (xdotool, through XTest), without a window manager or with one (openbox): keys
# and clicks given while a window the program opened has not got the keyboard arrive all the
# same, and the end signal ends the program without asking, also while it holds them. Every
# step waits for what the user would wait for: a window's title, then the database.
# Usage: x11-paths.sh <build folder> <demo database> [openbox]
set -euo pipefail
build=$1
demo=$2
wm=${3:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

for tool in Xvfb xdotool isql-fb ${wm}; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool fehlt (scripts/install-deps.sh)" >&2
    [ "${CI:-}" = "true" ] && exit 1
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
# A program that does not end on the signal is killed: left running, it would keep the
# embedded engine's lock and stop every other program on the machine from opening a database.
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 50); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.2
  done
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FEHLER nach $SECONDS s: $*" >&2
  exit 1
}

# The display number comes from the server itself: several of these tests run beside each other.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
if [ -n "$wm" ]; then
  "$wm" >"$work/wm.log" 2>&1 &
  pids+=($!)
fi

mkdir -p "$work/site/Daten" "$work/home"
cp "$demo" "$work/site/Daten/vexa.fdb"
"$source_dir/scripts/make-demo-site.sh" "$build" "$work/site" >/dev/null
export HOME="$work/home"
# A runtime folder of its own: the program runs once per user, and this run is not the user's.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The tests run offscreen; this one on the X server.
unset QT_QPA_PLATFORM
(cd "$work/site" && exec "$build/src/app/vexa") >"$work/vexa.log" 2>&1 &
vexa=$!
pids+=($vexa)

# The first window whose title matches, once it shows (waiting up to $2 seconds).
window() {
  local id
  for _ in $(seq $((${2:-30} * 5))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$vexa" 2>/dev/null || fail "das Programm endete, während \"$1\" erwartet wurde"
    sleep 0.2
  done
  fail "kein Fenster \"$1\" nach ${2:-30} s"
}

# Once the window has gone; the X server hands its keyboard to the next window a moment later
# (without a window manager only when the program asks it to), and keys typed before that go
# to no window of the program at all.
gone() {
  for _ in $(seq $((${2:-10} * 5))); do
    if [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ]; then
      sleep 0.3
      return 0
    fi
    sleep 0.2
  done
  fail "\"$1\" nimmt keine Eingabe an: nach ${2:-10} s noch offen"
}

# A click at x y in a window, as the user clicks there; twice for a double click.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1
}

sql() {
  isql-fb -q -user SYSDBA "$work/site/Daten/vexa.fdb" <<<"$1" | awk 'NF && $1 !~ /^=/ && $1 !~ /^[A-Z_]+$/'
}

main=$(window "Vexa Professional XE11" 60)
click "$main" 80 334 # Lagerverwaltung
main=$(window "39 Lagerartikel" 60)

# The stock of an article: a number refused in its field, then the booking-out dialog.
click "$main" 830 178 2
stock=$(window 'Daten von Lagerartikel "Ansaugfilter' 30)
click "$stock" 410 385 # Min. Bestand
xdotool key ctrl+a type 1e15
xdotool key Tab
refusal=$(window '^ Fehler$' 10)
click "$refusal" 299 82 # Ok
gone '^ Fehler$'
xdotool key ctrl+a type 2
xdotool key Tab
click "$stock" 565 144 # Ausbuchen
window "Ausbuchen von Artikeln" 20 >/dev/null
xdotool type 3
xdotool key Escape
gone "Ausbuchen von Artikeln"
click "$stock" 565 144
window "Ausbuchen von Artikeln" 20 >/dev/null
xdotool type 3
xdotool key Return
gone "Ausbuchen von Artikeln"
xdotool key Escape
question=$(window '^ Warnung$' 10)
click "$question" 254 82 # Ja
gone 'Daten von Lagerartikel "Ansaugfilter'

# The end signal while the program holds what was typed for a dialog it is opening.
click "$main" 830 178 2
xdotool type 1e15
xdotool key Tab
xdotool type 777
kill -TERM "$vexa"
for _ in $(seq 150); do kill -0 "$vexa" 2>/dev/null || break; sleep 0.2; done
kill -0 "$vexa" 2>/dev/null && fail "das Programm endet nicht auf das Endesignal"
wait "$vexa" || true

read -r minimum stock_left < <(sql "select l.Lag_MBestand, l.Lag_Bestand from LagDaten l join ArtDaten a on a.Art_Id = l.Lag_ArtId
  where a.Art_BstNummer = 'AF-MED-1';")
[ "${minimum%%.*}" = "2" ] || fail "Min. Bestand ist $minimum statt 2: die getippte 2 kam nicht an"
[ "${stock_left%%.*}" = "2" ] || fail "Bestand ist $stock_left statt 2: die getippte 3 kam nicht an"
echo "ok${wm:+ (mit $wm)}"
