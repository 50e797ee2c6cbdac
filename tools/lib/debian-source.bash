# Fetches a Debian source package, of the version of an installed package
# built from it, and unpacks it (for the Windows build to compile what the
# Linux build links). apt fetches it through a list of sources and a lists
# folder of its own, so the machine's apt configuration and package lists
# stay as they were; it checks the package's signatures with the machine's
# Debian keyring and the files' checksums, and dpkg-source (dpkg-dev)
# unpacks it.
#
#   source tools/lib/debian-source.bash
#   fetch_debian_source INSTALLED SOURCE FOLDER
#     INSTALLED  the installed binary package whose version is fetched (liblcms2-dev)
#     SOURCE     its source package (lcms2)
#     FOLDER     where the source is unpacked; removed first
# Fails (status 1, one line on standard error) when it cannot.
#
#   made_for_installed INSTALLED STAMP
#     true when the file STAMP holds the installed version of INSTALLED:
#     what was fetched (or made from it) is current

fetch_debian_source() {
  local installed=$1 source=$2 folder=$3 version deps apt_dir dsc unpacked
  version=$(dpkg-query -W -f='${Version}' "$installed" 2>/dev/null) ||
    { echo "$installed is not installed; run tools/setup.sh" >&2; return 1; }
  command -v dpkg-source >/dev/null ||
    { echo "dpkg-source is missing (Debian: dpkg-dev); run tools/setup.sh" >&2; return 1; }
  deps=$(dirname "$folder")
  apt_dir=$deps/apt-$source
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
  local apt_options=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
  )
  # apt downloads as its own unprivileged user where there is one.
  mkdir -p "$apt_dir/download"
  if id _apt >/dev/null 2>&1; then chown -R _apt "$apt_dir"; fi
  apt-get "${apt_options[@]}" update -qq </dev/null >/dev/null ||
    { echo "apt could not read the source lists" >&2; return 1; }
  (cd "$apt_dir/download" &&
    apt-get "${apt_options[@]}" source -qq --download-only "$source=$version" </dev/null >/dev/null) ||
    { echo "apt could not fetch the source of $source $version" >&2; return 1; }
  dsc=$(ls "$apt_dir"/download/"${source}"_*.dsc)
  # apt has checked the files against the signed lists; dpkg-source checks
  # them again and would only add that it has no keyring for the uploader's
  # own signature, so its words are shown only when it fails.
  dpkg-source --no-copy -x "$dsc" "$folder" >"$apt_dir/unpack.log" 2>&1 ||
    { echo "dpkg-source could not unpack $dsc: $(tail -3 "$apt_dir/unpack.log")" >&2; return 1; }
  unpacked=$(dpkg-parsechangelog -l "$folder/debian/changelog" -S Version)
  [[ $unpacked == "$version" ]] ||
    { echo "the source unpacked is $source $unpacked, $installed is $version" >&2; return 1; }
  echo "$version" >"$folder/.debian-version"
  rm -rf "$apt_dir"
}

made_for_installed() {
  local installed=$1 stamp=$2 version
  version=$(dpkg-query -W -f='${Version}' "$installed" 2>/dev/null) || return 1
  [[ -f $stamp && $(<"$stamp") == "$version" ]]
}
