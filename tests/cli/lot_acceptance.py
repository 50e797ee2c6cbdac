#!/usr/bin/env python3
"""A production lot of some 230 simulated panels, unusual and noisy ones
among them and a few broken files, run with --lot and checked against the
single-panel commands, panel by panel.

    tests/cli/lot_acceptance.py build/lutorix

Checks: exit code 5 (the broken panels fail); every panel's CT.dat and
gm_1.ini byte for byte what -c (-v or -z and -k for a DAT or BIN source)
writes; every panel the single-panel command refuses is an "error" row of
lot.csv whose reason is that command's message, and has no CT.dat; lot.csv,
lot.json (but for the run's command line and times) and lot.html the same
with 1 and 3 threads; a second run over the
same output writes the same files. A smaller lot checks --refine the same
way.
"""
import re
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "tools" / "make_panel_csv.py"
BAD = ROOT / "tests" / "data" / "bad"
sys.path.insert(0, str(ROOT / "tools"))
from output_masks import lot_without_run  # noqa: E402
NOISE = ["--absolute-noise", "0.02,0.01,0.04"]

# Kinds of panel a production line meets, each measured with noise.
KINDS = {
    "plain": NOISE,
    "relative-noise": ["--noise", "0.002"],
    "black-0002": ["--black", "0.002"] + NOISE,
    "thin-gamut": ["--primaries", "0.38,0.38,0.30,0.34,0.27,0.27"] + NOISE,
    "dark-first-levels": ["--threshold", "52,40,35", "--black", "0.002"] + NOISE,
    "drifting": ["--drift", "0.4", "--drift-power", "2"] + NOISE,
    "wide-dim": ["--primaries", "0.68,0.32,0.265,0.69,0.15,0.06", "--white-luminance", "40",
                 "--black", "0.05"] + NOISE,
    "warm": ["--white", "0.33,0.34", "--gamma", "2.0,2.1,2.3"] + NOISE,
    "very-noisy": ["--noise", "0.01", "--absolute-noise", "0.1,0.05,0.2", "--black", "0.002"],
}
SEEDS = 24  # 9 kinds x 24 = 216 panels directly in the lot folder

# Broken files directly in the lot folder, and broken or binary subfolders.
BROKEN_CSV = ["truncated.csv", "empty.csv", "header.csv", "nan.csv", "red-green-swapped.csv",
              "grey-on-edge.csv", "binary-junk.csv"]


def generate(path, seed, options, corrections=None):
    extra = ["--corrections", str(corrections)] if corrections else []
    subprocess.run([sys.executable, str(GENERATOR), "--out", str(path), "--seed", str(seed)]
                   + extra + options, check=True, stdout=subprocess.DEVNULL)


def run(lutorix, args, cwd):
    return subprocess.run([lutorix] + args, cwd=cwd, capture_output=True)


def make_lot(lutorix, work, small):
    lot = work / "in"
    lot.mkdir()
    kinds = list(KINDS.items())[:3] if small else KINDS.items()
    seeds = 2 if small else SEEDS
    for kind, options in kinds:
        for seed in range(1, seeds + 1):
            generate(lot / ("%s-%02d.csv" % (kind, seed)), seed, options)
    generate(work / "spare.csv", 99, NOISE, corrections=lot / "lxCorrections.csv")
    # Panels in subfolders: CSV with corrections of their own, DAT and BIN sources.
    for i in range(3 if small else 6):
        folder = lot / ("folder-csv-%d" % i)
        folder.mkdir()
        generate(folder / "measured.csv", 40 + i, NOISE, corrections=folder / "lxCorrections.csv")
        csv = work / ("binary-%d.csv" % i)
        generate(csv, 50 + i, NOISE, corrections=work / "lxCorrections.csv")
        for option, name in (("-w", "LCD_B.dat"), ("-u", "native.bin")):
            folder = lot / ("folder-%s-%d" % (name.split(".")[1], i))
            folder.mkdir()
            made = run(lutorix, [option, "LTX%04d" % i, str(csv), str(folder / name)], work)
            assert made.returncode == 0, made.stderr
    for name in BROKEN_CSV:
        shutil.copy(BAD / "measurement" / name, lot / ("broken-" + name))
    (lot / "folder-nothing").mkdir()
    (lot / "folder-nothing" / "notes.txt").write_text("measured on line 3\n")
    (lot / "folder-truncated-dat").mkdir()
    shutil.copy(BAD / "dat" / "truncated.dat", lot / "folder-truncated-dat" / "LCD_B.dat")
    (lot / ".hidden.csv").write_text("not a panel\n")
    return lot


def single_commands(entry, refine):
    """The single-panel commands for a lot entry, as the lot runs them."""
    name = entry.name[:-4] if entry.suffix == ".csv" else entry.name
    out = "single/%s" % name
    if entry.is_dir():
        files = sorted(p.name for p in entry.iterdir())
        source = next((f for f in files if f.endswith(".csv") and f != "lxCorrections.csv"
                       or f in ("LCD_B.dat", "native.bin")), None)
        if source is None:
            return name, None
        path = "in/%s/%s" % (entry.name, source)
    else:
        source = entry.name
        path = "in/" + entry.name
    binary = source.endswith(".dat") or source.endswith(".bin")
    panel_id = name
    if binary:
        data = (entry / source).read_bytes()
        at = 4 if source.endswith(".dat") else 752
        field = data[at:at + 8] if len(data) >= at + 8 else b""
        panel_id = field.split(b"\0")[0].decode("latin-1")
    if refine:
        return name, [["--refine", panel_id, path, out + "/result"]]
    if not binary:
        return name, [["-c", panel_id, path, out + "/result"]]
    option = "-v" if source.endswith(".dat") else "-z"
    return name, [[option, path, out + "/result"], ["-k", out + "/CT.dat", out + "/gm_1.ini"]]




RECORDED = re.compile(rb'"recorded":"[^"]*",')


def without_run(name, data):
    """A lot's file without what tells the run: lot.json and lot.csv without
    its command line and times, the journal of the panels' records (lot.jsonl, appended
    in the order the panels finish) as its lines in order, without the time
    of each."""
    if name in ("lot.json", "lot.csv"):
        return lot_without_run(name, data)
    if name == "lot.jsonl":
        return b"\n".join(sorted(RECORDED.sub(b"", line) for line in data.split(b"\r\n")))
    return data


def read_rows(path):
    rows = {}
    data = path.read_bytes()
    assert data.startswith(b"\xef\xbb\xbf"), "lot.csv starts with a UTF-8 byte-order mark"
    lines = data[3:].decode("utf-8").split("\r\n")
    assert lines[-1] == "", "lot.csv ends in CR LF"
    import csv
    for row in csv.DictReader(lines[:-1]):
        rows.setdefault(row["panel"], []).append(row)
    return rows


def check_lot(lutorix, work, refine):
    problems = []
    extra = ["--refine"] if refine else []
    runs = {}
    for jobs in ("1", "3"):
        result = run(lutorix, ["--lot", "in", "out" + jobs, "--jobs", jobs] + extra, work)
        runs[jobs] = result
        if result.returncode != 5:
            problems.append("--jobs %s: exit %d, expected 5: %s" % (jobs, result.returncode,
                                                                  result.stderr))
        if result.stdout:
            problems.append("--jobs %s printed on standard output" % jobs)
    for summary in ("lot.csv", "lot.json", "lot.html"):
        if (without_run(summary, (work / "out1" / summary).read_bytes()) !=
                without_run(summary, (work / "out3" / summary).read_bytes())):
            problems.append("%s differs between --jobs 1 and --jobs 3" % summary)
    rows = read_rows(work / "out1" / "lot.csv")
    entries = sorted(p for p in (work / "in").iterdir()
                     if not p.name.startswith(".") and
                     (p.is_dir() or p.suffix == ".csv" and p.name != "lxCorrections.csv"))
    compared = failed = 0
    for entry in entries:
        name, commands = single_commands(entry, refine)
        panel_rows = rows.get(name)
        if not panel_rows:
            problems.append("%s: no row in lot.csv" % name)
            continue
        (work / "single" / name).mkdir(parents=True, exist_ok=True)
        message = ""
        for args in commands or []:
            single = run(lutorix, args, work)
            if single.returncode != 0:
                message = single.stderr.decode("utf-8").strip()
                break
        lot_files = work / "out1" / name
        if commands is None or message:
            failed += 1
            if panel_rows[0]["verdict"] != "error":
                problems.append("%s: the single command failed, the lot says %s" %
                                (name, panel_rows[0]["verdict"]))
            if message and "lutorix: error: " + panel_rows[0]["reason"] != message:
                problems.append("%s: reason %r, the single command says %r" %
                                (name, panel_rows[0]["reason"], message))
            if (lot_files / "CT.dat").exists():
                problems.append("%s: CT.dat written for a panel that failed" % name)
            continue
        compared += 1
        for written in ("CT.dat", "gm_1.ini"):
            mine = lot_files / written
            theirs = work / "single" / name / written
            if not mine.exists() or mine.read_bytes() != theirs.read_bytes():
                problems.append("%s: %s differs from the single command's" % (name, written))
    # Run again over the same output: the same files.
    before = {p: without_run(p.name, p.read_bytes()) for p in (work / "out1").rglob("*") if p.is_file()}
    again = run(lutorix, ["--lot", "in", "out1", "--jobs", "2"] + extra, work)
    after = {p: without_run(p.name, p.read_bytes()) for p in (work / "out1").rglob("*") if p.is_file()}
    if again.returncode != 5 or before != after:
        problems.append("a second run over the same output changed it (exit %d)" % again.returncode)
    print("%s: %d panels compared with the single command, %d failed as it does" %
          ("--refine" if refine else "standard", compared, failed))
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lutorix = str(pathlib.Path(sys.argv[1]).resolve())
    problems = []
    for refine in (False, True):
        with tempfile.TemporaryDirectory() as scratch:
            work = pathlib.Path(scratch)
            make_lot(lutorix, work, small=refine)
            problems += check_lot(lutorix, work, refine)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
