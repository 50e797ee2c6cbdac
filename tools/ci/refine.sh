#!/usr/bin/env bash
# The refined calibration judged on simulated panels: tools/evaluate_refine.py
# computes --refine and -c calibrations of eight simulated panels under
# instrument and relative noise over three seeds, plays them on the true
# panels and checks the refined ones against the acceptance limits of each
# noise condition (its LIMITS; ramps non-decreasing); tools/white_bound.py
# shows how well any fit of such readings can know the white; and
# tools/evaluate_ranges.py checks how often the report's likely ranges hold
# the true panels' white and mean grey, on panels of fifteen kinds.
# Runs from the top of the repository after the normal build (with
# LittleCMS found, for the judge refine_evaluate); the packages are in
# tools/ci/refine.packages. Idempotent; about 25 s on two cores.
#   tools/ci/refine.sh                  uses build/
#   LUTORIX_BUILD=dir tools/ci/refine.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${LUTORIX_BUILD:-build}
for program in "$build/lutorix" "$build/tests/refine/refine_evaluate"; do
  if [[ ! -x $program ]]; then
    echo "refine.sh: $program is missing; build first (cmake --build $build)" >&2
    echo "refine.sh: FAILED"
    exit 1
  fi
done
if timeout 300 python3 tools/evaluate_refine.py --build "$build" --check &&
  timeout 60 python3 tools/white_bound.py --draws 20 &&
  timeout 180 python3 tools/evaluate_ranges.py --build "$build" --check; then
  echo "refine.sh: passed"
else
  echo "refine.sh: FAILED"
  exit 1
fi
