#!/usr/bin/env bash
# CI stage: the benchmarks build and run. Builds build-bench (Release) and runs
# every mode once against its floor through tools/bench.sh --smoke, which fails
# when a mode fails, then each benchmark of the program's parts briefly. No
# time is checked: CI machines are too noisy for budgets (tools/bench.sh
# checks them on a quiet machine). Needs the packages in bench.packages.
set -euo pipefail
cd "$(dirname "$0")/../.."

timeout 1200 tools/bench.sh --smoke
timeout 300 build-bench/bench/lutorix_bench --benchmark_min_time=0.01
echo "ci/bench.sh: the program's modes and the benchmarks ran (no timing checked)"
