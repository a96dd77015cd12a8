#!/usr/bin/env bash
# After exports.js: one CSV in Documents (same minute, same name), HAR files
# in tmp, a share sheet for every export, and the HAR lines on standard output.
set -uo pipefail
work=$1
fail() { echo "exports_check: $*" >&2; exit 1; }
shopt -s nullglob
csv=("$work"/device/Documents/Bramblecourt\ *\ –\ *.csv)
har=("$work"/device/tmp/Bramblecourt\ *\ –\ *.har)
((${#csv[@]} >= 1)) || fail "no CSV file in Documents"
((${#har[@]} >= 1)) || fail "no HAR file in tmp"
for f in "${csv[@]}"; do
  head -c 7 "$f" | grep -q '^Method,' || fail "$f does not start with the header row"
done
for f in "${har[@]}"; do
  node -e 'const d = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
           if (d.log.version !== "1.2" || !Array.isArray(d.log.entries)) process.exit(1);' "$f" ||
    fail "$f is not a HAR 1.2 document"
done
sheets=$(grep -c '"controller":"UIActivityViewController"' "$work/ui.log")
((sheets == 5)) || fail "expected 5 share sheets, the UI log has $sheets"
lines=$(grep -c "^HAR file generated at file://$work/device/tmp/Bramblecourt%20" "$work/stdout")
((lines == 2)) || fail "expected 2 HAR lines on standard output, got $lines"
exit 0
