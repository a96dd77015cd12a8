#!/usr/bin/env bash
# Runs a bundle that exits while other queues still work, many times, each on a
# fresh device: every run must end with the status the bundle gave.
# usage: exit_while_working.sh <app> <bundle dir> <script> <runs>
set -uo pipefail
app=$1 bundle=$2 script=$3 runs=$4
source "$(dirname "$0")/bundle_work.sh" exit "$bundle" "$script"
failed=0
for ((i = 1; i <= runs; ++i)); do
  rm -rf "$work/device"
  mkdir -p "$work/device"
  BRAMBLECOURT_DEVICE_DIR="$work/device" BRAMBLECOURT_BUNDLE_DIR="$work/bundle" BRAMBLECOURT_UI_LOG="$work/ui.log" \
    timeout 120 "$app" >"$work/stdout" 2>"$work/stderr"
  status=$?
  if ((status != 0)); then
    cat "$work/stdout"; cat "$work/stderr" >&2
    echo "run $i: the app exited with status $status" >&2
    failed=1
  fi
done
exit $failed
