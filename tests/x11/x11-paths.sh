#!/usr/bin/env bash
# The program on a copy of the demo site on an X server of 1280 x 800, driven by real key and
# mouse events (xdotool, through XTest), without a window manager, with one (openbox), or with
# the keyboard withheld: keys and clicks given while a window the program opened has not got
# the keyboard arrive all the same, a question or refusal takes its answer, and the end signal
# ends the program without asking, also while it holds them. The paths are those where a window
# opened by a click, a double click or a refusal once took no input at all: the stock dialog
# behind a refusal, the departments' question X-10 behind a click on another node, a refusal in
# the hourly rates, the file dialog of a new document link, a refusal in the export into an
# Excel template, and the spare parts of a life record entry after the article selection. Every
# step waits for what the user would wait for: a window's title, the keyboard back with the
# program once a window has gone; the database is checked once the program ended.
# Usage: x11-paths.sh <build folder> <demo database> [openbox | withheld]
# With "withheld" the keyboard stays with the main window whatever the program shows, as a
# window manager that prevents focus stealing keeps it or a remote desktop that never passes it
# on: no window the program opens ever gets it from the window system.
set -euo pipefail
build=$1
demo=$2
mode=${3:-}
wm=
[ "$mode" = openbox ] && wm=openbox
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

for tool in Xvfb xdotool isql-fb flock ${wm}; do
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
# The server stays as it is when its last client leaves: by default it would reset then, and
# refuse whoever connects meanwhile (the program started once more, with no window manager
# and only short-lived xdotool clients on it).
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# The root window, once the server answers.
root=
for _ in $(seq 100); do
  root=$(xdotool search --maxdepth 0 --name "" 2>/dev/null | head -1 || true)
  [ -n "$root" ] && break
  sleep 0.1
done
[ -n "$root" ] || fail "der X-Server $DISPLAY antwortet nicht"
if [ -n "$wm" ]; then
  "$wm" >"$work/wm.log" 2>&1 &
  pids+=($!)
fi

mkdir -p "$work/site/Daten" "$work/home"
cp "$demo" "$work/site/Daten/vexa.fdb"
"$source_dir/scripts/make-demo-site.sh" "$build" "$work/site" >/dev/null
# The document the new link is chosen for, in the documents' folder the file dialog opens at.
touch "$work/site/Daten/Dokumente/Schaltplan.pdf"
export HOME="$work/home"
# A runtime folder of its own: the program runs once per user, and this run is not the user's.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The tests run offscreen; this one on the X server.
unset QT_QPA_PLATFORM
(cd "$work/site" && exec "$build/src/app/vexa") >"$work/vexa.log" 2>&1 &
vexa=$!
pids+=("$vexa")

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

# Whether the keyboard is with the program: on a window of the program, or on no window (the
# root, as a bare X server leaves it when a window closes), where keys go to the window under
# the pointer. A window manager holds it in a window of its own until it hands it on to the
# next window, and keys typed meanwhile go to no window of the program at all.
keyboard() {
  local focus
  focus=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
  [ "$focus" = 1 ] || [ "$focus" = "$root" ] || [ "$(xdotool getwindowpid "$focus" 2>/dev/null)" = "$vexa" ]
}

# Once the keyboard is with the program, as the user sees it before he types: after a window
# has gone, a window manager hands it on a moment later.
typing() {
  local _
  for _ in $(seq 50); do
    keyboard && return 0
    sleep 0.2
  done
  fail "die Tastatur kam nach $1 nicht zum Programm zurück"
}

# Once the window has gone and the keyboard is back with the program.
gone() {
  local _
  for _ in $(seq $((${2:-10} * 5))); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && break
    sleep 0.2
  done
  [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] \
    || fail "\"$1\" nimmt keine Eingabe an: nach ${2:-10} s noch offen"
  typing "\"$1\""
}

# A click at x y in a window, as the user clicks there; twice for a double click. A click at
# the place of the last one within the double-click interval (Qt's 400 ms) is the second click
# of a double click: there, a click waits for that interval to pass.
last_click=0
last_place=
click() {
  local since=$(($(date +%s%3N) - last_click))
  [ "$1 $2 $3" = "$last_place" ] && [ "$since" -lt 500 ] && sleep "0.$(printf %03d $((500 - since)))"
  xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1
  last_click=$(date +%s%3N)
  last_place="$1 $2 $3"
}

# The window's size as WIDTH and HEIGHT, to find what stands at its bottom: a window manager's
# title bar takes its height from the main window and from a dialog sized to the screen.
size() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# The context menu at x y in a window, once it shows under the pointer (a menu is named after
# the program, in a name that a search by name does not read).
menu() {
  xdotool mousemove --window "$1" "$2" "$3" click 3
  for _ in $(seq 50); do
    eval "$(xdotool getmouselocation --shell)"
    if [ "$(xdotool getwindowname "$WINDOW" 2>/dev/null || true)" = "Vexa Professional" ]; then
      echo "$WINDOW"
      return 0
    fi
    sleep 0.2
  done
  fail "kein Kontextmenü nach 10 s"
}

# Once the menu under the pointer has closed.
closed() {
  for _ in $(seq 50); do
    eval "$(xdotool getmouselocation --shell)"
    [ "$WINDOW" != "$1" ] && return 0
    sleep 0.2
  done
  fail "das Kontextmenü nimmt keinen Klick an"
}

# Button `index` of `count` in the program's message box: they stand in one row, 75 wide and
# 15 apart, centred, 53 above the box's bottom.
answer() {
  size "$1"
  click "$1" $(((WIDTH - 90 * $3 + 15) / 2 + 90 * $2 + 37)) $((HEIGHT - 53))
}

# A key that answers a question comes after the user has read it: one typed sooner was meant
# for the field behind the box, and the program drops it.
reads() {
  sleep 0.5
}

# No window of that title shows: a refusal that came back would.
none() {
  [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] \
    || fail "\"$1\" ist wieder offen"
}

# The database, once the program has ended: the embedded engine lets no one else open it before.
sql() {
  isql-fb -q -user SYSDBA "$work/site/Daten/vexa.fdb" <<<"$1" | awk 'NF && $1 !~ /^=/ && $1 !~ /^[A-Z_]+$/ { $1 = $1; print }'
}

# The stock of an article: a number refused in its field, then the booking-out dialog.
stock() {
  click "$main" 80 334 # Lagerverwaltung
  main=$(window "39 Lagerartikel" 60)
  click "$main" 830 162 2 # the row of "Ansaugfilter"
  local dialog refusal question
  dialog=$(window 'Daten von Lagerartikel "Ansaugfilter' 30)
  click "$dialog" 410 385 # Min. Bestand
  xdotool key ctrl+a type 1e15
  xdotool key Tab
  refusal=$(window '^ Fehler$' 10)
  answer "$refusal" 0 1
  gone '^ Fehler$'
  xdotool key ctrl+a type 2
  xdotool key Tab
  click "$dialog" 565 164 # Ausbuchen
  window "Ausbuchen von Artikeln" 20 >/dev/null
  xdotool type 3
  xdotool key Escape
  gone "Ausbuchen von Artikeln"
  click "$dialog" 565 164
  window "Ausbuchen von Artikeln" 20 >/dev/null
  xdotool type 3
  xdotool key Return
  gone "Ausbuchen von Artikeln"
  xdotool key Escape
  question=$(window '^ Warnung$' 10)
  answer "$question" 0 2 # Ja
  gone 'Daten von Lagerartikel "Ansaugfilter'
}

# A department renamed, then at once a click on another node, on "Neu" and a number typed for
# the new cost centre: X-10 asks first, the click on "Neu" meets the window behind it and the
# number comes before anyone could read the question. The question takes its answer all the
# same: a click on "Ja" or "Nein", Return (its first button, "Ja") or Escape (no answer: the
# change is dropped).
department() {
  click "$main" 400 "$1"
  click "$main" 900 132 # Abteilungsname
  xdotool key ctrl+a type "$2"
  click "$main" 393 222 # KOSTENSTELLEN
  click "$main" 531 39 # Neu
  xdotool type 4711
  local question
  question=$(window '^ Best' 10)
  case $3 in
    Ja) answer "$question" 0 2 ;;
    Nein) answer "$question" 1 2 ;;
    *)
      reads
      xdotool key "$3"
      ;;
  esac
  gone '^ Best'
}

departments() {
  size "$main"
  click "$main" 80 $((HEIGHT - 65)) # Organisation / Definitionen
  click "$main" 100 128 # Mitarbeiter / Kostenstellen
  main=$(window "Abteilungen / Mitarbeiter / Kostenstellen" 30)
  department 132 "Brandschutz Nord" Ja
  department 150 "Elektrotechnik Ost" Return
  department 168 "Heizung Nein" Nein
  department 186 "Technik Escape" Escape
  # An hourly rate refused, with keys typed behind the Tab that left it: the refusal comes once,
  # takes "Ok", and the corrected rate is saved.
  click "$main" 390 204 # STUNDENSÄTZE
  click "$main" 1230 141 # "Ansatz pro Std." of the first rate, "Elektriker"
  xdotool type 1e15
  xdotool key Tab
  xdotool type 77
  local refusal
  refusal=$(window '^ Fehler$' 10)
  answer "$refusal" 0 1
  gone '^ Fehler$'
  xdotool type 70
  xdotool key Tab
  click "$main" 562 39 # Sichern
  none '^ Fehler$'
}

# A new document link of the installation: the file dialog opened by a double click on the new
# row's "Neu" takes keys, "Abbrechen" and Escape, and a file chosen by typing its name.
documents() {
  click "$main" 80 31 # Favoriten
  click "$main" 80 223 # Aggregatebaum
  main=$(window "Aggregatedaten bearbeiten" 30)
  click "$main" 1169 106 # Dokumentation
  click "$main" 291 39 # Bearbeiten
  local files context
  context=$(menu "$main" 900 300)
  click "$context" 60 10 # Neues Dokument
  closed "$context"
  click "$main" 1187 168 2 # Neu
  files=$(window '^Neuer Dokumentlink$' 20)
  xdotool type abc
  size "$files"
  click "$files" $((WIDTH - 58)) $((HEIGHT - 24)) # Abbrechen
  gone '^Neuer Dokumentlink$'
  click "$main" 1187 168 2
  window '^Neuer Dokumentlink$' 20 >/dev/null
  xdotool key Escape
  gone '^Neuer Dokumentlink$'
  click "$main" 1187 168 2
  window '^Neuer Dokumentlink$' 20 >/dev/null
  xdotool type Schaltplan.pdf
  xdotool key Return
  gone '^Neuer Dokumentlink$'
  click "$main" 687 39 # Daten sichern
}

# The export into an Excel template: a start row refused, with keys typed behind the Tab; the
# refusal takes one click on "Ok" and does not come back, and the dialog takes its "Abbrechen".
template_export() {
  click "$main" 621 39 # Exportieren Techdaten in Vorlagedatei
  local dialog refusal
  dialog=$(window "^Export von Aggregateinformationen in EXCEL-Vorlage$" 20)
  size "$dialog"
  click "$dialog" 454 $((HEIGHT - 119)) # Startzeile
  xdotool key ctrl+a type 300
  xdotool key Tab
  xdotool type 12
  refusal=$(window '^ Fehler$' 10)
  answer "$refusal" 0 1
  gone '^ Fehler$'
  xdotool type 50
  xdotool key Tab
  size "$dialog"
  click "$dialog" $((WIDTH - 52)) $((HEIGHT - 23)) # Abbrechen
  gone "^Export von Aggregateinformationen"
}

# An article added to a life record entry's spare parts through the article selection, closed
# by a double click on the article's row, and keys typed at once for its quantity: while the
# selection still has the keyboard, or once the window manager has handed it on.
# Usage: spare_part <entry> <its height> <the row's y in the selection> <keys>
spare_part() {
  local context choice
  context=$(menu "$1" 464 $(($2 - 180)))
  click "$context" 100 31 # einzelner Artikel auswählen (Liste oder Baum)
  closed "$context"
  choice=$(window '^Artikelauswahl' 20)
  click "$choice" 320 "$3" 2
  typing "dem Doppelklick in der Artikelauswahl"
  xdotool type "$4"
  gone '^Artikelauswahl'
}

# The spare parts of a life record entry: the first article takes the quantity typed at once;
# the second one a quantity too large, refused when its cell is left and kept there, refused
# once more by "Beenden", then corrected and saved after X-10.
life_record() {
  click "$main" 80 144 # Geplante Aufgaben
  main=$(window "Geplante Aufgaben" 30)
  click "$main" 630 98 2 # the first planned task
  local entry refusal question bottom
  entry=$(window '^Lebenslaufeintrag \[WT\]' 20)
  size "$entry"
  bottom=$HEIGHT
  click "$entry" 133 $((bottom - 302)) # Ersatzteile
  spare_part "$entry" "$bottom" 132 3 # Kabelbinder 200 x 4,8 mm
  xdotool key Tab
  spare_part "$entry" "$bottom" 220 1e15 # Schutzhandschuhe Nitril
  xdotool key Tab
  xdotool type 9
  refusal=$(window '^ Fehler$' 10)
  answer "$refusal" 0 1
  gone '^ Fehler$'
  xdotool key ctrl+a type 4
  click "$entry" 838 $((bottom - 20)) # Beenden
  question=$(window '^ Best' 10)
  answer "$question" 0 2 # Ja
  gone '^ Best'
  gone '^Lebenslaufeintrag \[WT\]'
}

# The end signal while the program holds what was typed for a dialog it is opening.
end_signal() {
  click "$main" 80 334 # Lagerverwaltung
  main=$(window "39 Lagerartikel" 30)
  click "$main" 830 162 2 # the row of "Ansaugfilter"
  xdotool type 1e15
  xdotool key Tab
  xdotool type 777
  kill -TERM "$vexa"
  for _ in $(seq 150); do kill -0 "$vexa" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$vexa" 2>/dev/null && fail "das Programm endet nicht auf das Endesignal"
  wait "$vexa" || true
}

main=$(window "Vexa Professional XE11" 60)
# The keyboard goes back to the main window as soon as the program hands it to another.
if [ "$mode" = withheld ]; then
  (while :; do xdotool windowfocus "$main" 2>/dev/null || true; sleep 0.05; done) &
  pids+=($!)
fi
stock
departments
documents
template_export
life_record
end_signal

read -r minimum stock_left < <(sql "select l.Lag_MBestand, l.Lag_Bestand from LagDaten l join ArtDaten a on a.Art_Id = l.Lag_ArtId
  where a.Art_BstNummer = 'AF-MED-1';")
[ "${minimum%%.*}" = "2" ] || fail "Min. Bestand ist $minimum statt 2: die getippte 2 kam nicht an"
[ "${stock_left%%.*}" = "2" ] || fail "Bestand ist $stock_left statt 2: die getippte 3 kam nicht an"
departments=$(sql "select Grp_Name from GrpDaten order by Grp_Name;" | tr '\n' ';')
[ "$departments" = "Brandschutz Nord;Elektrotechnik Ost;Heizung, Lüftung, Sanitär;Technische Leitung;" ] \
  || fail "Abteilungen $departments: nicht wie auf X-10 geantwortet"
[ "$(sql "select count(*) from KstDaten;")" = 6 ] \
  || fail "eine Kostenstelle kam hinzu: der Klick auf \"Neu\" hinter X-10 wirkte"
rate=$(sql "select Sts_Ansatz from StsDaten where Sts_Name = 'Elektriker';")
[ "${rate%%.*}" = 70 ] || fail "Ansatz ist $rate statt 70: der berichtigte Ansatz kam nicht an"
[ "$(sql "select count(*) from AdoDaten where Ado_LinkDatei = '[DOKPFAD]/Schaltplan.pdf';")" = 1 ] \
  || fail "kein Dokumentlink auf Schaltplan.pdf: der getippte Dateiname kam nicht an"
parts=$(sql "select a.Art_BstNummer, e.Ers_Anzahl from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId
  where a.Art_BstNummer in ('KB-200', 'SH-NIT-L') order by 1;" | tr '\n' ' ')
[ "$parts" = "KB-200 3.000000000000000 SH-NIT-L 4.000000000000000 " ] \
  || fail "Ersatzteile $parts statt Kabelbinder 3 und Schutzhandschuhe 4"
# The end signal while another program on the machine holds the embedded engine's lock that
# its stop waits for: the program ends all the same, once its bound for that stop has passed.
# The engine's lock folder is the test's own, not the one every program on the machine shares.
mkdir "$work/lock"
(cd "$work/site" && FIREBIRD_LOCK="$work/lock" exec "$build/src/app/vexa") >"$work/vexa-locked.log" 2>&1 &
vexa=$!
pids+=("$vexa")
window "Vexa Professional XE11" 60 >/dev/null
exec 4>>"$work/lock/fb_init"
flock -x 4
kill -TERM "$vexa"
for _ in $(seq 150); do kill -0 "$vexa" 2>/dev/null || break; sleep 0.2; done
exec 4>&-
kill -0 "$vexa" 2>/dev/null && fail "das Programm endet nicht auf das Endesignal, während ein anderes die Sperre hält"
wait "$vexa" || true
# A logout: the end signal, and at once the X server goes. The program ends all the same and
# lets go of the embedded engine's lock on the machine.
(cd "$work/site" && exec "$build/src/app/vexa") >"$work/vexa-logout.log" 2>&1 &
vexa=$!
pids+=("$vexa")
window "Vexa Professional XE11" 60 >/dev/null
kill -TERM "$vexa"
kill "${pids[0]}"
for _ in $(seq 150); do kill -0 "$vexa" 2>/dev/null || break; sleep 0.2; done
kill -0 "$vexa" 2>/dev/null && fail "das Programm endet nicht, als mit dem Endesignal der X-Server ging"
wait "$vexa" || true
echo "ok${mode:+ ($mode)} nach $SECONDS s"
