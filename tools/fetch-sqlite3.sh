#!/usr/bin/env bash
# Fetches Debian's source package of SQLite, of the version the Linux build
# uses (the installed libsqlite3-dev), into build-deps/, and makes its
# amalgamation (sqlite3.c and sqlite3.h, the form SQLite is compiled in
# elsewhere) with SQLite's own build: its configure script and make, which
# build and run its generators (lemon and others, with this machine's C
# compiler, and scripts of tclsh). The Windows build compiles that file
# (cmake/Databases.cmake). tools/lib/debian-source.bash says how the
# source is fetched and checked. Idempotent: prints the folder holding
# sqlite3.c, making it only when it is not there yet or is of another
# version.
#
#   tools/fetch-sqlite3.sh        prints the folder, /path/to/repo/build-deps/sqlite3
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/debian-source.bash

fail() { echo "fetch-sqlite3.sh: $*" >&2; exit 1; }

folder=$PWD/build-deps/sqlite3
stamp=$folder/.debian-version  # the Debian version made there
if made_for_installed libsqlite3-dev "$stamp" && [[ -f $folder/sqlite3.c ]]; then
  echo "$folder"
  exit 0
fi
for tool in cc make tclsh; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run tools/setup.sh"
done
mkdir -p build-deps
source_dir=$PWD/build-deps/sqlite3-source
fetch_debian_source libsqlite3-dev sqlite3 "$source_dir" 2> >(sed 's/^/fetch-sqlite3.sh: /' >&2) || exit 1
rm -rf "$folder"
mkdir -p "$folder/make"
(cd "$folder/make" && "$source_dir/configure" --disable-tcl >configure.log 2>&1 &&
  make sqlite3.c sqlite3.h >make.log 2>&1) ||
  fail "SQLite's amalgamation was not made: $(tail -3 "$folder"/make/*.log)"
mv "$folder/make/sqlite3.c" "$folder/make/sqlite3.h" "$folder/"
mv "$source_dir/.debian-version" "$stamp"
rm -rf "$folder/make" "$source_dir"
echo "$folder"
