#!/usr/bin/env python3
"""Checks a lot's guard bands against the truth: a --refine lot of simulated
noisy panels is judged under white limits near the panels' true whites, and
the verdicts are compared with what the calibrations do on the true panels.

A refined calibration predicts a white of 0 on the model it was made for,
so its verdict rests on the white's likely range alone. For each panel,
tools/make_panel_csv.py writes the noisy measurements and the noise-free
panel (--truth); `lutorix --lot --refine` calibrates the lot, and
refine_evaluate plays each CT.dat on its true panel for the true white
CIEDE2000 of each profile. Then each panel is judged again as a lot of its
own under limits OFFSETS away from its profiles' true whites (every other
limit lifted):

- a true white more than MARGIN above its limit must not pass (fail or
  retest);
- a true white more than MARGIN below it must not fail (pass or retest).

The panels are measured with a colorimeter's noise. Panels read with
several times that noise (REPORTED_KINDS) are judged and their misses
printed, but they do not make the check fail: their likely ranges are
known to come out too narrow (the noise the readings show is
underestimated), and they show how far.

Exit code 1 when a verdict breaks either rule, or when fewer than
MIN_CHECKED cases of either kind were met.

  python3 tools/lot_guard_bands.py --lutorix build/lutorix \\
      --evaluator build/tests/refine/refine_evaluate
"""

import argparse
import concurrent.futures
import csv
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "make_panel_csv.py")

NOISE = ["--absolute-noise", "0.02,0.01,0.04"]
# Kinds of sound and of awkward panels, each under a colorimeter's noise.
KINDS = {
    "plain": NOISE,
    "warm": ["--white", "0.33,0.34", "--gamma", "2.0,2.1,2.3"] + NOISE,
    "wide": ["--primaries", "0.68,0.32,0.265,0.69,0.15,0.06"] + NOISE,
    "dark-black": ["--black", "0.002"] + NOISE,
    "drifting": ["--drift", "0.2", "--drift-power", "2"] + NOISE,
    "very-noisy": ["--noise", "0.004", "--absolute-noise", "0.05,0.025,0.1"],
}
REPORTED_KINDS = ("very-noisy",)
SEEDS = range(201, 211)
PROFILES = ("sRGB (Default)", "sRGB Warm", "sRGB Cool", "Rec.709", "sRGB 4400k")
# Limits at the true white plus these (where not below 0).
OFFSETS = (-0.6, -0.35, 0.35, 0.6)
MARGIN = 0.3
MIN_CHECKED = 20


def tolerances(limits):
    """Only the white of PROFILES judged, each against its limit."""
    keys = ("white_delta_e", "white_delta_xy", "mean_grey_delta_e", "max_grey_delta_e",
            "gamma_50", "contrast")
    lines = ["[all]"] + ["%s = none" % k for k in keys] + ["[panel]"]
    lines += ["%s = none" % k for k in ("white_luminance", "black", "contrast",
                                         "native_white_radius")]
    for profile, limit in limits.items():
        lines += ["[%s]" % profile, "white_delta_e = %.4f" % limit]
    return "\r\n".join(lines) + "\r\n"


def true_whites(evaluator, truth, ct_dat):
    out = subprocess.run([evaluator, truth, ct_dat], check=True, capture_output=True, text=True)
    whites = {}
    for line in out.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) >= 4:
            whites[fields[0]] = float(fields[3])
    return whites


def verdicts(lot_csv):
    with open(lot_csv, encoding="utf-8-sig", newline="") as f:
        return {(row["panel"], row["profile"]): row["verdict"] for row in csv.DictReader(f)}


def run_lot(lutorix, lot, out, extra):
    run = subprocess.run([lutorix, "--lot", lot, out, "--refine", "--jobs", "1"] + extra,
                         capture_output=True, text=True)
    if run.returncode not in (0, 5, 6):
        sys.exit("lot_guard_bands.py: --lot exited %d: %s" % (run.returncode, run.stderr))
    return verdicts(os.path.join(out, "lot.csv"))


def judge_panel(lutorix, work, name, whites, offset):
    """The verdicts of the panel `name` judged alone under limits `offset` from its true whites."""
    limits = {p: whites[p] + offset for p in PROFILES if whites[p] + offset >= 0}
    if not limits:
        return name, offset, {}, {}
    case = os.path.join(work, "case-%s-%g" % (name, offset))
    os.mkdir(case)
    path = os.path.join(case, "limits.ini")
    with open(path, "w", newline="") as f:
        f.write(tolerances(limits))
    judged = run_lot(lutorix, os.path.join(work, "lots", name), os.path.join(case, "out"),
                     ["--tolerances", path])
    return name, offset, limits, judged


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lutorix", required=True)
    parser.add_argument("--evaluator", required=True)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="lutorix-guard-") as work:
        lot, truths = os.path.join(work, "in"), os.path.join(work, "truth")
        os.mkdir(lot)
        os.mkdir(truths)
        names, reported = [], set()
        for kind, options in KINDS.items():
            for seed in SEEDS:
                name = "%s-%d" % (kind, seed)
                names.append(name)
                if kind in REPORTED_KINDS:
                    reported.add(name)
                csv_path = os.path.join(lot, name + ".csv")
                subprocess.run([sys.executable, GENERATOR, "--out", csv_path, "--truth",
                                os.path.join(truths, name + ".csv"), "--seed", str(seed)]
                               + options, check=True, stdout=subprocess.DEVNULL)
                # The same panel as a lot of its own, to be judged alone.
                os.makedirs(os.path.join(work, "lots", name))
                os.link(csv_path, os.path.join(work, "lots", name, name + ".csv"))
        out = os.path.join(work, "out")
        run_lot(args.lutorix, lot, out, [])
        truth = {name: true_whites(args.evaluator, os.path.join(truths, name + ".csv"),
                                   os.path.join(out, name, "CT.dat")) for name in names}
        problems, noted, checked = [], [], {"outside": 0, "inside": 0}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            cases = [pool.submit(judge_panel, args.lutorix, work, name, truth[name], offset)
                     for name in names for offset in OFFSETS]
            for done in cases:
                name, offset, limits, judged = done.result()
                found = noted if name in reported else problems
                for profile, limit in limits.items():
                    white, verdict = truth[name][profile], judged[(name, profile)]
                    if white > limit + MARGIN:
                        checked["outside"] += name not in reported
                        if verdict == "pass":
                            found.append("%s %s: true white %.2f passes a limit of %.2f"
                                         % (name, profile, white, limit))
                    elif white < limit - MARGIN:
                        checked["inside"] += name not in reported
                        if verdict == "fail":
                            found.append("%s %s: true white %.2f fails a limit of %.2f"
                                         % (name, profile, white, limit))
        print("lot_guard_bands.py: %d panels: %d cases with the true white beyond its limit + "
              "%g, %d within its limit - %g" % (len(names) - len(reported), checked["outside"],
                                                MARGIN, checked["inside"], MARGIN))
        for problem in problems:
            print("  " + problem)
        if noted:
            print("lot_guard_bands.py: panels read with several times a colorimeter's noise "
                  "(not judged):")
            for note in noted:
                print("  " + note)
        if min(checked.values()) < MIN_CHECKED:
            print("lot_guard_bands.py: too few cases near the limits")
            return 1
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
