#!/usr/bin/env bash
# Times every mode of the program on the example panel against its floor and
# prints a table: the mode's median time, the floor's, the median of their
# per-round ratios, and the mode's peak memory (maximum resident set size).
#
# The floor of a mode is the work no implementation can avoid: start one
# process that reads the mode's inputs and writes files of the size of its
# outputs. It is `cp` of the inputs and of the outputs of a first run of the
# mode into a folder of its own. Mode and floor are timed with hyperfine in
# rounds, side by side, so that a change in the machine's load between rounds
# touches both; the ratio of a mode is the median of the per-round ratios.
#
# Budgets: every mode within 1.5 x its floor, -r within 2 x; peak memory
# under 8 MiB. Exits 1 when a mode is over budget.
#
#   tools/bench.sh                      every mode, 10 rounds of 10 runs
#   tools/bench.sh r c                  the named modes only (ids in the table)
#   tools/bench.sh --rounds 20 --runs 20
#   tools/bench.sh --smoke              one short round, budgets not checked
#   tools/bench.sh --realtime           runs timed under real-time priority (root):
#                                       on a shared machine, other work then
#                                       cannot take the processor mid-run
#   tools/bench.sh lot [--panels N]     the lot alone (below); N 10000 by default
#
# The lot (id "lot"): N simulated panels (tools/make_panel_csv.py with
# instrument noise, seeded; a few hundred distinct ones copied under further
# names) calibrated once by `--lot IN OUT --jobs 2` (with verdicts and the
# summary) and once by one `-c` and one `--report` process per panel (the
# work the lot's verdicts need: the calibration and its likely ranges), two
# panels at a time (`xargs -P 2`), then by `--lot --jobs 1`, then by
# `--lot --jobs 2 --db` into a new SQLite file. Each is run once, one after
# the other; the ratio is the xargs time over the --jobs 2 time. Budget: at
# least 1.2 x, the lot with --db at most 1.2 times the lot without, and the
# lot's peak memory under 64 MiB. --smoke makes it 300 panels, budget not
# checked.
#
# Builds a Release build in build-bench (with the benchmarks of the program's
# parts, build-bench/bench/lutorix_bench) and works in build-bench/run. Needs
# the packages in tools/ci/bench.packages; as root it installs the missing
# ones, otherwise it names them.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=10
runs=10
warmup=2
smoke=0
panels=
realtime=()
wanted=()
while (($#)); do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --smoke) smoke=1; rounds=1; runs=2; warmup=0; shift ;;
    --realtime) realtime=(chrt -f 10); shift ;;
    --panels) panels=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "bench.sh: unknown option '$1'" >&2; exit 2 ;;
    *) wanted+=("$1"); shift ;;
  esac
done

time_budget=1.5
ini_time_budget=2.0
memory_budget_kib=8192

# id | command words after the program | inputs | outputs. Paths are relative
# to the mode's own folder, where its inputs are copied first; "source/" holds
# the binary measurement files.
modes=(
  "f|-f panel.csv|panel.csv lxCorrections.csv|gm_1.ini"
  "f-out|-f panel.csv out|panel.csv lxCorrections.csv|out/gm_1.ini"
  "x|-x LTX0001 panel.csv out/result|panel.csv lxCorrections.csv|out/CT.dat"
  "c|-c LTX0001 panel.csv out/result|panel.csv lxCorrections.csv|out/CT.dat out/gm_1.ini"
  "a|-a LTX0001 panel.csv out/result|panel.csv lxCorrections.csv|out/CT.dat out/gm_1.ini"
  "b|-b source|source/LCD_B.dat source/LCD_C.dat|gm_1.ini"
  "b-out|-b source out|source/LCD_B.dat source/LCD_C.dat|out/gm_1.ini"
  "d|-d source out/result|source/LCD_B.dat source/LCD_C.dat|out/CT.dat"
  "v|-v source out/result|source/LCD_B.dat source/LCD_C.dat|out/CT.dat"
  "z|-z source out/result|source/native.bin source/adj.bin|out/CT.dat"
  "w|-w LTX0001 panel.csv out/LCD_B.dat|panel.csv lxCorrections.csv|out/LCD_B.dat out/LCD_C.dat"
  "u|-u LTX0001 panel.csv out/native.bin|panel.csv lxCorrections.csv|out/native.bin out/adj.bin"
  "q|-q source out/panel.csv|source/native.bin|out/panel.csv"
  "k|-k CT.dat out/gm_1.ini|CT.dat|out/gm_1.ini"
  "r|-r gm_1.ini|gm_1.ini|CT.dat"
)

fail() {
  echo "bench.sh: $*" >&2
  exit 2
}

ids="$(printf '%s\n' "${modes[@]}" | cut -d'|' -f1 | tr '\n' ' ')lot "
for id in "${wanted[@]}"; do
  [[ " $ids" == *" $id "* ]] || fail "no mode '$id' (the modes: $ids)"
done

install_packages() {
  local missing=() p
  while read -r p; do
    [[ -n $p ]] || continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done <tools/ci/bench.packages
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || fail "missing packages: ${missing[*]} (as root: apt-get install ${missing[*]})"
  echo "bench.sh: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
}

# The program and the benchmarks of its parts (build-bench/bench/lutorix_bench).
build() {
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUTORIX_TESTS=OFF \
    -DLUTORIX_BENCH=ON >/dev/null
  cmake --build build-bench >/dev/null
}

# The inputs every mode draws from: the example panel, its binary forms and a
# calibration made from it.
prepare_inputs() {
  local set=$work/inputs
  mkdir -p "$set/dat" "$set/bin" "$set/cal"
  cp examples/panel.csv examples/lxCorrections.csv "$set/"
  "$lutorix" -w LTX0001 "$set/panel.csv" "$set/dat/LCD_B.dat"
  "$lutorix" -u LTX0001 "$set/panel.csv" "$set/bin/native.bin"
  "$lutorix" -c LTX0001 "$set/panel.csv" "$set/cal/result"
  cp "$set"/dat/* "$set"/bin/* "$set"/cal/* "$set/"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Prints "<mode median s> <floor median s> <median ratio>" for one mode folder.
time_mode() {
  local command=$1 floor=$2 round mode_times=() floor_times=() ratios=() csv=$work/round.csv
  for ((round = 1; round <= rounds; ++round)); do
    # Alternate which of the two runs first, so neither always follows the other.
    local first=("-n" mode "$command") second=("-n" floor "$floor")
    ((round % 2)) || { first=("-n" floor "$floor"); second=("-n" mode "$command"); }
    # Its warnings about outliers are expected on a busy machine: shown only
    # when it fails.
    "${realtime[@]}" hyperfine -N --style none --warmup "$warmup" --runs "$runs" --export-csv "$csv" \
      "${first[@]}" "${second[@]}" >/dev/null 2>"$work/hyperfine.err" ||
      { cat "$work/hyperfine.err" >&2; fail "hyperfine failed on: $command"; }
    local m f
    m=$(awk -F, '$1 == "mode" {print $4}' "$csv")
    f=$(awk -F, '$1 == "floor" {print $4}' "$csv")
    mode_times+=("$m")
    floor_times+=("$f")
    ratios+=("$(awk -v m="$m" -v f="$f" 'BEGIN {print m / f}')")
  done
  echo "$(printf '%s\n' "${mode_times[@]}" | median)" \
    "$(printf '%s\n' "${floor_times[@]}" | median)" \
    "$(printf '%s\n' "${ratios[@]}" | median)"
}

# The largest maximum resident set size of three runs, in KiB.
peak_memory() {
  local words=("$@") i peak=0 kib
  for i in 1 2 3; do
    /usr/bin/time -f %M -o "$work/memory.txt" "$lutorix" "${words[@]}" >/dev/null
    kib=$(tail -n 1 "$work/memory.txt")
    ((kib > peak)) && peak=$kib
  done
  echo "$peak"
}

machine() {
  local cpu memory
  cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
  memory=$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)
  echo "machine: ${cpu:-unknown CPU}, $(nproc) cores, $memory;" \
    "$(. /etc/os-release && echo "$PRETTY_NAME"), kernel $(uname -r)"
}

# Prints "<seconds> <peak KiB>" of one run of the command line, which must
# exit 0 (or 5 for a lot with a panel out of its tolerances).
timed_run() {
  local status=0
  /usr/bin/time -f '%e %M' -o "$work/lot-time.txt" "$@" >/dev/null 2>"$work/lot-run.err" || status=$?
  ((status == 0 || status == 5 || status == 6)) || { cat "$work/lot-run.err" >&2; fail "failed ($status): $*"; }
  tail -n 1 "$work/lot-time.txt"
}

# The lot against one process per panel; false when over budget.
bench_lot() {
  local count=${panels:-10000} distinct lot=$work/lot i
  ((smoke)) && count=${panels:-300}
  distinct=$((count < 200 ? count : 200))
  mkdir -p "$lot/in"
  python3 - "$lot/in" "$distinct" "$count" <<'PY' || fail "cannot generate the lot's panels"
import shutil, sys
sys.path.insert(0, "tools")
import make_panel_csv
folder, distinct, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for seed in range(1, distinct + 1):
    make_panel_csv.main(["--out", f"{folder}/p{seed}.csv", "--seed", str(seed),
                         "--noise-floor", "0.02,0.01,0.04"])
for i in range(distinct + 1, count + 1):
    shutil.copyfile(f"{folder}/p{(i - 1) % distinct + 1}.csv", f"{folder}/p{i}.csv")
PY
  # The single-panel commands get their output folders made beforehand.
  (cd "$lot/in" && ls) | sed 's/\.csv$//' >"$lot/names.txt"
  sed "s|^|$lot/single/|" "$lot/names.txt" | xargs mkdir -p

  local lot2 single lot1
  read -r -a lot2 <<<"$(timed_run "${realtime[@]}" "$lutorix" --lot "$lot/in" "$lot/out2" --jobs 2)"
  read -r -a single <<<"$(timed_run "${realtime[@]}" xargs -P 2 -I{} -a "$lot/names.txt" \
    sh -c "\"\$0\" -c {} \"$lot/in/{}.csv\" \"$lot/single/{}/result\" &&
      \"\$0\" --report \"$lot/in/{}.csv\" \"$lot/single/{}/CT.dat\" \"$lot/single/{}/report.html\"" \
    "$lutorix")"
  read -r -a lot1 <<<"$(timed_run "${realtime[@]}" "$lutorix" --lot "$lot/in" "$lot/out1" --jobs 1)"
  read -r -a lotdb <<<"$(timed_run "${realtime[@]}" "$lutorix" --lot "$lot/in" "$lot/outdb" --jobs 2 \
    --db "$lot/lots.sqlite")"
  # A folder per panel beside the summary files and the journal.
  [[ $(find "$lot/out2" -mindepth 1 -maxdepth 1 -type d | wc -l) -eq $count ]] ||
    fail "--lot did not write every panel"

  local verdict=ok ratio dbratio peak=${lot2[1]}
  ((lot1[1] > peak)) && peak=${lot1[1]}
  ((lotdb[1] > peak)) && peak=${lotdb[1]}
  ratio=$(awk -v s="${single[0]}" -v l="${lot2[0]}" 'BEGIN {printf "%.2f", s / l}')
  dbratio=$(awk -v d="${lotdb[0]}" -v l="${lot2[0]}" 'BEGIN {printf "%.2f", d / l}')
  awk -v r="$ratio" 'BEGIN {exit !(r < 1.2)}' && verdict=over
  awk -v r="$dbratio" 'BEGIN {exit !(r > 1.2)}' && verdict=over
  ((peak >= 65536)) && verdict=over
  ((smoke)) && verdict=-
  echo "lot: $count panels ($distinct distinct)"
  awk -v s="${single[0]}" -v a="${lot2[0]}" -v b="${lot1[0]}" -v d="${lotdb[0]}" -v n="$count" \
    -v r="$ratio" -v dr="$dbratio" -v p="$peak" -v v="$verdict" 'BEGIN {
      printf "  -c and --report per panel, xargs -P 2  %7.1f s  %6.2f ms/panel\n", s, s * 1000 / n
      printf "  --lot --jobs 2                        %8.1f s  %6.2f ms/panel\n", a, a * 1000 / n
      printf "  --lot --jobs 1                        %8.1f s  %6.2f ms/panel\n", b, b * 1000 / n
      printf "  --lot --jobs 2 --db (SQLite)          %8.1f s  %6.2f ms/panel\n", d, d * 1000 / n
      printf "  ratio %.2fx (budget 1.2x), with --db %.2f of the time (budget 1.2), lot peak memory %.1f MiB (budget 64 MiB)  %s\n", r, dr, p / 1024, v }'
  [[ $verdict != over ]]
}

install_packages
command -v hyperfine >/dev/null && [[ -x /usr/bin/time ]] || fail "hyperfine or /usr/bin/time is missing"
build
lutorix=$PWD/build-bench/lutorix
work=$PWD/build-bench/run
rm -rf "$work"
mkdir -p "$work"
prepare_inputs

machine
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg);" \
  "$rounds rounds of $runs runs (after $warmup warm-up runs) per mode and floor" \
  "${realtime[*]:+at real-time priority}"
printf '%-6s %-36s %9s %9s %7s %7s %9s  %s\n' mode command median floor ratio budget memory verdict
over=()
for entry in "${modes[@]}"; do
  IFS='|' read -r id args inputs outputs <<<"$entry"
  if ((${#wanted[@]})) && [[ " ${wanted[*]} " != *" $id "* ]]; then continue; fi
  folder=$work/$id
  mkdir -p "$folder/out" "$folder/source" "$folder/floor"
  for input in $inputs; do cp "$work/inputs/$(basename "$input")" "$folder/$input"; done
  read -r -a words <<<"$args"
  # The first run makes the outputs the floor copies, and must succeed.
  (cd "$folder" && "$lutorix" "${words[@]}") || fail "lutorix $args failed"
  for output in $outputs; do [[ -f $folder/$output ]] || fail "lutorix $args did not write $output"; done

  budget=$time_budget
  [[ $id == r ]] && budget=$ini_time_budget
  timing=$(cd "$folder" && time_mode "'$lutorix' $args" "cp $inputs $outputs floor/")
  read -r mode_s floor_s ratio <<<"$timing"
  peak=$(cd "$folder" && peak_memory "${words[@]}")

  verdict=ok
  if awk -v r="$ratio" -v b="$budget" 'BEGIN {exit !(r > b)}' || ((peak >= memory_budget_kib)); then
    verdict=over
    over+=("$id")
  fi
  ((smoke)) && verdict=-
  awk -v id="$id" -v cmd="$args" -v m="$mode_s" -v f="$floor_s" -v r="$ratio" -v b="$budget" \
    -v p="$peak" -v v="$verdict" 'BEGIN {
      printf "%-6s %-36s %6.1f ms %6.1f ms %6.2fx %6.1fx %5.1f MiB  %s\n", id, cmd, m * 1000,
        f * 1000, r, b, p / 1024, v }'
done
if ((${#wanted[@]} == 0)) || [[ " ${wanted[*]} " == *" lot "* ]]; then
  bench_lot || over+=(lot)
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

if ((smoke)); then
  echo "bench.sh: smoke run done, budgets not checked"
elif ((${#over[@]})); then
  echo "bench.sh: over budget: ${over[*]}"
  exit 1
else
  echo "bench.sh: every mode within budget"
fi
