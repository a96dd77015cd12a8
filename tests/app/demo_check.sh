#!/usr/bin/env bash
# Runs the demo as scripts/run-demo does, on a fresh device, and checks that
# every step was done and that each export holds the captured pairs it names.
# usage: demo_check.sh <app> <bundle dir>
set -uo pipefail
app=$1 bundle=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
device=$(mktemp -d "${TMPDIR:-/tmp}/bramblecourt-demo.XXXXXX")
trap 'rm -rf "$device"' EXIT
export LSAN_OPTIONS="suppressions=$root/tests/app-lsan.supp:print_suppressions=0"
output=$("$root/app/demo/run_demo.sh" "$app" "$bundle" "$device" 2>&1)
status=$?
echo "$output"
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }
((status == 0)) || fail "the demo exited with status $status"
grep -qx "Every step was done." <<<"$output" || fail "a step failed"
grep -qx "6 captured pairs in .*/db.sqlite" <<<"$output" || fail "the pairs did not go in"

# Rows of each export, smallest first: the weather app's two pairs, then all six.
shopt -s nullglob
csv=("$device"/Documents/*.csv) har=("$device"/tmp/*.har)
((${#csv[@]} == 2)) || fail "expected two CSV files, found ${#csv[@]}"
((${#har[@]} == 2)) || fail "expected two HAR files, found ${#har[@]}"
rows=$(for file in "${csv[@]}"; do echo $(($(wc -l <"$file") - 1)); done | sort -n | tr '\n' ' ')
[[ $rows == "2 6 " ]] || fail "CSV rows: $rows"
entries=$(for file in "${har[@]}"; do
  sqlite3 :memory: "SELECT json_array_length(readfile('${file//\'/\'\'}'), '\$.log.entries')"
done | sort -n | tr '\n' ' ')
[[ $entries == "2 6 " ]] || fail "HAR entries: $entries"
for file in "${csv[@]}" "${har[@]}"; do
  grep -qF "$file: " <<<"$output" || fail "the listing does not name $file"
done
grep -qF "The simulated device: $device " <<<"$output" || fail "the device directory is not named"
exit $failed
