# Sourced by the runners that start the app themselves: makes the work
# directory $work, removed on exit, holding the app bundle in $work/bundle with
# the test script as its main.jsbundle, and excuses the app's own VM to LSan
# (see app-lsan.supp).
# usage: source bundle_work.sh <name> <bundle dir> <script>
work=$(mktemp -d "${TMPDIR:-/tmp}/bramblecourt-$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bundle"
cp -R "$2"/. "$work/bundle/"
cp "$3" "$work/bundle/main.jsbundle"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/app-lsan.supp:print_suppressions=0"
