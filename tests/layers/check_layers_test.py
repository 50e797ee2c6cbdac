#!/usr/bin/env python3
"""tools/check_layers.py fails on a copy of the sources with an include that
runs up the layers, naming the file, the line and the two folders; an
include of a folder of no layer fails as well. (The sources themselves are
checked by the test `layers`.)"""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "check_layers.py")
SRC = os.path.join(ROOT, "src")


def run(src):
    return subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)


def main():
    faults = []

    # (file, the line added at its top, what the check must say)
    planted = [
        ("core/level_scale.h", '#include "driver/driver.h"\n',
         'src/core/level_scale.h:1: core includes "driver/driver.h" of driver, a layer above it'),
        ("input/measurement_csv.h", '#include "cgats/cgats_text.h"\n',
         'src/input/measurement_csv.h:1: input includes "cgats/cgats_text.h" of cgats'),
        ("report/report.h", '#include "lot/tolerances.h"\n',
         'src/report/report.h:1: report includes "lot/tolerances.h" of lot'),
        ("platform/paths.h", '#include "nosuch/thing.h"\n',
         'src/platform/paths.h:1: includes "nosuch/thing.h", of no folder of src'),
    ]
    for file, line, expected in planted:
        with tempfile.TemporaryDirectory(prefix="lutorix-layers-") as folder:
            src = os.path.join(folder, "src")
            shutil.copytree(SRC, src)
            path = os.path.join(src, file)
            if not os.path.exists(path):
                faults.append(f"{file} is not in src: the test needs another file")
                continue
            with open(path) as f:
                text = f.read()
            with open(path, "w") as f:
                f.write(line + text)
            result = run(src)
            if result.returncode != 1 or expected not in result.stderr:
                faults.append(f"{line.strip()} in {file}: exit {result.returncode}, "
                              f"expected 1 and '{expected}' in:\n{result.stderr}")
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
