#!/usr/bin/env python3
"""A lot killed at any moment: every file it leaves is whole (the bytes an
uninterrupted run writes) or absent, and running the same command again
completes it.

    tests/cli/lot_kill.py build/lutorix [KILLS]

Makes a lot of 150 panels (a few simulated panels under many names, one
broken file), runs it once to the end for reference, then KILLS times
(default 12) starts it over the same output and kills it (SIGKILL) after a
seeded random share of the reference run's time. After each kill every
CT.dat, gm_1.ini and lot.* file equals the reference's; temporary files of
a write in progress may remain. A last run to the end must leave exactly the
reference's files, no temporary file among them.
"""
import os
import pathlib
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "tools" / "make_panel_csv.py"


def tree(folder):
    return {str(p.relative_to(folder)): p.read_bytes() for p in folder.rglob("*") if p.is_file()}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    lutorix = str(pathlib.Path(sys.argv[1]).resolve())
    kills = int(sys.argv[2]) if len(sys.argv) == 3 else 12
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch)
        lot = work / "in"
        lot.mkdir()
        for seed in range(1, 4):
            subprocess.run([sys.executable, str(GENERATOR), "--out", str(work / ("%d.csv" % seed)),
                            "--seed", str(seed), "--absolute-noise", "0.02,0.01,0.04"],
                           check=True, stdout=subprocess.DEVNULL)
        for i in range(150):
            shutil.copy(work / ("%d.csv" % (i % 3 + 1)), lot / ("panel-%03d.csv" % i))
        (lot / "panel-zzz.csv").write_text("0,0,0,0.3,0.3,0.2\n")
        command = [lutorix, "--lot", "in", "out", "--jobs", "2"]
        start = time.monotonic()
        reference = subprocess.run([lutorix, "--lot", "in", "ref", "--jobs", "2"], cwd=work,
                                   capture_output=True)
        duration = time.monotonic() - start
        expected = tree(work / "ref")
        if reference.returncode != 5:
            problems.append("reference run: exit %d" % reference.returncode)
        rng = random.Random(21)
        for k in range(kills):
            run = subprocess.Popen(command, cwd=work, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.02, 1.0) * duration)
            run.send_signal(signal.SIGKILL)
            run.wait()
            for name, data in tree(work / "out").items():
                if name.endswith(".tmp") and ".lutorix-" in name:
                    continue
                if expected.get(name) != data:
                    problems.append("kill %d: %s is not the whole file" % (k, name))
        final = subprocess.run(command, cwd=work, capture_output=True)
        if final.returncode != reference.returncode:
            problems.append("the run after the kills: exit %d" % final.returncode)
        left = tree(work / "out")
        # lot.csv names the folder only in the message on standard error.
        if left != expected:
            extra = sorted(set(left) - set(expected))
            missing = sorted(set(expected) - set(left))
            changed = sorted(n for n in set(left) & set(expected) if left[n] != expected[n])
            problems.append("the run after the kills left other files: extra %s, missing %s, "
                            "changed %s" % (extra[:5], missing[:5], changed[:5]))
    for problem in problems:
        print(problem)
    print("%d kills over a %.1f s lot, %d problems" % (kills, duration, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
