#!/usr/bin/env python3
"""A production line through the program: 20 lots of simulated panels
(tools/make_panel_csv.py's panel, its default kind, each panel read with a
colorimeter's noise: 0.1 % plus the floor) run with --lot at three stations
in turn, each recorded with --db in one database, then charted with --chart
and with --history --chart; and --rejudge on one of the lots.

    tests/cli/line_acceptance.py build/lutorix

Checks, for each of three lines (other seeds): with station C's instrument
reading every x too high by a bias that grows from lot 8 on to 0.002 at the
last lot, --chart flags station C's white x within five lots of the drift's
start, above the others, and no other station before it; the same line
without the bias flags no station. --history --chart charts the lots from
their records as --chart does from their folders.
--rejudge under the lot's own tolerances writes lot.csv's rows again and
lot.json's but for the run; the last lot run again with --line holds
the line's charts in lot.json and lot.html, as --chart gives them; under
tighter ones it fails the panels it must
(exit 5) beside the earlier verdicts, lot.csv untouched; a tolerances file
that cannot be read writes nothing (exit 2); with --db the new verdicts go
beside the lot's records, and a database without them takes none and no
file is written (exit 2).
"""
import json
import pathlib
import random
import sqlite3
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_panel_csv as sim  # noqa: E402
from output_masks import LOT_RUN_KEYS, lot_without_run  # noqa: E402

LOTS = 20
PANELS = 10
STATIONS = ["A", "B", "C"]  # lot i is run at STATIONS[i % 3]
DRIFTING = "C"
START = 7  # the first lot (from 0) read with the bias
DRIFT = 0.002  # the bias in x at the last lot
WITHIN = 5


def bias(lot, drift):
    if not drift or STATIONS[lot % 3] != DRIFTING or lot < START:
        return 0.0
    return DRIFT * (lot - START + 1) / (LOTS - START)


def measurements(seed, x_bias):
    """A panel of the generator's default kind read by an instrument whose x
    is off by `x_bias` on every reading."""
    rng = random.Random(seed)
    panel = sim.Panel(drift=0.01)
    instrument = sim.Instrument(0.001, (0.02, 0.01, 0.04))
    lines = []
    for levels in sim.measurement_rows():
        x, y, luminance = sim.measure(panel, levels, rng, instrument)
        lines.append("%d,%d,%d,%.4f,%.4f,%.4f" % (*levels, x + x_bias, y, luminance))
    return "".join(line + "\r\n" for line in lines)


def run(lutorix, args, cwd):
    return subprocess.run([lutorix] + [str(a) for a in args], cwd=cwd, capture_output=True)


def make_line(lutorix, work, base, drift):
    """The line's lots run through the program into work/line; the
    problems found on the way."""
    problems = []
    for station in STATIONS:
        (work / ("station-%s.ini" % station)).write_text("[station]\r\nname = %s\r\n" % station)
    for lot in range(LOTS):
        folder = work / "in" / ("lot-%02d" % lot)
        folder.mkdir(parents=True)
        for p in range(PANELS):
            seed = base + 1000 * lot + p
            (folder / ("p%02d.csv" % p)).write_bytes(
                measurements(seed, bias(lot, drift)).encode("ascii"))
        station = work / ("station-%s.ini" % STATIONS[lot % 3])
        result = run(lutorix, ["--lot", folder, work / "line" / ("lot-%02d" % lot),
                               "--station", station, "--db", "line.sqlite"], work)
        if result.returncode != 0:
            problems.append("lot %d: exit %d: %s" % (lot, result.returncode, result.stderr))
    return problems


def check_line(lutorix, work, base, drift):
    (work / "line").mkdir()
    problems = make_line(lutorix, work, base, drift)
    charted = run(lutorix, ["--chart", "line", "--json"], work)
    if charted.returncode != 0:
        return problems + ["--chart: exit %d: %s" % (charted.returncode, charted.stderr)]
    line = json.loads(charted.stdout)
    name = "line %d %s" % (base, "with drift" if drift else "without drift")
    recorded = run(lutorix, ["--history", "line.sqlite", "--chart", "--json"], work)
    if recorded.returncode != 0:
        problems.append("%s: --history --chart: exit %d: %s" %
                        (name, recorded.returncode, recorded.stderr))
    elif json.loads(recorded.stdout) != line:
        problems.append("%s: --history --chart differs from --chart" % name)
    lots = [lot["lot"] for lot in line["lots"]]
    if lots != ["lot-%02d" % i for i in range(LOTS)]:
        problems.append("%s: the lots out of order: %s" % (name, lots))
    flags = [(s["figure"], s["station"], lots.index(s["flagged_at"]), s["side"])
             for s in line["stations"] if s["flagged_at"] is not None]
    signals = [(c["figure"], s["lot"], s["rule"]) for c in line["charts"] for s in c["signals"]]
    # The charts' rules signal by chance too (a mean beyond 3 sigma once in
    # 370 lots of a chart): shown, not judged.
    counts = {}
    for figure, _, _ in signals:
        counts[figure] = counts.get(figure, 0) + 1
    print("%s: chart signals %s" % (name, counts or "none"))
    if not drift:
        if line["station_flagged"] or flags:
            problems.append("%s: a station flagged: %s" % (name, flags))
        return problems + check_last_lot(lutorix, work, line)
    drifting = [f for f in flags if f[:2] == ("white_x", DRIFTING)]
    if not drifting:
        problems.append("%s: station %s's drift not flagged: %s" % (name, DRIFTING, flags))
    elif not START <= drifting[0][2] <= START + WITHIN or drifting[0][3] != "above":
        problems.append("%s: the drift flagged at lot %d (%s), it started at lot %d" %
                        (name, drifting[0][2], drifting[0][3], START))
    else:
        others = [f for f in flags if f[1] != DRIFTING and f[2] <= drifting[0][2]]
        if others:
            problems.append("%s: other stations flagged first: %s" % (name, others))
    print("%s: flags %s" % (name, flags))
    return problems


def check_last_lot(lutorix, work, line):
    """The last lot run again with the line's other lots (--lot --line): its
    lot.json holds the line's charts as --chart gave them, its lot.html
    their section."""
    last = "lot-%02d" % (LOTS - 1)
    again = run(lutorix, ["--lot", "in/" + last, "line/" + last, "--line", "line",
                          "--station", "station-%s.ini" % STATIONS[(LOTS - 1) % 3]], work)
    if again.returncode != 0:
        return ["--lot --line: exit %d: %s" % (again.returncode, again.stderr)]
    summary = json.loads((work / "line" / last / "lot.json").read_bytes())
    page = (work / "line" / last / "lot.html").read_text(encoding="utf-8")
    problems = []
    if [lot["lot"] for lot in summary["line"]["lots"]] != [lot["lot"] for lot in line["lots"]]:
        problems.append("--lot --line: the line's lots are not the others and this one last")
    elif summary["line"]["charts"] != line["charts"] or summary["line"]["stations"] != line["stations"]:
        problems.append("--lot --line: lot.json's charts differ from --chart's")
    if 'id="line"' not in page or page.count('class="plot"') != 1 + 8 * 6 + 5 + 2:
        problems.append("--lot --line: lot.html lacks the line's charts")
    return problems


def check_rejudge(lutorix, work):
    problems = []
    lot = work / "line" / "lot-00"
    before = {p.name: p.read_bytes() for p in lot.iterdir() if p.is_file()}
    same = run(lutorix, ["--rejudge", lot], work)
    csv, summary = lot / "lot.rejudged-1.csv", lot / "lot.rejudged-1.json"
    if same.returncode != 0 or not csv.exists() or \
            lot_without_run("lot.csv", csv.read_bytes()) != lot_without_run("lot.csv",
                                                                            before["lot.csv"]):
        problems.append("--rejudge under the same tolerances: exit %d, lot.csv's rows not "
                        "written again" % same.returncode)
    else:
        old = {k: v for k, v in json.loads(before["lot.json"]).items() if k not in LOT_RUN_KEYS}
        new = {k: v for k, v in json.loads(summary.read_bytes()).items() if k not in LOT_RUN_KEYS}
        if old != new:
            problems.append("--rejudge's lot.json differs from the lot's but for the run")
    tight = work / "tight.ini"
    tight.write_text("[all]\r\nmean_grey_delta_e = 0.3\r\n")
    failed = run(lutorix, ["--rejudge", lot, "--tolerances", tight], work)
    rows = (lot / "lot.rejudged-2.csv").read_text(encoding="utf-8-sig").splitlines() \
        if (lot / "lot.rejudged-2.csv").exists() else []
    if failed.returncode != 5 or not any(",fail," in r and "mean grey" in r for r in rows):
        problems.append("--rejudge under tighter tolerances: exit %d, %d rows" %
                        (failed.returncode, len(rows)))
    missing = run(lutorix, ["--rejudge", lot, "--tolerances", work / "none.ini"], work)
    after = {p.name: p.read_bytes() for p in lot.iterdir() if p.is_file()}
    if missing.returncode != 2 or "lot.rejudged-3.csv" in after or "lot.rejudged-3.json" in after:
        problems.append("--rejudge with a missing tolerances file: exit %d, files %s" %
                        (missing.returncode, sorted(after)))
    if any(after[name] != data for name, data in before.items()):
        problems.append("--rejudge changed the lot's own files")
    return problems + check_rejudge_records(lutorix, work, tight)


def check_rejudge_records(lutorix, work, tight):
    """--rejudge --db: the new verdicts beside the lot's records; a database
    without the lot's records takes none and no file is written."""
    problems = []
    made = run(lutorix, ["--lot", "in/lot-00", "recorded", "--db", "records.sqlite", "--station",
                         "station-A.ini"], work)
    judged = run(lutorix, ["--rejudge", "recorded", "--tolerances", tight, "--db",
                           "records.sqlite"], work)
    with sqlite3.connect(str(work / "records.sqlite")) as db:
        rows = db.execute("SELECT panel_records.name, rejudged_panels.verdict FROM rejudged_panels "
                          "JOIN panel_records ON panel_records.id = rejudged_panels.panel_record_id"
                          ).fetchall()
    if made.returncode != 0 or judged.returncode != 5 or len(rows) != PANELS or \
            not any(verdict == "fail" for _, verdict in rows):
        problems.append("--rejudge --db: exits %d, %d, rows %s" %
                        (made.returncode, judged.returncode, rows))
    other = run(lutorix, ["--lot", "in/lot-01", "other", "--db", "other.sqlite"], work)
    refused = run(lutorix, ["--rejudge", "recorded", "--db", "other.sqlite"], work)
    if other.returncode != 0 or refused.returncode != 2 or \
            (work / "recorded" / "lot.rejudged-2.json").exists():
        problems.append("--rejudge --db of a database without the lot: exit %d" %
                        refused.returncode)
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lutorix = str(pathlib.Path(sys.argv[1]).resolve())
    problems = []
    for base in (1, 50001, 90001):
        for drift in (True, False):
            with tempfile.TemporaryDirectory() as scratch:
                work = pathlib.Path(scratch)
                problems += check_line(lutorix, work, base, drift)
                if base == 1 and not drift:
                    problems += check_rejudge(lutorix, work)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
