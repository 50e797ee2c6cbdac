#!/usr/bin/env bash
# The formatting stage: the C++ lines written since the base are formatted as
# .clang-format says (clang-format --dry-run -Werror on those lines only; the
# code formatted otherwise before is not reformatted). The base is the tree of
# the last commit that changed tools/ci/format.base, compared with the working
# tree: in a fresh clone of main that is every line the commits after that one
# wrote, wherever their branches started, and locally also what is not
# committed yet (files git does not track are not checked). A clone too
# shallow to hold that commit checks against its oldest commit instead.
# Runs from anywhere in the repository; needs git and clang-format.
#   tools/ci/format.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "format.sh: $*" >&2; exit 1; }
command -v clang-format >/dev/null || fail "clang-format is missing; run tools/setup.sh"

base=$(git log -1 --format=%H -- tools/ci/format.base)
[[ -n $base ]] || fail "no commit changed tools/ci/format.base"

# For every changed C++ file, its new lines as clang-format's --lines=FIRST:LAST.
mapfile -t checks < <(
  git diff -U0 --no-color --no-ext-diff --diff-filter=AMR "$base" -- \
    '*.cpp' '*.h' '*.cc' '*.hpp' |
    awk '
      /^\+\+\+ / { if (file != "" && lines != "") print file lines
                   file = substr($0, 7); lines = ""; next }
      /^@@ / { split($3, added, ","); count = (added[2] == "") ? 1 : added[2]
               first = substr(added[1], 2)
               if (count > 0) lines = lines " --lines=" first ":" (first + count - 1) }
      END { if (file != "" && lines != "") print file lines }')

faults=0
for check in "${checks[@]}"; do
  read -r -a words <<<"$check"
  clang-format --dry-run -Werror "${words[@]:1}" "${words[0]}" || faults=1
done
((faults == 0)) || fail "lines written since $(git log -1 --format=%h "$base") are not formatted: run clang-format on them (clang-format -i --lines=FIRST:LAST FILE, or git clang-format $base)"
echo "format.sh: ${#checks[@]} changed C++ files formatted (base $(git log -1 --format=%h "$base"))" >&2
