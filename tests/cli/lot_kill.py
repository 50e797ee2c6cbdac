#!/usr/bin/env python3
"""A lot killed at any moment, or stopped by Ctrl-C or SIGTERM: every file
it leaves is whole, no summary ever lies beside panel files it did not
judge, and running the same command again completes it.

    tests/cli/lot_kill.py build/lutorix [KILLS]

Makes two lots, A and B, of the same 41 panel names (a few simulated panels
under many names, one broken file; each working panel measured differently
in A and in B) and runs each once to the end for reference. Then KILLS times (default
12): runs the lot of the run killed before to the end (it must leave exactly
its reference's files: no temporary file, no empty folder), puts the other
lot's measurements in the lot folder and starts the same command over that
complete output, killing it (SIGKILL) after a seeded random share of a run's
time (every third kill within the first 5 %). After each kill:

- every CT.dat, gm_1.ini and lot.* file is whole: the bytes of one of the
  references (temporary files of a write in progress may remain);
- summary files are there only beside the panel files of their own run, and
  they are the first of lot.csv, lot.json, lot.html (the order a run writes
  them, the reverse of the order a rerun removes them).

Kills go on past KILLS (at most 60 more) until one has left a temporary
file, i.e. stopped a write half way: the test cannot pass by killing only
between writes. A write is a small share of a run (a panel's figures take
far longer than its files), so those further kills watch for it: the run is
stopped (SIGSTOP) the moment a temporary file shows in OUTPUT and killed
there if the file is still there, else let go on. Last, SIGINT and SIGTERM reach a rerun once its first panel
is written: it exits 130 or 143 with one line on standard error, leaves no
temporary file and no summary, and the same command completes it.
"""
import json
import os
import pathlib
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "tools" / "make_panel_csv.py"
sys.path.insert(0, str(ROOT / "tools"))
from output_masks import lot_without_run  # noqa: E402
PANELS = 40  # some 30 ms each: a run of the lot lasts about a second
SUMMARY = ["lot.csv", "lot.json", "lot.html"]  # the order a run writes them
MORE_KILLS = 60


def is_temporary(name):
    return ".lutorix-" in name and name.endswith(".tmp")




JOURNAL = "lot.jsonl"  # the panels' records, appended as each finishes


def tree(folder):
    """Every file below `folder` but the journal, lot.json and lot.csv
    without their run's command line and times."""
    return {str(p.relative_to(folder)): lot_without_run(p.name, p.read_bytes())
            for p in folder.rglob("*") if p.is_file() and p.name != JOURNAL}


def journal_problems(folder, complete):
    """What is wrong with the journal a run left: every whole line a panel's
    record (a kill may cut the last one short), and after a complete run one
    record of each panel."""
    path = folder / JOURNAL
    if not path.exists():
        return [] if not complete else ["no %s" % JOURNAL]
    data = path.read_bytes()
    lines = data.split(b"\r\n")
    whole, cut = lines[:-1], lines[-1]
    if complete and cut:
        return ["%s ends inside a line" % JOURNAL]
    problems, names = [], []
    for line in whole:
        try:
            names.append(json.loads(line)["panel"])
        except (ValueError, KeyError):
            problems.append("%s holds a line that is no record: %r" % (JOURNAL, line[:80]))
    if complete and sorted(names) != sorted(set(names)):
        problems.append("%s records a panel twice" % JOURNAL)
    if complete and len(names) != PANELS + 1:
        problems.append("%s records %d panels, not %d" % (JOURNAL, len(names), PANELS + 1))
    return problems


def empty_folders(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*")
                  if p.is_dir() and not any(p.iterdir()))


def split(files):
    """The summary files and the panel files of a tree."""
    summary = {n: d for n, d in files.items() if n in SUMMARY}
    return summary, {n: d for n, d in files.items() if n not in SUMMARY}


def temporary_in(out):
    """Whether a temporary file of a write lies in `out` or a folder in it."""
    try:
        with os.scandir(out) as entries:
            for entry in entries:
                if is_temporary(entry.name):
                    return True
                if entry.is_dir(follow_symlinks=False):
                    with os.scandir(entry.path) as inner:
                        if any(is_temporary(e.name) for e in inner):
                            return True
    except FileNotFoundError:  # a folder removed or renamed while read
        pass
    return False


def kill_in_a_write(run, out):
    """Kills `run` in the middle of a write when it can: stops it the moment
    a temporary file shows in `out`, kills it if the file is still there,
    else lets it go on and watches again; kills it at its end otherwise."""
    while run.poll() is None:
        if not temporary_in(out):
            continue
        run.send_signal(signal.SIGSTOP)
        if temporary_in(out):
            break
        run.send_signal(signal.SIGCONT)
    if run.poll() is None:
        run.send_signal(signal.SIGKILL)


def left_by_kill(files, refs):
    """What is wrong with the files a killed or stopped run left, [] when
    nothing."""
    problems = []
    files = {n: d for n, d in files.items() if not is_temporary(n)}
    for name, data in sorted(files.items()):
        if all(ref.get(name) != data for ref in refs.values()):
            problems.append("%s is not the whole file of either lot" % name)
    summary, panels = split(files)
    if not summary:
        return problems
    present = [n for n in SUMMARY if n in summary]
    if present != SUMMARY[:len(present)]:
        problems.append("summary files %s: not the first of %s" % (present, SUMMARY))
    owners = [lot for lot, ref in refs.items() if all(ref.get(n) == d for n, d in summary.items())]
    if not owners:
        problems.append("summary files of different runs: %s" % present)
    elif split(refs[owners[0]])[1] != panels:
        problems.append("the summary of lot %s beside other panel files" % owners[0])
    return problems


class Lots:
    """The lot folder `in` below `work`, holding lot A's or lot B's
    measurements."""

    def __init__(self, work):
        self.work = work
        for seed in range(1, 4):
            subprocess.run([sys.executable, str(GENERATOR), "--out", str(work / ("%d.csv" % seed)),
                            "--seed", str(seed), "--absolute-noise", "0.02,0.01,0.04"],
                           check=True, stdout=subprocess.DEVNULL)
        (work / "in").mkdir()
        (work / "in" / "panel-zzz.csv").write_text("0,0,0,0.3,0.3,0.2\n")

    def use(self, lot):
        shift = 0 if lot == "A" else 1
        for i in range(PANELS):
            shutil.copy(self.work / ("%d.csv" % ((i + shift) % 3 + 1)),
                        self.work / "in" / ("panel-%03d.csv" % i))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    lutorix = str(pathlib.Path(sys.argv[1]).resolve())
    kills = int(sys.argv[2]) if len(sys.argv) == 3 else 12
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch)
        out = work / "out"
        lots = Lots(work)
        command = [lutorix, "--lot", "in", "out", "--jobs", "2"]
        refs = {}
        for lot in ("A", "B"):
            lots.use(lot)
            start = time.monotonic()
            reference = subprocess.run([lutorix, "--lot", "in", "ref" + lot, "--jobs", "2"],
                                       cwd=work, capture_output=True)
            duration = time.monotonic() - start
            if reference.returncode != 5:
                problems.append("reference run of lot %s: exit %d" % (lot, reference.returncode))
            refs[lot] = tree(work / ("ref" + lot))
        if refs["A"]["panel-000/CT.dat"] == refs["B"]["panel-000/CT.dat"]:
            problems.append("lots A and B calibrate panel-000 alike")

        def complete(lot, what):
            """Runs the lot to the end over what is in OUTPUT."""
            lots.use(lot)
            run = subprocess.run(command, cwd=work, capture_output=True)
            if run.returncode != 5:
                problems.append("%s: exit %d" % (what, run.returncode))
            left = tree(out)
            if left != refs[lot]:
                extra = sorted(set(left) - set(refs[lot]))
                missing = sorted(set(refs[lot]) - set(left))
                changed = sorted(n for n in set(left) & set(refs[lot]) if left[n] != refs[lot][n])
                problems.append("%s left other files: extra %s, missing %s, changed %s"
                                % (what, extra[:5], missing[:5], changed[:5]))
            if empty_folders(out):
                problems.append("%s left empty folders: %s" % (what, empty_folders(out)[:5]))
            problems.extend("%s: %s" % (what, p) for p in journal_problems(out, True))

        rng = random.Random(21)
        interrupted_writes = 0
        k = 0
        last = "A"  # the lot of the last run killed, or of the first run
        while k < kills or (interrupted_writes == 0 and k < kills + MORE_KILLS):
            old, new = last, "A" if last == "B" else "B"
            complete(old, "the run after kill %d" % (k - 1) if k else "the first run")
            lots.use(new)
            share = rng.uniform(0.0, 0.05) if k % 3 == 0 else rng.uniform(0.02, 1.05)
            run = subprocess.Popen(command, cwd=work, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            if k < kills:
                time.sleep(share * duration)
                run.send_signal(signal.SIGKILL)
            else:
                kill_in_a_write(run, out)
            run.wait()
            left = tree(out)
            problems += ["kill %d: %s" % (k, p) for p in left_by_kill(left, refs)]
            problems += ["kill %d: %s" % (k, p) for p in journal_problems(out, False)]
            if any(is_temporary(n) for n in left):
                interrupted_writes += 1
            last = new
            k += 1
        if interrupted_writes == 0:
            problems.append("none of %d kills stopped a write half way" % k)

        for stop, code, word in ((signal.SIGINT, 130, "interrupted"),
                                 (signal.SIGTERM, 143, "terminated")):
            old, new = last, "A" if last == "B" else "B"
            complete(old, "the run before the %s" % word)
            lots.use(new)
            first = out / "panel-000" / "CT.dat"
            run = subprocess.Popen(command, cwd=work, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
            deadline = time.monotonic() + 10 * duration + 5
            while first.read_bytes() != refs[new]["panel-000/CT.dat"] and time.monotonic() < deadline:
                time.sleep(0.001)
            run.send_signal(stop)
            err = run.communicate()[1].decode()
            expected = (r"lutorix: error: lot incomplete \(%s after \d+ of %d panels; "
                        r"no summary written, the same command completes it\): out\n" % (word, PANELS + 1))
            if run.returncode != code or not re.fullmatch(expected, err):
                problems.append("%s: exit %d, %r" % (word, run.returncode, err))
            left = tree(out)
            problems += ["%s: %s" % (word, p) for p in left_by_kill(left, refs)]
            if [n for n in left if is_temporary(n) or n in SUMMARY]:
                problems.append("%s: left %s" % (word, [n for n in left if is_temporary(n) or n in SUMMARY]))
            if left.get("panel-000/CT.dat") != refs[new]["panel-000/CT.dat"]:
                problems.append("%s: the first panel's calibration was not kept" % word)
            last = new
        complete(last, "the run after the SIGTERM")
    for problem in problems:
        print(problem)
    print("%d kills (%d stopped a write half way) over a %.1f s lot, %d problems"
          % (k, interrupted_writes, duration, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
