#!/usr/bin/env bash
# The export stage: interoperability of --export-cal and --export-icc with
# Argyll's tools (iccvcgt, iccdump; Debian package argyll), and --info on one
# file of every kind (the exports included) and on every file of tests/data/bad/, each of whose
# output `python3 -m json.tool` must accept. Runs from the repo root after
# the normal build (folder `build`, or $LUTORIX_BUILD), as root: the Argyll
# tools run in a private mount namespace (tests/export/argyll_sandbox.sh).
# Idempotent; each step is bounded in time.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${LUTORIX_BUILD:-build}

fail() { echo "export.sh: FAILED: $*" >&2; exit 1; }

for tool in iccvcgt iccdump unshare python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (see tools/ci/export.packages)"
done
[[ -f $build/build.ninja || -f $build/Makefile ]] || fail "no build in $build; build first"

timeout 900 cmake --build "$build" --target lutorix argyll_tests export_tests info_tests >/dev/null ||
  fail "building the export tests"

# Argyll must really run here: a skipped test counts as a failure.
(cd "$build" && LUTORIX_REQUIRE_ARGYLL=1 timeout 300 \
  ctest -R '^(ArgyllInterop|ExportOptions|IccProfile|Inspect)\.' --output-on-failure --timeout 120 </dev/null) ||
  fail "the export and --info tests"

# --info on one file of every kind (made by the program itself) and on the
# bad-input corpus: always one JSON document, or the one-line error and exit 2.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lutorix=$(realpath "$build/lutorix")
cp examples/panel.csv examples/lxCorrections.csv "$work/"
(
  cd "$work"
  mkdir out
  "$lutorix" -c LTX0001 panel.csv out/result
  "$lutorix" -w LTX0001 panel.csv LCD_B.dat
  "$lutorix" -u LTX0001 panel.csv native.bin
  "$lutorix" --export-cal out/CT.dat "sRGB Warm" warm.cal
  "$lutorix" --export-icc out/CT.dat "sRGB Warm" panel.csv warm.icc
) || fail "making the sample files"
# The exports are told as what they are, and --text sums up without JSON.
for export in warm.cal:"CAL file" warm.icc:"ICC profile"; do
  "$lutorix" --info "$work/${export%%:*}" | python3 -c '
import json, sys
doc = json.load(sys.stdin)
assert doc["kind"] == sys.argv[1] and doc["failed_checks"] == 0, doc["kind"]
assert doc["profiles"][0]["name"] == "sRGB Warm", doc["profiles"][0]["name"]' "${export#*:}" ||
    fail "--info ${export%%:*}: not read as a ${export#*:} of sRGB Warm"
  "$lutorix" --info "$work/${export%%:*}" --text | grep -q '^profile sRGB Warm (type 5' ||
    fail "--info ${export%%:*} --text"
done
checked=0
mapfile -t bad < <(find tests/data/bad -type f ! -name '*.py' | sort)
for file in "$work"/out/CT.dat "$work"/out/gm_1.ini "$work"/LCD_B.dat "$work"/LCD_C.dat \
  "$work"/warm.cal "$work"/warm.icc \
  "$work"/native.bin "$work"/adj.bin "$work"/panel.csv "$work"/lxCorrections.csv "${bad[@]}"; do
  set +e
  timeout 30 "$lutorix" --info "$file" >"$work/info.json" 2>"$work/info.err"
  code=$?
  set -e
  if ((code == 0)); then
    python3 -m json.tool "$work/info.json" >/dev/null || fail "--info $file: output is not JSON"
  elif ((code == 2)); then
    [[ $(wc -l <"$work/info.err") -eq 1 ]] || fail "--info $file: exit 2 without one error line"
  else
    fail "--info $file: exit code $code"
  fi
  checked=$((checked + 1))
done
echo "export.sh: Argyll interoperability and --info on $checked files passed"
