#!/usr/bin/env bash
# Fetches Debian's source package of LittleCMS 2, of the version the Linux
# build uses (the installed liblcms2-dev), into build-deps/, for the Windows
# build to compile (cmake/LittleCMS.cmake); tools/lib/debian-source.bash
# says how it is fetched and checked. Idempotent: prints the unpacked
# folder, fetching only when it is not there yet or holds another version.
#
#   tools/fetch-lcms2.sh          prints the folder, /path/to/repo/build-deps/lcms2
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/debian-source.bash

fail() { echo "fetch-lcms2.sh: $*" >&2; exit 1; }

folder=$PWD/build-deps/lcms2
if made_for_installed liblcms2-dev "$folder/.debian-version"; then
  echo "$folder"
  exit 0
fi
mkdir -p build-deps
fetch_debian_source liblcms2-dev lcms2 "$folder" 2> >(sed 's/^/fetch-lcms2.sh: /' >&2) || exit 1
[[ -f $folder/include/lcms2.h && -d $folder/src ]] || fail "$folder holds no LittleCMS sources"
echo "$folder"
