#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing:
# the native tool chain and GoogleTest, and for the Windows build the
# mingw-w64 cross compiler, GoogleTest's sources and Wine to run the tests.
# Run as root on Debian 12.
set -euo pipefail

packages=(
  cmake ninja-build g++ libboost-dev libgtest-dev
  g++-mingw-w64-x86-64-posix googletest wine wine64
)

# Each extra test stage in tools/ci lists the packages it needs beside it.
for list in "$(dirname "$0")"/ci/*.packages; do
  [[ -e $list ]] || continue
  while read -r p; do
    [[ -n $p && $p != \#* ]] && packages+=("$p")
  done <"$list"
done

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
