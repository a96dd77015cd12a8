#!/usr/bin/env bash
# Runs the certificate bundle three times on one device: fresh, after the
# authority is placed in Trust/installed/, and after it is placed in Trust/trusted/.
# usage: certificate_trust_flow.sh <app> <bundle dir> <script>
set -uo pipefail
app=$1 bundle=$2 script=$3
source "$(dirname "$0")/bundle_work.sh" certs "$bundle" "$script"
mkdir -p "$work/device"
container="$work/device/AppGroup/group.bramblecourt.group2"
failed=0

run() {  # run <label> <expected installed> <expected trusted> <expected presentations>
  : >"$work/ui.log"
  BRAMBLECOURT_DEVICE_DIR="$work/device" BRAMBLECOURT_BUNDLE_DIR="$work/bundle" BRAMBLECOURT_UI_LOG="$work/ui.log" \
    timeout 120 "$app" >"$work/stdout" 2>"$work/stderr"
  local status=$?
  cat "$work/stdout"; cat "$work/stderr" >&2
  local expected
  expected=$(printf 'createCACertAndKey null\nready true\ninstalled %s\nfully trusted %s\n' "$2" "$3")
  if ((status != 0)); then echo "$1: the app exited with status $status" >&2; failed=1; fi
  if [ "$(cat "$work/stdout")" != "$expected" ]; then echo "$1: unexpected output" >&2; failed=1; fi
  local shown
  shown=$(grep -c '"controller":"SFSafariViewController"' "$work/ui.log")
  if [ "$shown" != "$4" ]; then echo "$1: $shown download pages shown, expected $4" >&2; failed=1; fi
}

run fresh false false 1
grep -q '"url":"http://localhost:16000/Bramblecourt.pem"' "$work/ui.log" || { echo "fresh: wrong page" >&2; failed=1; }
mkdir -p "$work/device/Trust/installed" "$work/device/Trust/trusted"
cp "$container/ca_cert.pem" "$work/device/Trust/installed/"
run installed true false 0
cp "$container/ca_cert.pem" "$work/device/Trust/trusted/"
run trusted true true 0
exit $failed
