#!/usr/bin/env bash
# Runs one test bundle in the app on a fresh device directory.
# usage: run_bundle_test.sh <app> <bundle dir> <script> [--device-json F] [--expect-output F] [--expect-fail]
#        [--check S]   (S runs with the work directory, holding device/, ui.log and stdout, before it goes)
set -uo pipefail
app=$1 bundle=$2 script=$3
shift 3
# An empty bundle argument would copy the whole file system below.
[[ -n "$bundle" && -d "$bundle" ]] || { echo "no bundle directory \"$bundle\"" >&2; exit 2; }
device_json="" expect_output="" expect_fail=0 check=""
while (($#)); do
  case "$1" in
    --device-json) device_json=$2; shift 2 ;;
    --expect-output) expect_output=$2; shift 2 ;;
    --expect-fail) expect_fail=1; shift ;;
    --check) check=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bramblecourt-js.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/device" "$work/bundle"
cp -R "$bundle"/. "$work/bundle/"
cp "$script" "$work/bundle/main.jsbundle"
[ -n "$device_json" ] && cp "$device_json" "$work/device/device.json"

# See app-lsan.supp: only the app's own VM is excused.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/app-lsan.supp:print_suppressions=0"
BRAMBLECOURT_DEVICE_DIR="$work/device" BRAMBLECOURT_BUNDLE_DIR="$work/bundle" \
  BRAMBLECOURT_UI_LOG="$work/ui.log" BRAMBLECOURT_TEST_WORK="$work" \
  timeout 120 "$app" >"$work/stdout" 2>"$work/stderr"
status=$?
cat "$work/stdout"
cat "$work/stderr" >&2

if ((expect_fail)); then
  ((status != 0 && status != 124)) || { echo "expected a failing run, got status $status" >&2; exit 1; }
else
  ((status == 0)) || { echo "the app exited with status $status" >&2; exit 1; }
fi
if [ -n "$expect_output" ]; then
  diff -u "$expect_output" "$work/stdout" || { echo "standard output differs from $expect_output" >&2; exit 1; }
fi
if [ -n "$check" ]; then
  "$check" "$work" || { echo "check $check failed" >&2; exit 1; }
fi
exit 0
