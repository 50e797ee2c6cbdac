#!/usr/bin/env bash
# Fetches Debian's source package of LittleCMS 2, of the version the Linux
# build uses (the installed liblcms2-dev), into build-deps/, for the Windows
# build to compile (cmake/LittleCMS.cmake). apt fetches it through a list of
# sources and a lists folder of its own, so the machine's apt configuration
# and package lists stay as they were; it checks the package's signatures
# with the machine's Debian keyring and the files' checksums, and dpkg-source
# (dpkg-dev) unpacks it. Idempotent: prints the unpacked folder, fetching
# only when it is not there yet or holds another version.
#
#   tools/fetch-lcms2.sh          prints the folder, /path/to/repo/build-deps/lcms2
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "fetch-lcms2.sh: $*" >&2; exit 1; }

version=$(dpkg-query -W -f='${Version}' liblcms2-dev 2>/dev/null) ||
  fail "liblcms2-dev is not installed; run tools/setup.sh"
deps=$PWD/build-deps
folder=$deps/lcms2
stamp=$folder/.debian-version  # the Debian version unpacked there

if [[ -f $stamp && $(<"$stamp") == "$version" ]]; then
  echo "$folder"
  exit 0
fi
command -v dpkg-source >/dev/null || fail "dpkg-source is missing (Debian: dpkg-dev); run tools/setup.sh"

apt_dir=$deps/apt
rm -rf "$apt_dir" "$folder"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/sources.list.d/debian-sources.sources" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_options=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
)
# apt downloads as its own unprivileged user where there is one.
mkdir -p "$apt_dir/download"
if id _apt >/dev/null 2>&1; then chown -R _apt "$apt_dir"; fi
apt-get "${apt_options[@]}" update -qq </dev/null >/dev/null ||
  fail "apt could not read the source lists"
(cd "$apt_dir/download" &&
  apt-get "${apt_options[@]}" source -qq --download-only "lcms2=$version" </dev/null >/dev/null) ||
  fail "apt could not fetch the source of lcms2 $version"
dsc=$(ls "$apt_dir"/download/lcms2_*.dsc)
# apt has checked the files against the signed lists; dpkg-source checks them
# again and would only add that it has no keyring for the uploader's own
# signature, so its words are shown only when it fails.
dpkg-source --no-copy -x "$dsc" "$folder" >"$apt_dir/unpack.log" 2>&1 ||
  fail "dpkg-source could not unpack $dsc: $(tail -3 "$apt_dir/unpack.log")"
[[ -f $folder/include/lcms2.h && -d $folder/src ]] || fail "$folder holds no LittleCMS sources"
unpacked=$(dpkg-parsechangelog -l "$folder/debian/changelog" -S Version)
[[ $unpacked == "$version" ]] || fail "the source unpacked is lcms2 $unpacked, liblcms2-dev is $version"
echo "$version" >"$stamp"
rm -rf "$apt_dir"
echo "$folder"
