#!/usr/bin/env bash
# Installs the Debian packages that are missing. Run as root on Debian 12.
#
#   tools/setup.sh           everything the whole test suite needs (tools/test.sh)
#   tools/setup.sh program   only what building and running the program needs
#
# The program needs the native tool chain, Boost, nlohmann/json,
# LittleCMS, SQLite and libpq's header (the PostgreSQL client library itself
# is loaded only by a run that names a PostgreSQL database). The tests add
# GoogleTest, dpkg-dev (the Debian package, and LittleCMS's and SQLite's
# sources for the Windows build), make and tclsh (SQLite's own build makes
# the file the Windows build compiles), the mingw-w64 cross compiler,
# GoogleTest's sources and Wine for the Windows build, and the packages each
# extra test stage in tools/ci lists beside it.
set -euo pipefail

program=(cmake ninja-build g++ libboost-dev liblcms2-dev nlohmann-json3-dev libsqlite3-dev libpq-dev)
tests=(libgtest-dev dpkg-dev g++-mingw-w64-x86-64-posix googletest wine wine64 make tcl)

case ${1:-all} in
  program) packages=("${program[@]}") ;;
  all)
    packages=("${program[@]}" "${tests[@]}")
    for list in "$(dirname "$0")"/ci/*.packages; do
      [[ -e $list ]] || continue
      while read -r p; do
        [[ -n $p && $p != \#* ]] && packages+=("$p")
      done <"$list"
    done
    ;;
  *) echo "setup.sh: unknown set '$1' (program, or nothing for everything)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi
