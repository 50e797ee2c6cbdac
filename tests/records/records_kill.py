#!/usr/bin/env python3
"""A run of records killed at random moments leaves the database consistent
(its run incomplete, every panel record whole: all its files and figures or
nothing of it), and runs with --resume complete it in the same run, every
panel once.

    records_kill.py LUTORIX RECORD_WRITER TARGET [PANELS]

TARGET is an SQLite file (removed first, if there is one), or a new
PostgreSQL database as a libpq connection string (read back with psql). The writer is the test tool that
writes records as a lot does (tests/records/record_writer.cpp)."""
import json
import random
import subprocess
import sys
import time

from database_rows import recorded, remove_sqlite_file, rows

KILLS = 4
LOT = "lot-kill"


def fail(message):
    sys.exit(f"records_kill.py: FAILED: {message}")


def wait_until_written(target, process, more):
    """Returns once the writer has added `more` panel records to those there
    when it started. Waiting for a count rather than for a time keeps the
    kill inside the run on a slow machine (which would otherwise be killed
    before it writes anything) and on a fast one (which would finish first)."""
    before = max(recorded(target), 0)
    deadline = time.monotonic() + 60
    while recorded(target) < before + more:
        if process.poll() is not None:
            fail(f"the writer ended before it was killed: {process.stderr.read().decode()}")
        if time.monotonic() > deadline:
            fail(f"the writer recorded fewer than {more} panels in 60 s")
        time.sleep(0.002)


def check_consistent(target):
    """Every panel record whole, each panel once; returns the run's state and count."""
    records = rows(target, """
        SELECT p.name,
               (SELECT COUNT(*) FROM file_checksums f WHERE f.panel_record_id = p.id),
               (SELECT COUNT(*) FROM profile_figures g WHERE g.panel_record_id = p.id)
        FROM panel_records p""")
    names = [r[0] for r in records]
    if len(names) != len(set(names)):
        fail("a panel is recorded twice")
    for name, files, figures in records:
        broken = int(name.split("-")[1]) % 11 == 0  # the writer's panels that could not be calibrated
        if (int(files), int(figures)) != ((1, 0) if broken else (3, 8)):
            fail(f"{name} is half recorded: {files} files, {figures} figures")
    runs = rows(target, "SELECT state FROM runs")
    if len(runs) != 1:
        fail(f"{len(runs)} runs recorded, one expected")
    return runs[0][0], len(records)


def main():
    lutorix, writer, target = sys.argv[1:4]
    panels = int(sys.argv[4]) if len(sys.argv) > 4 else 3000
    remove_sqlite_file(target)
    rng = random.Random(20261217)
    for kill in range(KILLS):
        command = [writer, target, LOT, str(panels)] + (["--resume"] if kill else [])
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # Each kill comes after a random share of the lot (at most a sixth,
        # so that four kills leave panels for the last resumed run).
        wait_until_written(target, process, max(1, int(panels * rng.uniform(0.01, 0.16))))
        process.kill()
        process.wait()
        state, count = check_consistent(target)
        if process.returncode == 0:
            fail("the writer ended before it was killed: give it more panels")
        if state != "incomplete":
            fail(f"the killed run is marked {state}")
        print(f"records_kill.py: killed with {count} of {panels} panels recorded, database consistent")
    finished = subprocess.run([writer, target, LOT, str(panels), "--resume"], capture_output=True, text=True)
    if finished.returncode != 0:
        fail(f"the resumed run failed: {finished.stderr}")
    state, count = check_consistent(target)
    if state != "complete" or count != panels:
        fail(f"after the resumed run: {state}, {count} of {panels} panels")
    history = subprocess.run([lutorix, "--history", target, "--lot", LOT, "--json"],
                             capture_output=True, text=True)
    if history.returncode != 0:
        fail(f"--history failed: {history.stderr}")
    run = json.loads(history.stdout)["runs"]
    if len(run) != 1 or run[0]["state"] != "complete" or run[0]["counts"]["panels"] != panels:
        fail("--history does not show the one complete run")
    print(f"records_kill.py: passed; resumed runs completed the lot, {panels} panels once each")


if __name__ == "__main__":
    main()
