#!/usr/bin/env python3
"""A lot keeping its records in a database (--lot ... --db TARGET), killed at
random moments: the database stays consistent (the run incomplete, every
panel record whole: its files and figures, or nothing of it, each panel at
most once), and --resume completes the lot in the same run, every panel
recorded once, with the summary of a lot run whole. Then two lots write to
the same database at once (two processes): both runs complete, every panel
of each recorded once.

    lot_db_kill.py LUTORIX TARGET [PANELS]

TARGET is an SQLite file (removed first, if there is one), or a new
PostgreSQL database as a libpq connection string (read back with psql)."""
import random
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from database_rows import is_postgresql, recorded, remove_sqlite_file, rows

ROOT = Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "tools" / "make_panel_csv.py"
KILLS = 4
sys.path.insert(0, str(ROOT / "tools"))
from output_masks import lot_without_run  # noqa: E402


def fail(message):
    sys.exit(f"lot_db_kill.py: FAILED: {message}")


def check_consistent(target, lot, panels):
    """Every panel record of the lot's runs whole, each panel at most once a
    run; returns the runs' states and the panels recorded."""
    records = rows(target, f"""
        SELECT p.name, p.verdict,
               (SELECT COUNT(*) FROM file_checksums f WHERE f.panel_record_id = p.id),
               (SELECT COUNT(*) FROM profile_figures g WHERE g.panel_record_id = p.id),
               (SELECT COUNT(*) FROM panel_natives n WHERE n.panel_record_id = p.id)
        FROM panel_records p JOIN runs r ON r.id = p.run_id WHERE r.lot = '{lot}'""")
    names = [r[0] for r in records]
    if len(names) != len(set(names)):
        fail(f"{lot}: a panel is recorded twice")
    for name, verdict, files, figures, natives in records:
        # The input; CT.dat and gm_1.ini; 8 profiles; the native colours.
        whole = (1, 0, 0) if name == "broken" else (3, 8, 1)
        if (int(files), int(figures), int(natives)) != whole:
            fail(f"{lot}: {name} is half recorded ({verdict}): {files} files, {figures} figures, "
                 f"{natives} native colours")
        if name not in panels:
            fail(f"{lot}: {name} is no panel of the lot")
    states = [r[0] for r in rows(target, f"SELECT state FROM runs WHERE lot = '{lot}'")]
    return states, len(records)


def make_lot(folder, count, seed):
    folder.mkdir()
    for i in range(count):
        subprocess.run([sys.executable, str(GENERATOR), "--seed", str(seed * 1000 + i),
                        "--absolute-noise", "0.02,0.01,0.04", "--out", str(folder / f"p{i:04d}.csv")],
                       check=True, stdout=subprocess.DEVNULL)
    (folder / "broken.csv").write_text("0,0,0,0.3,0.3,0.2\n")
    return {f"p{i:04d}" for i in range(count)} | {"broken"}


def lutorix(program, args, cwd, **kwargs):
    return subprocess.Popen([program] + args, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, **kwargs)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    program = str(Path(sys.argv[1]).resolve())
    target = sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 120
    if not is_postgresql(target):
        target = str(Path(target).resolve())
    remove_sqlite_file(target)
    rng = random.Random(20270102)
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch)
        panels = make_lot(work / "lot-a", count, 1)
        whole = subprocess.run([program, "--lot", "lot-a", "whole", "--jobs", "2"], cwd=work,
                               capture_output=True)
        if whole.returncode != 5:
            fail(f"the lot run whole: exit {whole.returncode}: {whole.stderr.decode()}")
        command = ["--lot", "lot-a", "out", "--jobs", "2", "--db", target]
        for kill in range(KILLS):
            process = lutorix(program, command + (["--resume"] if kill else []), work)
            before = max(recorded(target), 0)
            wanted = before + max(1, int(count * rng.uniform(0.02, 0.15)))
            deadline = time.monotonic() + 120
            while recorded(target) < wanted:
                if process.poll() is not None:
                    fail(f"the lot ended before it was killed: {process.stderr.read().decode()}")
                if time.monotonic() > deadline:
                    fail("the lot recorded too few panels in 120 s")
                time.sleep(0.002)
            process.kill()
            process.wait()
            states, done = check_consistent(target, "lot-a", panels)
            if states != ["incomplete"]:
                fail(f"after kill {kill}: runs {states}, one incomplete expected")
            print(f"lot_db_kill.py: killed with {done} of {len(panels)} panels recorded, "
                  "database consistent")
        resumed = subprocess.run([program] + command + ["--resume"], cwd=work, capture_output=True)
        if resumed.returncode != 5:
            fail(f"the resumed lot: exit {resumed.returncode}: {resumed.stderr.decode()}")
        states, done = check_consistent(target, "lot-a", panels)
        if states != ["complete"] or done != len(panels):
            fail(f"after the resumed lot: runs {states}, {done} of {len(panels)} panels")
        for name in ("lot.csv", "lot.html", "lot.json"):
            if (lot_without_run(name, (work / "out" / name).read_bytes()) !=
                    lot_without_run(name, (work / "whole" / name).read_bytes())):
                fail(f"the resumed lot's {name} is not the whole lot's")

        # Two lots into one database at once.
        others = {name: make_lot(work / name, count // 2, seed)
                  for name, seed in (("lot-b", 2), ("lot-c", 3))}
        running = [lutorix(program, ["--lot", name, name + "-out", "--jobs", "2", "--db", target], work)
                   for name in others]
        for process in running:
            process.wait()
            if process.returncode != 5:
                fail(f"a lot written at once with another: exit {process.returncode}: "
                     f"{process.stderr.read().decode()}")
        for name, lot_panels in others.items():
            states, done = check_consistent(target, name, lot_panels)
            if states != ["complete"] or done != len(lot_panels):
                fail(f"{name}, written at once with another: runs {states}, "
                     f"{done} of {len(lot_panels)} panels")
    print(f"lot_db_kill.py: passed; {KILLS} kills, the resumed lot completed in its run, "
          "two lots written at once")


if __name__ == "__main__":
    main()
