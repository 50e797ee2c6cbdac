#!/usr/bin/env bash
# Fuzzes every reader of the program with libFuzzer under the address and
# undefined-behaviour sanitizers: builds the fuzz targets with clang in
# build-fuzz, makes seed inputs from the example panel and the broken inputs
# of tests/data/bad, replays tests/data/bad through each target (the
# regression cases of earlier findings), then fuzzes each target for a
# bounded time, two at a time on two cores.
#
#   tools/ci/fuzz.sh                         CI smoke: 30 s per target
#   FUZZ_SECONDS=3600 tools/ci/fuzz.sh       an hour per target
#   FUZZ_RUNS=1000000 tools/ci/fuzz.sh       a fixed number of executions
#   tools/ci/fuzz.sh gm_ini_fuzz ...         only the named targets
#
# Each target keeps its growing corpus in build-fuzz/fuzz-corpus/<target>
# between runs. A finding (crash, sanitizer report, leak, timeout, or a
# failed check of the target) is saved in build-fuzz/fuzz-findings/<target>/
# and ends the script with a non-zero status; the target's log is in
# build-fuzz/fuzz-logs/<target>.log. Reproduce a finding with
#   build-fuzz/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

build=$root/build-fuzz
seconds=${FUZZ_SECONDS:-30}
runs=${FUZZ_RUNS:-}
parallel=${FUZZ_JOBS:-$(nproc)}
all_targets=(measurement_csv_fuzz corrections_csv_fuzz dat_source_fuzz bin_source_fuzz ct_dat_fuzz
  gm_ini_fuzz cgats_fuzz)
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")

# The broken inputs of tests/data/bad each target replays and starts from.
bad_folder() {
  case $1 in
    measurement_csv_fuzz) echo measurement ;;
    corrections_csv_fuzz) echo corrections ;;
    dat_source_fuzz) echo dat ;;
    bin_source_fuzz) echo bin ;;
    ct_dat_fuzz) echo ctdat ;;
    gm_ini_fuzz) echo ini ;;
    cgats_fuzz) echo cgats ;;
    *) echo "fuzz.sh: unknown target '$1' (${all_targets[*]})" >&2; return 1 ;;
  esac
}
for t in "${targets[@]}"; do bad_folder "$t" >/dev/null; done

# A smaller quarantine than the default keeps the memory the runs touch, and
# with it the time each run takes, small (use-after-free is still caught);
# without allocation stacks every allocation is cheaper. Run a finding again
# with the default options for a report with allocation stacks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

start=$SECONDS
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (see fuzz.packages)" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUTORIX_FUZZ=ON -DLUTORIX_TESTS=OFF -DLUTORIX_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets lutorix -j "$(nproc)" >/dev/null
echo "fuzz.sh: built in $((SECONDS - start)) s" >&2

# Seeds: the example panel in every form the program reads, made by the
# program itself, and the broken inputs.
seeds=$build/fuzz-seeds
make_seeds() {
  local gen=$seeds/generated lutorix=$build/lutorix
  rm -rf "$seeds" && mkdir -p "$gen/empty" "$gen/seven"
  "$lutorix" -c ABC1234 examples/panel.csv "$gen/result"   # CT.dat, gm_1.ini
  "$lutorix" -a ABC1234 examples/panel.csv "$gen/seven/result"
  "$lutorix" -w ABC1234 examples/panel.csv "$gen/panel.dat"  # panel.dat, LCD_C.dat
  "$lutorix" -u ABC1234 examples/panel.csv "$gen/panel.bin"  # panel.bin, adj.bin
  "$lutorix" -q "$gen/panel.bin" "$gen/dump.csv"
  (cd "$gen" && "$lutorix" -b empty template.ini >/dev/null 2>&1) || true  # the built-in template
  # -d delivers the template with exit 2, as CT.dat in the folder of its
  # output: a folder of its own keeps the computed CT.dat above.
  mkdir -p "$gen/template"
  (cd "$gen" && "$lutorix" -d empty template/result >/dev/null 2>&1) || true
  [[ ! -f $gen/template/CT.dat ]] || mv "$gen/template/CT.dat" "$gen/template.dat"

  local t
  for t in "${all_targets[@]}"; do mkdir -p "$seeds/$t"; done
  # The length, or a reserved byte the readers ignore, picks a target's mode:
  # each seed comes in every variant.
  local s=$seeds/measurement_csv_fuzz
  cp examples/panel.csv "$s/panel.csv" && cp "$gen/dump.csv" "$s/dump.csv"
  printf '\n' | cat examples/panel.csv - >"$s/panel-1.csv"
  printf '\n\n' | cat examples/panel.csv - >"$s/panel-2.csv"
  s=$seeds/corrections_csv_fuzz
  cp examples/lxCorrections.csv "$s/sixteen.csv"
  printf '\n' | cat examples/lxCorrections.csv - >"$s/sixteen-1.csv"
  cut -d, -f1-8 examples/lxCorrections.csv >"$s/eight.csv"
  printf '\n' | cat "$s/eight.csv" - >"$s/eight-1.csv"
  s=$seeds/dat_source_fuzz
  cat "$gen/panel.dat" "$gen/LCD_C.dat" >"$s/with-corrections.dat"
  cp "$gen/panel.dat" "$s/alone.dat"
  python3 - "$s" <<'PY'
import sys, pathlib
folder = pathlib.Path(sys.argv[1])
for name in ("with-corrections.dat", "alone.dat"):
    data = bytearray((folder / name).read_bytes())
    data[20] = 1  # the reserved byte: odd runs -v
    (folder / ("odd-" + name)).write_bytes(bytes(data))
PY
  s=$seeds/bin_source_fuzz
  cat "$gen/panel.bin" "$gen/adj.bin" >"$s/with-corrections.bin"
  cat "$gen/panel.bin" <(head -c 288 "$gen/adj.bin") >"$s/half-corrections.bin"
  python3 - "$s" <<'PY'
import sys, pathlib
folder = pathlib.Path(sys.argv[1])
data = bytearray((folder / "with-corrections.bin").read_bytes())
data[768] = 1  # the trailer's last byte: odd runs -q
(folder / "odd-with-corrections.bin").write_bytes(bytes(data))
PY
  s=$seeds/ct_dat_fuzz
  cp "$gen/CT.dat" "$s/computed.dat" && cp "$gen/seven/CT.dat" "$s/seven-bit.dat"
  [[ ! -f $gen/template.dat ]] || cp "$gen/template.dat" "$s/template.dat"
  s=$seeds/gm_ini_fuzz
  cp "$gen/gm_1.ini" "$s/printed.ini"
  # Every section with the ends of each ramp: small enough for -max_len.
  grep -Ev '^(Red|Green|Blue)\[([89]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-3])\]=' \
    "$gen/gm_1.ini" >"$s/compact.ini"
  [[ ! -f $gen/template.ini ]] || cp "$gen/template.ini" "$s/template.ini"
  # dispread's form of the example panel, the program's own, and a denser
  # set of levels (the example's readings at every level of a .ti1 of 33).
  s=$seeds/cgats_fuzz
  cp tests/data/cgats/panel.ti3 "$s/dispread.ti3"
  "$lutorix" --to-ti3 examples/panel.csv "$s/own.ti3"
  printf '\n' | cat "$s/own.ti3" - >"$s/own-1.ti3"
  printf '\n\n' | cat "$s/own.ti3" - >"$s/own-2.ti3"
  "$lutorix" --patches --levels 33 "$s/patches.ti1"
  for t in "${all_targets[@]}"; do
    cp -r "tests/data/bad/$(bad_folder "$t")/." "$seeds/$t/" 2>/dev/null || true
  done
}
make_seeds

# Replays the broken inputs: each must run through without a finding.
for t in "${targets[@]}"; do
  folder=tests/data/bad/$(bad_folder "$t")
  [[ -d $folder ]] || continue
  mapfile -t files < <(find "$folder" -type f | sort)
  ((${#files[@]})) || continue
  if ! "$build/fuzz/$t" -close_fd_mask=3 "${files[@]}" >"$build/fuzz-replay-$t.log" 2>&1; then
    tail -n 30 "$build/fuzz-replay-$t.log" >&2
    echo "fuzz.sh: $t failed on an input of $folder (log: $build/fuzz-replay-$t.log)" >&2
    exit 1
  fi
done
echo "fuzz.sh: replayed tests/data/bad through ${#targets[@]} targets" >&2

mkdir -p "$build/fuzz-logs"
fuzz_one() {
  local t=$1 corpus=$build/fuzz-corpus/$1 findings=$build/fuzz-findings/$1
  mkdir -p "$corpus" "$findings"
  local options=(-max_total_time="$seconds")
  [[ -z $runs ]] || options=(-runs="$runs")
  # A whole gm_1.ini is 106 KB and every run parses it; mutating the compact
  # seed's 16 KB finds the same paths many times faster.
  [[ $t != gm_ini_fuzz ]] || options+=(-max_len=16384)
  "$build/fuzz/$t" "${options[@]}" -timeout=30 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds/$t" >"$build/fuzz-logs/$t.log" 2>&1
}

failed=()
pids=()
names=()
wait_one() {
  local i=$1
  if ! wait "${pids[$i]}"; then failed+=("${names[$i]}"); fi
}
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do sleep 1; done
  fuzz_one "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do wait_one "$i"; done

# The last value a sed expression picks from a target's log.
from_log() { sed -n "$2" "$build/fuzz-logs/$1.log" | tail -n 1; }
for t in "${targets[@]}"; do
  executed=$(from_log "$t" 's/^stat::number_of_executed_units: *//p')
  took=$(from_log "$t" 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p')
  rate=$(from_log "$t" 's/^stat::average_exec_per_sec: *//p')
  echo "fuzz.sh: $t: ${executed:-?} executions in ${took:-?} s (${rate:-?} a second)" >&2
done
if ((${#failed[@]})); then
  for t in "${failed[@]}"; do
    echo "== $t" >&2
    grep -E "ERROR|runtime error|fuzz target:|Test unit written" "$build/fuzz-logs/$t.log" | head -n 20 >&2 || true
  done
  echo "fuzz.sh: findings in ${failed[*]} (see $build/fuzz-findings, $build/fuzz-logs)" >&2
  exit 1
fi
echo "fuzz.sh: no finding in ${#targets[@]} targets, $((SECONDS - start)) s in all" >&2
