#!/usr/bin/env bash
# Builds and runs the whole test suite in stages: the native build
# (warnings as errors), the sanitizer build (address and undefined
# behaviour), the thread sanitizer build (calibrations run at once on
# several threads of one process), the Windows build (cross-built with mingw-w64, with
# LittleCMS and SQLite built from Debian's sources by tools/fetch-lcms2.sh and
# tools/fetch-sqlite3.sh, run under
# Wine in a new, throw-away Wine prefix, then compared with the Linux
# program's outputs and packed and run as a ZIP). Each stage's time is
# printed at its end, and the total at the end of all.
#
#   tools/test.sh                     every stage
#   tools/test.sh windows             only the named stages (native, sanitize, threads, windows, extras)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
stages=("$@")
((${#stages[@]})) || stages=(native sanitize threads windows extras)

# Per-test time limits: a Windows test also starts its program under Wine.
native_timeout=300
windows_timeout=120

# The stages run as `if` conditions, where bash ignores `set -e`: every step
# below is chained with && or || return, so that a failed step fails its stage.
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUTORIX_WERROR=ON -DLUTORIX_TESTS=ON "$@" >/dev/null
}

run_suite() {
  local dir=$1 timeout=$2
  shift 2
  configure "$dir" "$@" &&
    cmake --build "$dir" -j "$jobs" &&
    (cd "$dir" && ctest -j "$jobs" --output-on-failure --timeout "$timeout" </dev/null)
}

stage_native() {
  run_suite build "$native_timeout"
}

stage_sanitize() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize "$native_timeout" -DLUTORIX_SANITIZE=ON
}

# The thread sanitizer build holds only the test of runs on several threads
# at once (and what it links): the rest of the suite is single-threaded. Its
# first report fails the stage.
stage_threads() {
  configure build-tsan -DLUTORIX_TSAN=ON &&
    cmake --build build-tsan -j "$jobs" --target concurrency_tests &&
    TSAN_OPTIONS=halt_on_error=1 timeout "$native_timeout" \
      build-tsan/tests/concurrency/concurrency_tests </dev/null
}

# Wine's background processes (wineserver, services, device drivers) keep the
# output streams they were started with: started with the script's own, they
# would hold a pipe open after the script ends and a caller waiting for its
# end would hang. So they start with every stream on /dev/null, the server is
# kept running for the whole stage (one start instead of one per test), and
# it is stopped, with every process of the prefix, when the script exits.
wine_prefix=

# Live processes started in this prefix (Wine's own and any test left over).
wine_processes() {
  local p
  for p in /proc/[0-9]*; do
    grep -qzxF "WINEPREFIX=$wine_prefix" "$p/environ" 2>/dev/null && echo "${p#/proc/}"
  done
  return 0
}

stop_wine() {
  [[ -n $wine_prefix ]] || return 0
  WINEPREFIX=$wine_prefix wineserver -k >/dev/null 2>&1 </dev/null || true
  local tries left=()
  for ((tries = 0; tries < 50; tries++)); do
    mapfile -t left < <(wine_processes)
    ((${#left[@]})) || break
    sleep 0.2
  done
  if ((${#left[@]})); then
    echo "test.sh: ending Wine processes left behind: ${left[*]}" >&2
    kill -9 "${left[@]}" 2>/dev/null || true
  fi
  rm -rf "$wine_prefix"
  wine_prefix=
}
trap stop_wine EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_wine() {
  local tool
  for tool in wine wineserver wineboot x86_64-w64-mingw32-g++-posix; do
    command -v "$tool" >/dev/null || { echo "test.sh: $tool is missing; run tools/setup.sh" >&2; return 1; }
  done
  wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/lutorix-wine.XXXXXX") || return 1
  export WINEPREFIX=$wine_prefix
  export WINEDEBUG=-all
  # No Mono or Gecko: nothing here needs them, and Wine would try to fetch them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  if ! wineserver -p >/dev/null 2>&1 </dev/null ||
    ! timeout 180 wineboot -i >/dev/null 2>&1 </dev/null; then
    echo "test.sh: Wine did not start in $WINEPREFIX" >&2
    return 1
  fi
}

stage_windows() {
  local start=$SECONDS
  local lcms2 sqlite3
  lcms2=$(tools/fetch-lcms2.sh) || return 1
  sqlite3=$(tools/fetch-sqlite3.sh) || return 1
  start_wine || return 1
  echo "test.sh: Wine prefix ready in $((SECONDS - start)) s" >&2
  run_suite build-windows "$windows_timeout" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DLUTORIX_LCMS2=ON -DLUTORIX_LCMS2_SOURCE_DIR="$lcms2" -DLUTORIX_SQLITE3_SOURCE_DIR="$sqlite3" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tools/wine-run.sh" || return 1
  # The same bytes as the Linux program's (built here when the native stage
  # has not run), and the ZIP as a user unpacks it.
  configure build && cmake --build build -j "$jobs" --target lutorix >/dev/null || return 1
  tools/compare-builds.sh build/lutorix build-windows/lutorix.exe </dev/null || return 1
  bash tools/ci/package.sh zip </dev/null || return 1
  stop_wine
}

# The extra stages: each script in tools/ci runs on the native build (the
# report in a browser, exports read back by other programs, fuzzing, the
# benchmarks run once).
stage_extras() {
  local script start
  for script in tools/ci/*.sh; do
    [[ -e $script ]] || continue
    start=$SECONDS
    echo "== extra stage $script" >&2
    bash "$script" </dev/null || { echo "test.sh: $script failed" >&2; return 1; }
    echo "test.sh: $script took $((SECONDS - start)) s" >&2
  done
}

for stage in "${stages[@]}"; do
  stage_start=$SECONDS
  case $stage in
    native | sanitize | threads | windows | extras) ;;
    *) echo "test.sh: unknown stage '$stage' (native, sanitize, threads, windows, extras)" >&2; exit 2 ;;
  esac
  echo "== $stage build" >&2
  if ! "stage_$stage"; then
    echo "test.sh: the $stage stage failed after $((SECONDS - stage_start)) s" >&2
    exit 1
  fi
  echo "test.sh: the $stage stage took $((SECONDS - stage_start)) s" >&2
done
echo "test.sh: every stage passed (${stages[*]}) in $SECONDS s" >&2
