#!/usr/bin/env bash
# Runs private_files.js on device directories the app makes itself, under the
# umasks 022, 000 and 0277, and on a device whose directories already exist
# with a wider mode: what the app makes (the UI log too) is 0700 (directories)
# or 0600 (files), what was there keeps its mode, and SQLite's own files are
# left to the container.
# usage: private_files.sh <app> <bundle dir> <script>
set -uo pipefail
app=$1 bundle=$2 script=$3
source "$(dirname "$0")/bundle_work.sh" private "$bundle" "$script"
failed=0
fail() { echo "$label: $*" >&2; failed=1; }

# run <umask> <device dir> <UI log>
run() {
  (umask "$1" && BRAMBLECOURT_DEVICE_DIR="$2" BRAMBLECOURT_BUNDLE_DIR="$work/bundle" \
    BRAMBLECOURT_UI_LOG="$3" exec timeout 120 "$app" >"$work/stdout" 2>"$work/stderr")
  local status=$?
  cat "$work/stdout"; cat "$work/stderr" >&2
  ((status == 0)) || fail "the app exited with status $status"
}

# check_modes <dir> [<path below dir> <mode>]...: every entry below <dir> (and
# <dir> itself, as ".") has the mode given for it, else 700 or 600.
check_modes() {
  local top=$1 entry relative mode want
  shift
  local -A given=()
  while (($#)); do given[$1]=$2; shift 2; done
  while IFS= read -r -d '' entry; do
    relative=${entry#"$top"}; relative=${relative#/}; relative=${relative:-.}
    case ${relative##*/} in db.sqlite | db.sqlite-*) continue ;; esac
    mode=$(stat -c %a "$entry")
    if [[ -n ${given[$relative]+set} ]]; then want=${given[$relative]}
    elif [[ -d $entry ]]; then want=700
    else want=600; fi
    [[ $mode == "$want" ]] || fail "$relative is $mode, expected $want"
  done < <(find "$top" -print0)
}

# check_made <device dir>: the run made every kind of file, so the modes above were looked at.
check_made() {
  local pattern
  shopt -s nullglob
  for pattern in 'AppGroup/*/ca_cert.pem' 'AppGroup/*/ca_key.key' 'AppGroup/*/child.key' 'AppGroup/*/leaf*.pem' \
                 'AppGroup/*/db.sqlite' 'Preferences/*.json' 'VPN/preferences.json' 'Documents/*.csv' 'tmp/*.har'; do
    local found=($1/$pattern)
    ((${#found[@]} >= 1)) || fail "nothing matches $pattern"
  done
  shopt -u nullglob
}

for mask in 022 000 0277; do
  label="fresh device, umask $mask"
  made="$work/umask-$mask"  # neither it nor the device directory inside it exists yet
  run "$mask" "$made/device" "$made/ui.log"
  check_made "$made/device"
  [[ -s $made/ui.log ]] || fail "nothing reached the UI log"
  check_modes "$made"
done

label="existing wider directories"
device="$work/existing/device"
mkdir -p "$work/existing"
mkdir -m 755 "$device" "$device/Documents" "$device/tmp"
run 022 "$device" "$work/existing/ui.log"
check_made "$device"
check_modes "$device" . 755 Documents 755 tmp 755
exit $failed
