#!/usr/bin/env bash
# The Linux and the Windows build write the same bytes: runs both programs on
# the example panel and on generated ones (tools/make_panel_csv.py) through
# the calibration, the refined calibration, the report (alone and with a
# compared calibration), the ICC export (with and without measurements) and
# the CAL export of every profile, the CGATS patch list and measurements and
# a calibration from them, and compares every file they wrote. The one
# difference allowed is the time that the ICC header (bytes 24 to 35), its
# 'calt' tag (the calibration file's) and a CGATS file's CREATED line carry.
#
#   tools/compare-builds.sh LINUX_PROGRAM WINDOWS_PROGRAM [RUNNER]
#
# RUNNER starts the Windows program (default: tools/wine-run.sh, with the
# caller's WINEPREFIX). Needs python3. Prints one line per panel.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# >= 2)) || { echo "usage: tools/compare-builds.sh LINUX_PROGRAM WINDOWS_PROGRAM [RUNNER]" >&2; exit 2; }
linux=$(realpath "$1")
windows=$(realpath "$2")
runner=${3:-$PWD/tools/wine-run.sh}
make_panel=$PWD/tools/make_panel_csv.py

fail() { echo "compare-builds.sh: FAILED: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lutorix-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The generated panels: seed, then make_panel_csv.py options; "corrections"
# also writes a level-correction file beside the measurements.
panels=(
  "1 corrections"
  "2 --gamma 2.4,2.35,2.5 --noise 0.004"
  "3 corrections --white 0.300,0.320 --black 0.4 --drift 0.03"
  "4 --offset 0.05 --white-luminance 400"
)

# Runs one program (the command in "$@") on the inputs in the working folder.
run_modes() {
  mkdir -p out refined cal &&
    "$@" -c LTX0001 panel.csv out/result &&
    "$@" --refine LTX0001 panel.csv refined/result &&
    "$@" --report panel.csv out/CT.dat report.html &&
    "$@" --report panel.csv refined/CT.dat out/CT.dat compared.html &&
    "$@" --export-icc out/CT.dat "sRGB (Default)" panel.csv panel.icc &&
    "$@" --export-icc refined/gm_1.ini Rec.709 generic.icc &&
    "$@" --export-cal out/gm_1.ini all cal &&
    "$@" --patches --levels 33 patches.ti1 &&
    "$@" --to-ti3 panel.csv panel.ti3 &&
    mkdir -p ti3 && "$@" -c LTX0001 panel.ti3 ti3/result &&
    "$@" --export-icc ti3/CT.dat "sRGB Warm" panel.ti3 ti3.icc
}

compare_panel() {
  local name=$1 inputs=$2
  local side
  for side in linux windows; do
    mkdir -p "$work/$name/$side"
    cp "$inputs"/* "$work/$name/$side/"
  done
  (cd "$work/$name/linux" && run_modes "$linux" </dev/null) || fail "$name: the Linux program failed"
  (cd "$work/$name/windows" && run_modes "$runner" "$windows" </dev/null) ||
    fail "$name: the Windows program failed"
  python3 - "$work/$name/linux" "$work/$name/windows" "$name" <<'PY' || fail "$name: the outputs differ"
import os, sys

sys.path.insert(0, "tools")
import output_masks

linux, windows, name = sys.argv[1:]

def normalised(path):
    return output_masks.masked(path, open(path, "rb").read())

def files(top):
    return sorted(os.path.relpath(os.path.join(d, f), top) for d, _, fs in os.walk(top) for f in fs)

made, differ = files(linux), []
if made != files(windows):
    sys.exit(f"{name}: the files written differ: {sorted(set(made) ^ set(files(windows)))}")
for path in made:
    if normalised(os.path.join(linux, path)) != normalised(os.path.join(windows, path)):
        differ.append(path)
if differ:
    sys.exit(f"{name}: differ: {', '.join(differ)}")
print(f"compare-builds.sh: {name}: {len(made)} files the same")
PY
}

compare_panel example examples
for panel in "${panels[@]}"; do
  read -r seed rest <<<"$panel"
  inputs=$work/inputs-$seed
  mkdir -p "$inputs"
  options=(--seed "$seed" --out "$inputs/panel.csv")
  if [[ $rest == corrections* ]]; then
    options+=(--corrections "$inputs/lxCorrections.csv")
    rest=${rest#corrections}
  fi
  read -r -a extra <<<"$rest"
  python3 "$make_panel" "${options[@]}" "${extra[@]}" || fail "generating panel $seed"
  compare_panel "panel-$seed" "$inputs"
done
echo "compare-builds.sh: passed"
