#!/usr/bin/env bash
# Runs a Windows test program under Wine for CTest (the Windows stage of
# tools/test.sh gives it as the cross-compiling emulator).
#
# Now and then, with two test programs starting at once, Wine ends without
# starting the program: a failure status and not a byte of output. Such a run
# is started again, twice at most, and said so on standard error; any run that
# printed anything, passing or failing, stands as it is.
set -uo pipefail
seen=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 1
trap 'rm -f "$seen"' EXIT
for attempt in 1 2 3; do
  wine "$@" > >(tee -a "$seen") 2> >(tee -a "$seen" >&2)
  status=$?
  wait  # the tee processes have written everything
  if ((status == 0)) || [[ -s $seen ]]; then exit "$status"; fi
  echo "wine-run.sh: Wine ended with status $status before $1 printed anything (start $attempt of 3)" >&2
done
exit "$status"
