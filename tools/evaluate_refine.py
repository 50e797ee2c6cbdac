#!/usr/bin/env python3
"""Judges the refined calibration (lutorix --refine) beside the standard one
(lutorix -c) on a set of simulated panels, against the true panels.

For each panel of the set, tools/make_panel_csv.py writes the measurements
(with noise and, where the panel has it, primaries drifting with the level)
and the noise-free panel itself; both calibrations are computed from the
measurements; refine_evaluate plays each calibration's ramps on the true
panel and prints, per profile, the CIEDE2000 of the grey from the profile's
target (mean and largest over the 256 inputs, and at the white) and whether
every ramp is non-decreasing. The table goes to standard output as Markdown.

Everything is seeded: the same build gives the same table.

  python3 tools/evaluate_refine.py --build build            # the table
  python3 tools/evaluate_refine.py --build build --check    # and the limits

With --check the exit code is 1 when a refined profile misses a limit: mean
grey CIEDE2000 above 0.3, white above 0.5, or a ramp that falls.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_panel_csv  # noqa: E402

PROFILES = ("sRGB (Default)", "sRGB Warm", "Rec.709")
MEAN_LIMIT = 0.3
WHITE_LIMIT = 0.5

SRGB_PRIMARIES = ((0.640, 0.330), (0.300, 0.600), (0.150, 0.060))
WIDE_PRIMARIES = ((0.680, 0.320), (0.265, 0.690), (0.150, 0.060))
# With drift, a primary at level 0 has moved this share of the way to the
# white (straight over the levels, or as the square of 1 - level / 255 for
# the panels marked so).
DRIFT = 0.03
# Relative spread of the noise on each of X, Y, Z of a reading: a colorimeter
# of good repeatability, the noise with which an instrument-driven
# calibration of these panels lands its whites within about 0.6.
NOISE = 0.001


def daylight(kelvin):
    """CIE daylight chromaticity at a correlated colour temperature."""
    t = float(kelvin)
    if t <= 7000:
        x = -4.6070e9 / t**3 + 2.9678e6 / t**2 + 0.09911e3 / t + 0.244063
    else:
        x = -2.0064e9 / t**3 + 1.9018e6 / t**2 + 0.24748e3 / t + 0.237040
    return (x, -3.0 * x * x + 2.870 * x - 0.275)


# name, seed, and the make_panel_csv.Panel parameters (drift aside).
PANELS = (
    ("sRGB-like, D65, 2.2", 11,
     dict(white=daylight(6504), white_luminance=250.0, black=0.25,
          exponents=(2.2, 2.2, 2.2), primaries=SRGB_PRIMARIES)),
    ("laptop, 7500 K, 2.1/2.25/2.4", 12,
     dict(white=daylight(7500), white_luminance=300.0, black=0.30,
          exponents=(2.1, 2.25, 2.4), primaries=make_panel_csv.DEFAULT_PRIMARIES)),
    ("wide gamut, 6800 K, gain-offset tone", 13,
     dict(white=daylight(6800), white_luminance=350.0, black=0.20,
          exponents=(2.3, 2.25, 2.35), primaries=WIDE_PRIMARIES, offset=0.05,
          drift_power=2.0)),
    ("warm, 5500 K, 2.0/2.1/2.3", 14,
     dict(white=daylight(5500), white_luminance=220.0, black=0.25,
          exponents=(2.0, 2.1, 2.3), primaries=make_panel_csv.DEFAULT_PRIMARIES,
          drift_power=2.0)),
)


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(command), done.returncode,
                                                   done.stderr.strip()))
    return done.stdout


def write_panel(folder, parameters, drift, seed, noise):
    """Writes panel.csv and truth.csv of one simulated panel into `folder`."""
    panel = make_panel_csv.Panel(drift=drift, **parameters)
    rng = make_panel_csv.random.Random(seed)
    measurements = os.path.join(folder, "panel.csv")
    truth = os.path.join(folder, "truth.csv")
    with open(measurements, "wb") as f:
        f.write(make_panel_csv.measurement_text(panel, rng, noise).encode("ascii"))
    with open(truth, "wb") as f:
        f.write(make_panel_csv.truth_text(panel).encode("ascii"))
    return measurements, truth


def judge(evaluator, truth, calibration):
    """{profile: (mean, max, white, non-decreasing)} of one calibration."""
    verdicts = {}
    for line in run([evaluator, truth, calibration]).splitlines():
        name, mean, largest, white, rising = line.split("\t")
        verdicts[name] = (float(mean), float(largest), float(white), rising == "1")
    return verdicts


def evaluate(lutorix, evaluator, work, noise=NOISE, timings=None):
    """Rows (panel, drift, profile, refined verdict, standard verdict); the
    wall time of each refined run is appended to `timings`."""
    rows = []
    for number, (name, seed, parameters) in enumerate(PANELS):
        for drift in (0.0, DRIFT):
            folder = os.path.join(work, "panel%d-%s" % (number, "drift" if drift else "steady"))
            os.makedirs(os.path.join(folder, "refined"), exist_ok=True)
            os.makedirs(os.path.join(folder, "standard"), exist_ok=True)
            measurements, truth = write_panel(folder, parameters, drift,
                                              seed + (100 if drift else 0), noise)
            refined = os.path.join(folder, "refined", "out")
            standard = os.path.join(folder, "standard", "out")
            start = time.perf_counter()
            run([lutorix, "--refine", "SIM%04d" % number, measurements, refined])
            if timings is not None:
                timings.append(time.perf_counter() - start)
            run([lutorix, "-c", "SIM%04d" % number, measurements, standard])
            mine = judge(evaluator, truth, os.path.join(folder, "refined", "CT.dat"))
            theirs = judge(evaluator, truth, os.path.join(folder, "standard", "CT.dat"))
            for profile in PROFILES:
                rows.append((name, drift, profile, mine[profile], theirs[profile]))
    return rows


def table(rows):
    lines = [
        "| panel | drift | profile | refined mean | refined max | refined white "
        "| standard mean | standard max | standard white |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for name, drift, profile, mine, theirs in rows:
        lines.append("| %s | %s | %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |" % (
            name, "%.2f" % drift if drift else "none", profile,
            mine[0], mine[1], mine[2], theirs[0], theirs[1], theirs[2]))
    means = [r[3][0] for r in rows], [r[4][0] for r in rows]
    whites = [r[3][2] for r in rows], [r[4][2] for r in rows]
    lines.append("| all | | | %.2f (avg) | %.2f | %.2f (worst) | %.2f (avg) | %.2f | %.2f (worst) |" % (
        sum(means[0]) / len(rows), max(r[3][1] for r in rows), max(whites[0]),
        sum(means[1]) / len(rows), max(r[4][1] for r in rows), max(whites[1])))
    return "\n".join(lines)


def failures(rows):
    found = []
    for name, drift, profile, mine, _ in rows:
        where = "%s (drift %g), %s" % (name, drift, profile)
        if mine[0] > MEAN_LIMIT:
            found.append("%s: mean grey CIEDE2000 %.3f above %.1f" % (where, mine[0], MEAN_LIMIT))
        if mine[2] > WHITE_LIMIT:
            found.append("%s: white CIEDE2000 %.3f above %.1f" % (where, mine[2], WHITE_LIMIT))
        if not mine[3]:
            found.append("%s: a ramp falls" % where)
    return found


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default="build", help="build folder (default build)")
    p.add_argument("--lutorix", help="the program (default BUILD/lutorix)")
    p.add_argument("--evaluator",
                   help="the judge (default BUILD/tests/refine/refine_evaluate)")
    p.add_argument("--noise", type=float, default=NOISE,
                   help="relative measurement noise (default %g)" % NOISE)
    p.add_argument("--check", action="store_true", help="exit 1 when a limit is missed")
    args = p.parse_args(argv)
    lutorix = args.lutorix or os.path.join(args.build, "lutorix")
    evaluator = args.evaluator or os.path.join(args.build, "tests", "refine", "refine_evaluate")
    timings = []
    with tempfile.TemporaryDirectory(prefix="lutorix-refine-") as work:
        rows = evaluate(lutorix, evaluator, work, args.noise, timings)
    print(table(rows))
    print("\nNoise %g; a refined run took %.0f ms on average (%.0f ms at most), "
          "wall time." % (args.noise, 1000 * sum(timings) / len(timings), 1000 * max(timings)))
    sys.stdout.flush()
    if not args.check:
        return 0
    found = failures(rows)
    for line in found:
        print("evaluate_refine: " + line, file=sys.stderr)
    print("evaluate_refine: %s" % ("FAILED, %d limit(s) missed" % len(found) if found
                                   else "all refined profiles within the limits"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
