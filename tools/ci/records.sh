#!/usr/bin/env bash
# The production records on a real PostgreSQL server: starts Debian's
# server as an unprivileged user (nobody, when run as root) on a temporary
# data folder, listening on a Unix socket in that folder and on a free
# loopback port, and runs every test of the records that needs one: the
# store's and --history's tests on PostgreSQL (several writers at once, a
# newer schema), a role that signs in with a password over TCP (a wrong
# password; the default TLS check against a server without TLS), and a run
# killed at random moments then resumed: by the test tool and by a real lot
# (--lot --db), and two lots writing at once. The tests must run, not skip. The
# server is stopped and its folder removed on every way out.
#
# Run from the top of the repository after the normal build (build/,
# with its tests); the packages are in tools/ci/records.packages.
#   tools/ci/records.sh              uses build/
#   LUTORIX_BUILD=dir tools/ci/records.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${LUTORIX_BUILD:-build}
fail() {
  echo "records.sh: FAILED: $*" >&2
  exit 1
}

for program in "$build/lutorix" "$build/tests/records/records_tests" "$build/tests/records/records_cli_tests" \
  "$build/tests/records/record_writer"; do
  [[ -x $program ]] || fail "$program is missing; build the program and its tests first"
done
bin=$(find /usr/lib/postgresql -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -1)
[[ -n $bin && -x $bin/initdb ]] || fail "PostgreSQL's server is missing; install the packages of tools/ci/records.packages"
command -v psql >/dev/null || fail "psql is missing"

# The server refuses to run as root.
as_server() {
  if ((EUID == 0)); then runuser -u nobody -- "$@"; else "$@"; fi
}

work=$(mktemp -d "${TMPDIR:-/tmp}/lutorix-records.XXXXXX")
started=
stop() {
  if [[ -n $started ]]; then
    as_server "$bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

chmod 711 "$work"
mkdir "$work/data" "$work/socket"
if ((EUID == 0)); then chown nobody "$work/data" "$work/socket"; fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')

start=$SECONDS
# Local connections are trusted (the tests' own role, which makes their
# databases); TCP ones sign in with a password.
as_server "$bin/initdb" -D "$work/data" -U lutorix_admin --auth-local=trust --auth-host=scram-sha-256 \
  --no-locale -E UTF8 -N >"$work/initdb.log" 2>&1 || fail "initdb failed: $(tail -3 "$work/initdb.log")"
as_server "$bin/pg_ctl" -D "$work/data" -l "$work/data/server.log" -w -t 60 \
  -o "-k $work/socket -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=40" \
  start >/dev/null || fail "the server did not start: $(tail -5 "$work/data/server.log" 2>/dev/null)"
started=1
admin="host=$work/socket port=$port user=lutorix_admin"
psql -X -q -v ON_ERROR_STOP=1 -v password="$password" -d "$admin dbname=postgres" <<'SQL' >/dev/null ||
CREATE ROLE lutorix_password LOGIN PASSWORD :'password';
CREATE DATABASE lutorix_password OWNER lutorix_password;
CREATE DATABASE lutorix_kill;
CREATE DATABASE lutorix_lot_kill;
SQL
  fail "the test roles and databases were not made"
echo "records.sh: server ready in $((SECONDS - start)) s" >&2

export LUTORIX_TEST_POSTGRESQL="$admin dbname=postgres"
export LUTORIX_TEST_POSTGRESQL_TCP="host=127.0.0.1 port=$port user=lutorix_password dbname=lutorix_password"
export LUTORIX_TEST_POSTGRESQL_PASSWORD=$password

# Every PostgreSQL test, none skipped.
for suite in records_tests records_cli_tests; do
  "$build/tests/records/$suite" --gtest_filter='*PostgreSQL*:*Postgresql*' >"$work/$suite.log" 2>&1 ||
    { cat "$work/$suite.log" >&2; fail "$suite failed on PostgreSQL"; }
  if grep -q '^\[  SKIPPED \]' "$work/$suite.log"; then
    grep '^\[  SKIPPED \]' "$work/$suite.log" >&2
    fail "$suite skipped tests although a server was given"
  fi
  grep -E '^\[  PASSED  \]' "$work/$suite.log" | sed "s/^/records.sh: $suite: /" >&2
done

python3 tests/records/records_kill.py "$build/lutorix" "$build/tests/records/record_writer" \
  "$admin dbname=lutorix_kill" 1000 || fail "the killed runs on PostgreSQL"
python3 tests/records/lot_db_kill.py "$build/lutorix" "$admin dbname=lutorix_lot_kill" 80 ||
  fail "the killed lots on PostgreSQL"
echo "records.sh: passed in $((SECONDS - start)) s" >&2
