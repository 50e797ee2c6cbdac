#!/usr/bin/env python3
"""The sources' layers: no folder of src/ includes one above it.

    tools/check_layers.py [SRC]

Reads every #include "..." of the files under SRC (default: the repository's
src/) and fails, naming the file, the line and the two folders, on one that
names a folder later in ORDER than the including file's own, or a file that
is in no folder of ORDER. A folder may include itself and the folders before
it. The include paths are relative to src/ ("core/value_types.h"); an
include without a folder names a file beside the including one.
"""

import os
import re
import sys

# Bottom-up: the system layer, the shared values, the file formats and
# computations, the features, the driver. Within the middle layer and the
# features the order is the one the includes follow: cgats reads its
# measurements with input's checks, the calibration object comes next
# (sourcedata, ini and colour write or read its images and profile table),
# the model reads measurement files of every kind; calibrate computes the
# ramps the standard way or refine's; export uses refine's grey solver, lot's summaries use report's pages, info tells lot tolerances and
# export targets.
ORDER = [
    "platform",
    "core",
    # file formats and computations
    "input",
    "cgats",
    "calibration",
    "sourcedata",
    "ini",
    "colour",
    "model",
    "records",
    # features
    "report",
    "refine",
    "calibrate",
    "export",
    "lot",
    "info",
    "driver",
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path, src):
    return os.path.relpath(path, src).replace(os.sep, "/").split("/")[0]


def check(src):
    """The faults, one line each."""
    rank = {name: i for i, name in enumerate(ORDER)}
    faults = []
    for parent, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(parent, name)
            if not name.endswith((".h", ".cpp")):
                continue
            own = folder_of(path, src)
            shown = os.path.relpath(path, os.path.dirname(os.path.abspath(src)))
            if own not in rank:
                faults.append(f"{shown}: in {own}, a folder of no layer (tools/check_layers.py)")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    if "/" in included:
                        other = included.split("/")[0]
                    else:
                        other = own
                    if other not in rank:
                        faults.append(f"{shown}:{number}: includes \"{included}\", "
                                      f"of no folder of src")
                    elif rank[other] > rank[own]:
                        faults.append(f"{shown}:{number}: {own} includes \"{included}\" of "
                                      f"{other}, a layer above it")
    return faults


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "src")
    if not os.path.isdir(src):
        print(f"check_layers.py: no folder {src}", file=sys.stderr)
        return 2
    faults = check(src)
    if faults:
        print("\n".join(faults), file=sys.stderr)
        print("check_layers.py: the order, bottom-up: " + ", ".join(ORDER), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
