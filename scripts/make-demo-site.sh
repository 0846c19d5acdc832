#!/usr/bin/env bash
# Lays out a start folder with its start-up configuration, a data root and the demo
# database. What exists already is kept: an existing demo database is never overwritten.
set -euo pipefail
build="$1"
site="$2"

mkdir -p "$site/USER" "$site/Daten"
for sub in Profiles Listen ZwImport Logfiles Vorlagen BitMap; do
  mkdir -p "$site/Daten/$sub"
done
# The type icons of the demo data, unless the site has icons of its own.
if [ -z "$(ls -A "$site/Daten/BitMap")" ]; then
  cp "$(dirname "$0")/../db/demo/BitMap/"*.bmp "$site/Daten/BitMap/"
fi
if [ ! -f "$site/Daten/vexa.fdb" ]; then
  "$build/db/vexa-db" create "$site/Daten/vexa.fdb" --demo
fi
# Files for the demo's document links, so that they open (a few are missing on purpose).
if [ ! -d "$site/Daten/Dokumente" ]; then
  "$build/db/vexa-db" documents "$site/Daten/vexa.fdb" "$site/Daten/Dokumente"
fi
if [ ! -f "$site/USER/PfadDB.CFG" ]; then
  printf '%s\n%s\n' "$site/Daten/vexa.fdb" "$site/Daten" > "$site/USER/PfadDB.CFG"
fi
