#!/usr/bin/env bash
# The packages as a user gets them. On the native build (folder `build`, or
# $LUTORIX_BUILD): CPack makes the Debian package, which must declare
# LittleCMS and the C++ runtime; it is unpacked into a temporary root
# (dpkg-deb -x), the installed program calibrates the installed example and
# writes the same files as the build's program, and the installed manual page
# reads without a warning (man --warnings) and names every option of --help
# and every mode of the README. With `zip`, on the Windows build
# (folder `build-windows`, or $LUTORIX_BUILD): CPack makes the ZIP, which is
# unpacked, and its lutorix.exe calibrates its example under Wine (RUNNER,
# default tools/wine-run.sh, with the caller's WINEPREFIX). Idempotent.
#
#   tools/ci/package.sh              the Debian package
#   tools/ci/package.sh zip [RUNNER] the Windows ZIP
set -euo pipefail
cd "$(dirname "$0")/../.."
kind=${1:-deb}

fail() { echo "package.sh: FAILED: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lutorix-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Builds the package of the build folder $1 with CPack's generator $2 into
# $work/package and prints its path.
make_package() {
  local build=$1 generator=$2
  [[ -f $build/CMakeCache.txt ]] || fail "no build in $build; build first"
  timeout 600 cmake --build "$build" --target lutorix >/dev/null || fail "building $build"
  (cd "$build" && timeout 300 cpack -G "$generator" -B "$work/package" >"$work/cpack.log" 2>&1) ||
    fail "cpack -G $generator: $(tail -5 "$work/cpack.log")"
  find "$work/package" -maxdepth 1 -type f -name "lutorix[-_]*" | head -1
}

# Calibrates the example in the folder $1 (panel.csv and lxCorrections.csv)
# with the command "${@:2}", and checks the result against the build's own
# program on the same inputs.
calibrate_example() {
  local examples=$1
  shift
  mkdir -p "$work/run/out" "$work/expected/out"
  cp "$examples/panel.csv" "$examples/lxCorrections.csv" "$work/run/"
  (cd "$work/run" && "$@" -c LTX0001 panel.csv out/result </dev/null) ||
    fail "the installed program did not calibrate the example"
  cp "$examples/panel.csv" "$examples/lxCorrections.csv" "$work/expected/"
  (cd "$work/expected" && "$native" -c LTX0001 panel.csv out/result </dev/null) ||
    fail "$native did not calibrate the example"
  cmp "$work/run/out/CT.dat" "$work/expected/out/CT.dat" && cmp "$work/run/out/gm_1.ini" "$work/expected/out/gm_1.ini" ||
    fail "the installed program's calibration differs from $native's"
}

case $kind in
  deb)
    build=${LUTORIX_BUILD:-build}
    native=$(realpath "$build/lutorix")
    for tool in dpkg-deb dpkg-shlibdeps man; do
      command -v "$tool" >/dev/null || fail "$tool is missing (see tools/ci/package.packages)"
    done
    deb=$(make_package "$build" DEB)
    [[ $deb == *.deb ]] || fail "cpack made no Debian package"
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in liblcms2-2 libstdc++6; do
      [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
    done
    root=$work/root
    dpkg-deb -x "$deb" "$root"
    for file in usr/bin/lutorix usr/share/man/man1/lutorix.1 usr/share/doc/lutorix/README.md \
      usr/share/doc/lutorix/examples/panel.csv; do
      [[ -f $root/$file ]] || fail "the package holds no /$file"
    done
    calibrate_example "$root/usr/share/doc/lutorix/examples" "$root/usr/bin/lutorix"
    # The manual page names every option --help names and every mode of the
    # README's table of modes.
    page=$root/usr/share/man/man1/lutorix.1
    helped=$("$native" --help | grep -oE '^  --[a-z-]+' | tr -d ' ' | sort -u)
    paged=$(grep -oE '^\.BI? \\-\\-[a-z\\-]+' "$page" | sed -E 's/^\.BI? //; s/\\//g' | sort -u)
    # (The page may name more: --text, a word of --info's line.)
    missing=$(comm -23 <(echo "$helped") <(echo "$paged"))
    [[ -z $missing ]] || fail "lutorix.1 does not name $(echo $missing) (--help does)"
    modes=$(sed -n '/^## Modes/,/^## /p' README.md | grep -oE '^\| `lutorix -[a-z] ' | grep -oE '\-[a-z]' | sort -u)
    paged=$(grep -oE '^\.BI \\-[a-z] ' "$page" | grep -oE '\-[a-z]' | sort -u)
    [[ -n $modes && $modes == "$paged" ]] || fail "lutorix.1 names the modes $(echo $paged), the README $(echo $modes)"
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
      fail "man cannot read lutorix.1"
    [[ -z $warnings ]] || fail "man --warnings on lutorix.1:"$'\n'"$warnings"
    echo "package.sh: $(basename "$deb") (Depends: $depends) installs a working program and manual page"
    ;;
  zip)
    build=${LUTORIX_BUILD:-build-windows}
    runner=${2:-$PWD/tools/wine-run.sh}
    native=$(realpath "${LUTORIX_NATIVE:-build/lutorix}")
    [[ -x $native ]] || fail "$native is missing: the native program checks the ZIP's result"
    zip=$(make_package "$build" ZIP)
    [[ $zip == *.zip ]] || fail "cpack made no ZIP"
    (cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
    top=$work/$(basename "$zip" .zip)
    for file in lutorix.exe README.md examples/panel.csv examples/lxCorrections.csv; do
      [[ -f $top/$file ]] || fail "the ZIP holds no $file"
    done
    calibrate_example "$top/examples" "$runner" "$top/lutorix.exe"
    echo "package.sh: $(basename "$zip") holds lutorix.exe, the README and the examples; the example calibrates under Wine"
    ;;
  *) fail "unknown kind '$kind' (deb, zip)" ;;
esac
