#!/usr/bin/env python3
"""A lot of a few simulated panels of several kinds, measured again through
their calibrations (tools/measure_calibrated.py): verification readings
beside a panel's measurements make its verdict for that profile a measured
one.

    tests/cli/lot_verify.py build/lutorix build/tests/refine/refine_evaluate

Checks: the readings files are no panels; a measured profile's figures are
those of the true panel through its ramps (within what the instrument's
noise moves them), its basis "measured" in lot.csv, lot.json, lot.jsonl,
lot.html and the records database (beside the prediction's row) and agree with the truth on a white limit
the panel keeps or misses by more than 0.3; readings
through another profile than they name make the panel one to retest with
the warning among its reasons; a resumed lot takes up the panel whose
files did not change and judges again those whose readings came, changed or
went; bad readings fail their panel alone, each with its reason (exit 5);
--second-pass writes what --refine --verified writes, and leaves the first
pass of a panel whose readings contradict it.
"""
import csv
import io
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "tools" / "make_panel_csv.py"
MEASURE = ROOT / "tools" / "measure_calibrated.py"
NOISE = ["--noise", "0.001", "--noise-floor", "0.02,0.01,0.04"]
DEFAULT = "sRGB (Default)"

# name: (make_panel_csv options, the profile the readings are taken through)
PANELS = {
    "plain": ([], DEFAULT),
    "warm": (["--white", "0.318,0.332", "--gamma", "2.1,2.2,2.3"], "sRGB Warm"),
    "wide": (["--primaries", "0.68,0.32,0.265,0.69,0.15,0.06", "--white-luminance", "120"],
             DEFAULT),
    "swapped": ([], DEFAULT),  # read through sRGB Warm, named sRGB (Default)
    "none": ([], None),        # no readings
}

CONTRADICTION = "far beyond the noise from the prediction"
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)


def run(args, cwd, expect=None):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    if expect is not None and done.returncode != expect:
        raise SystemExit(f"{args}: exit {done.returncode}, not {expect}: {done.stderr}")
    return done


def rows(path):
    text = path.read_text(encoding="utf-8-sig")
    return list(csv.DictReader(io.StringIO(text)))


def profile_row(table, panel, profile):
    for row in table:
        if row["panel"] == panel and row["profile"] == profile:
            return row
    return None


def measure(lutorix, evaluator, work, name, calibration, profile, label, out, seed):
    args = [sys.executable, str(MEASURE), "--lutorix", lutorix, "--evaluator", evaluator,
            "--truth", str(work / f"{name}.truth.csv"), "--calibration", str(calibration),
            "--profile", profile, "--seed", str(seed), "--truth-figures"] + NOISE
    if label is not None:
        args += ["--label", label]
    args += ["--ti3" if out.suffix == ".ti3" else "--csv", str(out)]
    done = run(args, work, 0)
    figures = {}
    for line in done.stdout.splitlines():
        words = line.split()
        if len(words) == 2:
            figures[words[0]] = float(words[1])
    return figures


def main():
    lutorix = str(pathlib.Path(sys.argv[1]).resolve())
    evaluator = str(pathlib.Path(sys.argv[2]).resolve())
    work = pathlib.Path(tempfile.mkdtemp(prefix="lot_verify_"))
    try:
        lot = work / "in"
        lot.mkdir()
        for seed, (name, (options, _)) in enumerate(PANELS.items()):
            run([sys.executable, str(GENERATOR), "--out", str(lot / f"{name}.csv"), "--truth",
                 str(work / f"{name}.truth.csv"), "--seed", str(seed + 11)] + NOISE + options,
                work, 0)
        run([lutorix, "--lot", "in", "out"], work, 0)
        journal = (work / "out/lot.jsonl").read_text().splitlines()

        # The readings, through each panel's calibration.
        truth = {}
        for seed, (name, (_, profile)) in enumerate(PANELS.items()):
            if profile is None:
                continue
            suffix = ".verify.ti3" if name == "warm" else ".verify.csv"
            taken = "sRGB Warm" if name == "swapped" else profile
            truth[name] = measure(lutorix, evaluator, work, name, work / "out" / name / "CT.dat",
                                  taken, profile, lot / (name + suffix), seed + 40)

        # Resumed: the panel without readings is taken up, the others judged
        # on them; the swapped readings ask for a retest.
        done = run([lutorix, "--lot", "in", "out", "--resume", "--db", "lots.sqlite"], work)
        check(done.returncode == 5, f"exit {done.returncode} with contradicting readings: "
              + done.stderr)
        new_journal = (work / "out/lot.jsonl").read_text().splitlines()
        check(new_journal[:len(journal)] == journal, "the journal keeps its earlier lines")
        added = [json.loads(line)["panel"] for line in new_journal[len(journal):]]
        check(sorted(added) == sorted(truth), f"judged again: {added}")
        table = rows(work / "out/lot.csv")
        check(not any(r["panel"].endswith(".verify") for r in table), "readings taken as panels")
        for name, (_, profile) in PANELS.items():
            for row in table:
                if row["panel"] != name or not row["profile"]:
                    continue
                measured = row["profile"] == profile
                check(row["basis"] == ("measured" if measured else "predicted"),
                      f"{name} {row['profile']}: basis {row['basis']}")
        for name in ("plain", "warm", "wide"):
            row = profile_row(table, name, PANELS[name][1])
            white = float(row["white_delta_e2000"])
            true_white = truth[name]["white_delta_e"]
            print(f"{name}: measured white {white}, true {true_white}")
            check(abs(white - true_white) < 0.2,
                  f"{name}: measured white {white} against the true {true_white}")
            check(row["verdict"] == "pass" or true_white > 1.5, f"{name}: {row}")
        swapped = profile_row(table, "swapped", DEFAULT)
        # Its figures fail as well: the warning is among the reasons.
        check(swapped["verdict"] == "fail" and CONTRADICTION in swapped["reason"],
              f"swapped: {swapped}")
        lot_json = json.loads((work / "out/lot.json").read_text())
        bases = {(p["panel"], q["profile"]): q.get("basis", "predicted")
                 for p in lot_json["lot"] for q in p.get("profiles", [])}
        check(bases[("plain", DEFAULT)] == "measured" and bases[("none", DEFAULT)] == "predicted",
              "lot.json bases")
        page = (work / "out/lot.html").read_text()
        check("Measured verdicts" in page and "(measured)" in page, "lot.html")
        history = run([lutorix, "--history", "lots.sqlite", "--panel", "plain", "--json"], work, 0)
        check('"basis": "measured"' in history.stdout and '"basis": "predicted"' in history.stdout,
              "the database keeps both rows: " + history.stdout[:400])

        # A white limit the true panels keep or miss by more than 0.3: the
        # measured verdicts say which.
        limit = 0.85
        (work / "tight.ini").write_text(f"[all]\nwhite_delta_e = {limit}\n")
        run([lutorix, "--lot", "in", "tight", "--tolerances", "tight.ini"], work, 5)
        table = rows(work / "tight/lot.csv")
        decided = 0
        for name in ("plain", "warm", "wide"):
            true_white = truth[name]["white_delta_e"]
            if abs(true_white - limit) <= 0.3:
                continue
            decided += 1
            row = profile_row(table, name, PANELS[name][1])
            white_fails = "white \u0394E2000" in row["reason"]
            check(white_fails == (true_white > limit),
                  f"{name}: true white {true_white} against {limit}: {row}")
        check(decided >= 2, f"only {decided} panels far enough from the limit")

        # Nothing changed: nothing is judged again. Readings gone: judged again.
        run([lutorix, "--lot", "in", "out", "--resume"], work)
        check(len((work / "out/lot.jsonl").read_text().splitlines()) == len(new_journal),
              "unchanged readings are taken up")
        (lot / "wide.verify.csv").unlink()
        run([lutorix, "--lot", "in", "out", "--resume"], work)
        check(len((work / "out/lot.jsonl").read_text().splitlines()) == len(new_journal) + 1,
              "readings gone: the panel is judged again")
        check(profile_row(rows(work / "out/lot.csv"), "wide", DEFAULT)["basis"] == "predicted",
              "wide judged on its prediction without readings")

        # Bad readings: their panel fails with the reason, the others go on.
        good = (lot / "plain.verify.csv").read_text()
        bad = {
            "plain": ("".join(line + "\r\n" for line in good.splitlines()
                              if not line.startswith("profile,")), "name no profile"),
            "warm": (good.replace("profile," + DEFAULT, "profile,Nonesuch"), "holds no profile"),
            "wide": ("\r\n".join(good.splitlines()[:8]) + "\r\n", "missing"),
            "none": ("R,G,B,x,y,Y\r\nprofile,Full\r\n0,0,0,not,a,number\r\n", "verify.csv"),
            "orphan": (good, "without the panel's measurements"),
        }
        (lot / "warm.verify.ti3").unlink()
        for name, (text, _) in bad.items():
            (lot / f"{name}.verify.csv").write_bytes(text.encode())
        done = run([lutorix, "--lot", "in", "bad"], work)
        check(done.returncode == 5, f"bad readings: exit {done.returncode}")
        table = rows(work / "bad/lot.csv")
        for name, (_, reason) in bad.items():
            row = [r for r in table if r["panel"] == name][0]
            check(row["verdict"] == "error" and reason in row["reason"], f"{name}: {row}")
            check(not (work / "bad" / name / "CT.dat").exists(), f"{name}: CT.dat written")
        check(CONTRADICTION in profile_row(table, "swapped", DEFAULT)["reason"], "swapped judged")

        # --second-pass: readings through the refined first pass.
        for readings in lot.glob("*.verify.*"):
            readings.unlink()
        run([lutorix, "--lot", "in", "first", "--refine"], work, 0)
        measure(lutorix, evaluator, work, "plain", work / "first/plain/CT.dat", DEFAULT, None,
                lot / "plain.verify.csv", 7)
        measure(lutorix, evaluator, work, "swapped", work / "first/swapped/CT.dat", "sRGB Warm",
                DEFAULT, lot / "swapped.verify.csv", 8)
        done = run([lutorix, "--lot", "in", "second", "--second-pass"], work)
        check(done.returncode == 5, f"second pass: exit {done.returncode} {done.stderr}")
        (work / "single").mkdir()
        run([lutorix, "--refine", "plain", "in/plain.csv", "single/result", "--verified",
             "first/plain/CT.dat", DEFAULT, "in/plain.verify.csv"], work, 0)
        for file in ("CT.dat", "gm_1.ini"):
            check((work / "second/plain" / file).read_bytes()
                  == (work / "single" / file).read_bytes(),
                  f"second pass's {file} is --refine --verified's")
        check((work / "second/swapped/CT.dat").read_bytes()
              == (work / "first/swapped/CT.dat").read_bytes(),
              "contradicting readings leave the first pass")
        check((work / "second/none/CT.dat").read_bytes()
              == (work / "first/none/CT.dat").read_bytes(), "no readings: the first pass")
        table = rows(work / "second/lot.csv")
        check(profile_row(table, "plain", DEFAULT)["basis"] == "predicted", "second pass predicted")
        check(CONTRADICTION in profile_row(table, "swapped", DEFAULT)["reason"], "swapped told")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if FAILURES:
        print(f"{len(FAILURES)} checks failed")
        return 1
    print("lot verification: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
