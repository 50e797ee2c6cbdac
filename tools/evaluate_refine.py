#!/usr/bin/env python3
"""Judges the refined calibration (lutorix --refine) beside the standard one
(lutorix -c) on a set of simulated panels, against the true panels.

For each panel of the set, with and without primaries drifting with the
level, under each noise condition and for each seed, tools/make_panel_csv.py
writes the measurements and the noise-free panel itself; both calibrations
are computed from the measurements; refine_evaluate plays each calibration's
ramps on the true panel and prints, per profile, the CIEDE2000 of the grey
from the profile's target (mean and largest over the 256 inputs, and at the
white; near black the target moves toward the true panel's black where the
white is out of its reach, model/dark_target.h) and whether every ramp is non-decreasing. With --report, lutorix
--report also predicts each calibration from the measurements, and the
prediction's mean and white are compared with the true panel's, as are the
ranges the report gives them for the readings' noise (how often they hold
the true panel's value, and how far outside it lies when they do not).

The noise conditions: "instrument", a colorimeter's absolute floor on X, Y,
Z (uniform within +-0.02, 0.01, 0.04 cd/m2) on top of a relative part of
0.1 %; and "relative", the relative part alone. The table (Markdown, on
standard output) gives per panel, drift and profile the worst over the seeds
under instrument noise, then a summary line per noise condition.

Everything is seeded: the same build gives the same table.

  python3 tools/evaluate_refine.py --build build            # the table
  python3 tools/evaluate_refine.py --build build --check    # and the limits

With --check the exit code is 1 when a refined profile misses a limit of its
noise condition (LIMITS: mean grey CIEDE2000, largest, white), a ramp falls,
or (with --report) a prediction misses the true panel by more than
PREDICTION_LIMIT.
"""

import argparse
import html
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_panel_csv  # noqa: E402

PROFILES = ("sRGB (Default)", "sRGB Warm", "Rec.709")

SRGB_PRIMARIES = ((0.640, 0.330), (0.300, 0.600), (0.150, 0.060))
WIDE_PRIMARIES = ((0.680, 0.320), (0.265, 0.690), (0.150, 0.060))
# With drift, a primary at level 0 has moved this share of the way to the
# white (straight over the levels, or as the square of 1 - level / 255 for
# the panels marked so).
DRIFT = 0.03
# Relative spread of the noise on each of X, Y, Z of a reading: a colorimeter
# of good repeatability.
NOISE = 0.001
# The absolute floor of a colorimeter's noise on X, Y, Z, cd/m2.
FLOOR = (0.02, 0.01, 0.04)
NOISES = (
    ("instrument", make_panel_csv.Instrument(NOISE, FLOOR, "uniform")),
    ("relative", make_panel_csv.Instrument(NOISE)),
)
SEEDS = (0, 1, 2)
# Per noise condition, the largest mean grey, largest single input and white
# CIEDE2000 a refined profile may have on the true panel.
LIMITS = {
    "instrument": (0.2, 1.2, 0.3),
    "relative": (0.2, 1.2, 0.3),
}
# How far the report's predicted mean grey and white CIEDE2000 may be from
# the true panel's.
PREDICTION_LIMIT = 0.1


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


def write_panel(folder, parameters, drift, seed, instrument, red_x_bias=0.0):
    """Writes panel.csv and truth.csv of one simulated panel into `folder`
    (its saturated reds read off in x by `red_x_bias`)."""
    panel = make_panel_csv.Panel(drift=drift, **parameters)
    rng = make_panel_csv.random.Random(seed)
    measurements = os.path.join(folder, "panel.csv")
    truth = os.path.join(folder, "truth.csv")
    with open(measurements, "wb") as f:
        f.write(make_panel_csv.measurement_text(panel, rng, instrument, red_x_bias).encode("ascii"))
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


SUMMARY_ROW = re.compile(
    r'<tr><td class="text"><a href="#profile-\d+">([^<]*)</a></td>'
    r'<td class="text">[^<]*</td><td>([^<]*)</td><td>[^<]*</td><td>[^<]*</td><td>([^<]*)</td>')


# A row of the report's table of what the readings' noise leaves open:
# profile, white, its likely range, mean grey, its likely range.
LIKELY_ROW = re.compile(
    r'<tr><td class="text">([^<]*)</td><td>[^<]*</td><td>([^&<]*)&ndash;([^<]*)</td>'
    r'<td>[^<]*</td><td>([^&<]*)&ndash;([^<]*)</td></tr>')


def predict(lutorix, measurements, calibration, folder):
    """{profile: (mean, white, (mean range), (white range))} the report
    predicts for one calibration."""
    page = os.path.join(folder, "report.html")
    run([lutorix, "--report", measurements, calibration, page])
    with open(page, encoding="utf-8") as f:
        text = f.read()
    noise = text[text.find('<section id="noise">'):]
    noise = noise[:noise.find("</section>")]
    likely = {html.unescape(name): ((float(m0), float(m1)), (float(w0), float(w1)))
              for name, w0, w1, m0, m1 in LIKELY_ROW.findall(noise)}
    return {html.unescape(name): (float(mean), float(white)) + likely[html.unescape(name)]
            for name, white, mean in SUMMARY_ROW.findall(text)}


class Row:
    """One profile of one calibrated panel: the verdicts on the true panel
    and, when asked for, the report's predictions."""

    def __init__(self, noise, seed, name, drift, profile, mine, theirs):
        self.noise, self.seed, self.name, self.drift = noise, seed, name, drift
        self.profile, self.mine, self.theirs = profile, mine, theirs
        # "refined"/"standard": (mean, white, mean's likely range, white's)
        self.predicted = {}


def evaluate(lutorix, evaluator, work, noises=NOISES, seeds=SEEDS, report=False,
             timings=None):
    """Rows of every noise condition, seed, panel, drift and profile; the
    wall time of each refined run is appended to `timings`."""
    rows = []
    for noise, instrument in noises:
        for seed in seeds:
            for number, (name, base, parameters) in enumerate(PANELS):
                for drift in (0.0, DRIFT):
                    rows += evaluate_panel(lutorix, evaluator, work, report, timings, noise,
                                           instrument, seed, number, name, base, parameters,
                                           drift)
    return rows


def evaluate_panel(lutorix, evaluator, work, report, timings, noise, instrument, seed,
                   number, name, base, parameters, drift):
    folder = os.path.join(work, "%s-%d-panel%d-%s" % (noise, seed, number,
                                                      "drift" if drift else "steady"))
    outputs = {}
    for kind in ("refined", "standard"):
        os.makedirs(os.path.join(folder, kind), exist_ok=True)
        outputs[kind] = os.path.join(folder, kind, "CT.dat")
    # Seed 0 under relative noise makes the measurements the table of
    # earlier versions was made from.
    measurements, truth = write_panel(folder, parameters, drift,
                                      base + (100 if drift else 0) + 1000 * seed, instrument)
    start = time.perf_counter()
    run([lutorix, "--refine", "SIM%04d" % number, measurements,
         os.path.join(folder, "refined", "out")])
    if timings is not None:
        timings.append(time.perf_counter() - start)
    run([lutorix, "-c", "SIM%04d" % number, measurements, os.path.join(folder, "standard", "out")])
    mine = judge(evaluator, truth, outputs["refined"])
    theirs = judge(evaluator, truth, outputs["standard"])
    rows = [Row(noise, seed, name, drift, profile, mine[profile], theirs[profile])
            for profile in PROFILES]
    if report:
        for kind, calibration in outputs.items():
            predicted = predict(lutorix, measurements, calibration, os.path.join(folder, kind))
            for row in rows:
                row.predicted[kind] = predicted[row.profile]
    return rows


def worst(rows, pick):
    return max(pick(r) for r in rows)


def table(rows):
    """Per panel, drift and profile the worst over the seeds under
    instrument noise; then one summary line per noise condition."""
    lines = [
        "| panel | drift | profile | refined mean | refined max | refined white "
        "| standard mean | standard max | standard white |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    groups = {}
    for r in rows:
        if r.noise == NOISES[0][0]:
            groups.setdefault((r.name, r.drift, r.profile), []).append(r)
    for (name, drift, profile), group in groups.items():
        lines.append("| %s | %s | %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |" % (
            name, "%.2f" % drift if drift else "none", profile,
            worst(group, lambda r: r.mine[0]), worst(group, lambda r: r.mine[1]),
            worst(group, lambda r: r.mine[2]), worst(group, lambda r: r.theirs[0]),
            worst(group, lambda r: r.theirs[1]), worst(group, lambda r: r.theirs[2])))
    for noise, _ in NOISES:
        group = [r for r in rows if r.noise == noise]
        if not group:
            continue
        lines.append(
            "| all, %s noise | | | %.2f (avg), %.2f (worst) | %.2f | %.2f (worst) "
            "| %.2f (avg), %.2f (worst) | %.2f | %.2f (worst) |" % (
                noise, sum(r.mine[0] for r in group) / len(group),
                worst(group, lambda r: r.mine[0]), worst(group, lambda r: r.mine[1]),
                worst(group, lambda r: r.mine[2]),
                sum(r.theirs[0] for r in group) / len(group),
                worst(group, lambda r: r.theirs[0]), worst(group, lambda r: r.theirs[1]),
                worst(group, lambda r: r.theirs[2])))
    return "\n".join(lines)


def prediction_misses(rows):
    """The largest miss of the report's mean and white from the true panel's."""
    mean_miss = white_miss = 0.0
    for r in rows:
        for kind, truth in (("refined", r.mine), ("standard", r.theirs)):
            if kind in r.predicted:
                mean_miss = max(mean_miss, abs(r.predicted[kind][0] - truth[0]))
                white_miss = max(white_miss, abs(r.predicted[kind][1] - truth[2]))
    return mean_miss, white_miss


def range_misses(rows):
    """How often the report's likely ranges held the true panel's mean grey
    and white, of how many, and how far outside the furthest lay."""
    held = [0, 0]
    outside = [0.0, 0.0]
    count = 0
    for r in rows:
        for kind, truth in (("refined", r.mine), ("standard", r.theirs)):
            if kind not in r.predicted:
                continue
            count += 1
            for i, (true, (low, high)) in enumerate(((truth[0], r.predicted[kind][2]),
                                                     (truth[2], r.predicted[kind][3]))):
                off = max(low - true, true - high, 0.0)
                held[i] += off == 0.0
                outside[i] = max(outside[i], off)
    return held, count, outside


def failures(rows):
    found = []
    for r in rows:
        where = "%s noise, seed %d, %s (drift %g), %s" % (r.noise, r.seed, r.name, r.drift,
                                                          r.profile)
        mean_limit, max_limit, white_limit = LIMITS[r.noise]
        for value, limit, what in ((r.mine[0], mean_limit, "mean grey"),
                                   (r.mine[1], max_limit, "largest"),
                                   (r.mine[2], white_limit, "white")):
            if value > limit:
                found.append("%s: %s CIEDE2000 %.3f above %g" % (where, what, value, limit))
        if not r.mine[3]:
            found.append("%s: a ramp falls" % where)
        for kind, truth in (("refined", r.mine), ("standard", r.theirs)):
            if kind not in r.predicted:
                continue
            for predicted, true, what in ((r.predicted[kind][0], truth[0], "mean grey"),
                                          (r.predicted[kind][1], truth[2], "white")):
                if abs(predicted - true) > PREDICTION_LIMIT:
                    found.append("%s, %s: the report's %s CIEDE2000 %.2f, the panel's %.2f" % (
                        where, kind, what, predicted, true))
    return found


def add_program_options(p):
    """The options that name the program and the judge."""
    p.add_argument("--build", default="build", help="build folder (default build)")
    p.add_argument("--lutorix", help="the program (default BUILD/lutorix)")
    p.add_argument("--evaluator",
                   help="the judge (default BUILD/tests/refine/refine_evaluate)")


def programs(args):
    """The program and the judge the options of add_program_options name."""
    return (args.lutorix or os.path.join(args.build, "lutorix"),
            args.evaluator or os.path.join(args.build, "tests", "refine", "refine_evaluate"))


def verdict(tool, found, missed, passed):
    """Tells each of `found` on standard error and the verdict on standard
    output; the exit code of --check."""
    for line in found:
        print("%s: %s" % (tool, line), file=sys.stderr)
    print("%s: %s" % (tool, "FAILED, %d %s" % (len(found), missed) if found else passed))
    return 1 if found else 0


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    add_program_options(p)
    p.add_argument("--seeds", type=int, default=len(SEEDS),
                   help="noise seeds per panel (default %d)" % len(SEEDS))
    p.add_argument("--report", action="store_true",
                   help="also check the report's predictions against the true panels")
    p.add_argument("--check", action="store_true", help="exit 1 when a limit is missed")
    args = p.parse_args(argv)
    lutorix, evaluator = programs(args)
    timings = []
    with tempfile.TemporaryDirectory(prefix="lutorix-refine-") as work:
        rows = evaluate(lutorix, evaluator, work, seeds=range(args.seeds), report=args.report,
                        timings=timings)
    print(table(rows))
    print("\nInstrument noise: %g relative plus a floor of %s cd/m2 on X, Y, Z; relative "
          "noise: %g. %d seeds. A refined run took %.0f ms on average (%.0f ms at most), "
          "wall time." % (NOISE, ",".join("%g" % f for f in FLOOR), NOISE, args.seeds,
                          1000 * sum(timings) / len(timings), 1000 * max(timings)))
    if args.report:
        print("The report's prediction missed the true panel by at most %.2f (mean grey) "
              "and %.2f (white)." % prediction_misses(rows))
        held, count, outside = range_misses(rows)
        print("Its likely ranges held the true panel's mean grey in %d and its white in %d of "
              "%d calibrated profiles; the furthest outside by "
              "%.2f (mean grey) and %.2f (white)." % (held[0], held[1], count, outside[0],
                                                     outside[1]))
    sys.stdout.flush()
    if not args.check:
        return 0
    return verdict("evaluate_refine", failures(rows), "limit(s) missed",
                   "all refined profiles within the limits")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
