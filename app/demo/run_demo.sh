#!/usr/bin/env bash
# The demo on one simulated device: the app makes the shared database, the
# captured pairs go in as the tunnel extension would put them (through its own
# SQLite connection), the demo bundle runs, and the export files are listed
# with the rows each holds. Exits with the demo bundle's status.
# usage: run_demo.sh <app> <bundle dir> <device dir>
set -uo pipefail
app=$1 bundle=$2 device=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v sqlite3 >/dev/null || { echo "the demo needs the sqlite3 shell (scripts/setup installs it)" >&2; exit 2; }

echo "== The app makes the shared database on first use =="
first=$(mktemp -d "${TMPDIR:-/tmp}/bramblecourt-first-run.XXXXXX")
trap 'rm -rf "$first"' EXIT
cp "$here/create_store.js" "$first/main.jsbundle"
BRAMBLECOURT_DEVICE_DIR="$device" BRAMBLECOURT_BUNDLE_DIR="$first" "$app" || exit

databases=("$device"/AppGroup/*/db.sqlite)
database=${databases[0]}
[ -f "$database" ] || { echo "no db.sqlite in $device/AppGroup" >&2; exit 1; }
echo
echo "== The tunnel extension records captured pairs =="
sqlite3 -bail "$database" <"$here/captured_pairs.sql" || exit
echo "$(sqlite3 "$database" 'SELECT count(*) FROM HttpPairs') captured pairs in $database"
echo

BRAMBLECOURT_DEVICE_DIR="$device" BRAMBLECOURT_BUNDLE_DIR="$bundle" "$app"
status=$?

echo
echo "== Export files =="
shopt -s nullglob
for file in "$device"/Documents/*.csv; do
  echo "$file: $(($(wc -l <"$file") - 1)) rows after the header row"
done
for file in "$device"/tmp/*.har; do
  quoted=${file//\'/\'\'}
  echo "$file: $(sqlite3 :memory: "SELECT json_array_length(readfile('$quoted'), '\$.log.entries')") entries"
done
echo
echo "The simulated device: $device (db.sqlite, the certificates, the exports and the settings)"
exit $status
