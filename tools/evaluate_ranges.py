#!/usr/bin/env python3
"""Judges the report's likely ranges (lutorix --report) against the true
panels, on simulated panels of many kinds.

The report gives, per profile, a likely range of the white's and the mean
grey's CIEDE2000 on the panel. This plays each calibration's ramps on the
true panel (tests/refine/refine_evaluate) and tells how often the range
holds the true value and, when it does not, how far outside it lies; and
how wide the ranges are (a range that holds everything by being wide says
nothing): per kind of panel, per computation, for the white and the mean
grey apart.

The panels are of more kinds than tools/evaluate_refine.py's table: its
four panels, and panels with a wider gamut, strong drift of the primaries,
drive thresholds, gain-offset tones, low and high luminance, a dim blue
(whose readings the noise's floor dominates), a bright black, unequal tone
exponents, and an instrument biased on the red's x (shown, not judged: an
instrument's bias is not noise, and no range drawn from the readings can
hold what it hides). Each is calibrated with the standard (-c) and the
refined (--refine) calibration, steady and with drift, under instrument
noise (0.1 % relative plus a floor uniform within +-0.02, 0.01, 0.04 cd/m2
on X, Y, Z), over eight seeds. Two sets of seeds keep apart what the ranges
were tuned on (--seeds tune) from what judges them (--seeds check, the
default). Three panels are calibrated at once (--jobs); about 20 s on two cores.

  python3 tools/evaluate_ranges.py --build build             # the table
  python3 tools/evaluate_ranges.py --build build --check     # and the limits

With --check the exit code is 1 when, per computation and for the white or
the mean grey, the ranges hold the true value in fewer than COVERAGE of the
judged cases, or one lies further than MISS outside its range.
"""

import argparse
import concurrent.futures
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import evaluate_refine  # noqa: E402
import make_panel_csv  # noqa: E402

from evaluate_refine import daylight, DRIFT, WIDE_PRIMARIES  # noqa: E402

# The acceptance: the share of cases a range must hold, and how far outside
# its range a true value may lie at most (CIEDE2000).
COVERAGE = 0.85
MISS = 0.15

INSTRUMENT = make_panel_csv.Instrument(evaluate_refine.NOISE, evaluate_refine.FLOOR, "uniform")
SEEDS = {"tune": range(0, 8), "check": range(50, 58)}

WIDER_PRIMARIES = ((0.700, 0.295), (0.170, 0.740), (0.150, 0.050))
BASE = dict(white=daylight(6504), white_luminance=250.0, black=0.25,
            exponents=(2.2, 2.2, 2.2), primaries=make_panel_csv.DEFAULT_PRIMARIES)


def kind(**changes):
    parameters = dict(BASE)
    parameters.update(changes)
    return parameters


# kind, panel parameters (make_panel_csv.Panel, drift aside), drift with
# the drifting variant, red-x bias of the instrument. An instrument's bias is
# not noise: no range drawn from the readings' noise can hold what it hides,
# and the kind it makes is shown but not judged (NOT_JUDGED).
KINDS = [("table: " + name, parameters, DRIFT, 0.0)
         for name, _, parameters in evaluate_refine.PANELS] + [
    ("wide gamut", kind(primaries=WIDER_PRIMARIES, white_luminance=320.0), DRIFT, 0.0),
    ("strong drift", kind(drift_power=1.0), 0.08, 0.0),
    ("strong drift, squared", kind(drift_power=2.0, exponents=(2.1, 2.2, 2.3)), 0.10, 0.0),
    ("thresholds", kind(thresholds=(3.0, 2.0, 4.0)), DRIFT, 0.0),
    ("offset", kind(offset=0.08, exponents=(2.4, 2.4, 2.4)), DRIFT, 0.0),
    ("low luminance", kind(white_luminance=80.0, black=0.08), DRIFT, 0.0),
    ("high luminance", kind(white_luminance=500.0, black=0.45), DRIFT, 0.0),
    ("dim blue, 5000 K", kind(white=daylight(5000), white_luminance=150.0, black=0.15), DRIFT,
     0.0),
    ("bright black", kind(black=0.9, white_luminance=280.0), DRIFT, 0.0),
    ("unequal gammas", kind(exponents=(1.9, 2.2, 2.6), white=daylight(7500)), DRIFT, 0.0),
    ("red x biased", kind(primaries=WIDE_PRIMARIES), DRIFT, 0.004),
]
NOT_JUDGED = ("red x biased",)
COMPUTATIONS = ("standard", "refined")
QUANTITIES = ("white", "mean")


def evaluate_case(lutorix, evaluator, work, number, name, parameters, drift, bias, seed):
    """[(kind, computation, quantity, true, low, high, predicted)] of one panel."""
    folder = os.path.join(work, "kind%d-seed%d-%s" % (number, seed, "drift" if drift else "steady"))
    os.makedirs(folder)
    measurements, truth = evaluate_refine.write_panel(
        folder, parameters, drift, 7919 * number + 101 * seed + (1 if drift else 0), INSTRUMENT,
        bias)
    cases = []
    for computation, option in (("standard", "-c"), ("refined", "--refine")):
        os.makedirs(os.path.join(folder, computation))
        calibration = os.path.join(folder, computation, "CT.dat")
        evaluate_refine.run([lutorix, option, "SIM%04d" % number, measurements,
                             os.path.join(folder, computation, "out")])
        true = evaluate_refine.judge(evaluator, truth, calibration)
        predicted = evaluate_refine.predict(lutorix, measurements, calibration,
                                            os.path.join(folder, computation))
        for profile in evaluate_refine.PROFILES:
            mean_range, white_range = predicted[profile][2], predicted[profile][3]
            cases.append((name, computation, "white", true[profile][2]) + white_range +
                         (predicted[profile][1],))
            cases.append((name, computation, "mean", true[profile][0]) + mean_range +
                         (predicted[profile][0],))
    return cases


def evaluate(lutorix, evaluator, seeds, jobs):
    with tempfile.TemporaryDirectory(prefix="lutorix-ranges-") as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [pool.submit(evaluate_case, lutorix, evaluator, work, number, name,
                                   parameters, d, bias, seed)
                       for number, (name, parameters, drift, bias) in enumerate(KINDS)
                       for d in (0.0, drift) for seed in seeds]
            return [case for future in futures for case in future.result()]


def outside(case):
    true, low, high = case[3:6]
    return max(low - true, true - high, 0.0)


def quantile(values, share):
    values = sorted(values)
    at = share * (len(values) - 1)
    below = int(at)
    if below + 1 >= len(values):
        return values[-1]
    return values[below] + (at - below) * (values[below + 1] - values[below])


def summary(cases):
    """(held share, worst miss, median width, 90th percentile width)."""
    widths = [c[5] - c[4] for c in cases]
    held = sum(outside(c) == 0.0 for c in cases)
    return (held / len(cases), max(outside(c) for c in cases), statistics.median(widths),
            quantile(widths, 0.9))


def cell(cases):
    held, miss, median, p90 = summary(cases)
    return "%3.0f %% | %.2f | %.2f | %.2f" % (100 * held, miss, median, p90)


def table(cases):
    head = "| kind | " + " | ".join(
        "%s %s: held | worst miss | width median | width p90" % (c, q)
        for c in COMPUTATIONS for q in QUANTITIES) + " |"
    lines = [head, "|---|" + "---|---|---|---|" * 4]
    for name in [k[0] for k in KINDS] + ["all judged"]:
        group = judged(cases) if name == "all judged" else [c for c in cases if c[0] == name]
        cells = [cell([c for c in group if c[1] == computation and c[2] == quantity])
                 for computation in COMPUTATIONS for quantity in QUANTITIES]
        lines.append("| %s | %s |" % (name, " | ".join(cells)))
    return "\n".join(lines)


def judged(cases):
    return [c for c in cases if c[0] not in NOT_JUDGED]


def failures(cases):
    found = []
    for computation in COMPUTATIONS:
        for quantity in QUANTITIES:
            group = [c for c in judged(cases) if c[1] == computation and c[2] == quantity]
            held, miss, _, _ = summary(group)
            if held < COVERAGE:
                found.append("%s %s: the ranges hold %.0f %% of the true values, below %.0f %%" %
                             (computation, quantity, 100 * held, 100 * COVERAGE))
            for c in group:
                if outside(c) > MISS:
                    found.append("%s, %s %s: %.3f lies %.3f outside %.3f-%.3f" %
                                 (c[0], computation, quantity, c[3], outside(c), c[4], c[5]))
    return found


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    evaluate_refine.add_program_options(p)
    p.add_argument("--seeds", choices=sorted(SEEDS), default="check",
                   help="the seeds: those the ranges were tuned on, or those that check "
                        "them (default check)")
    p.add_argument("--jobs", type=int, default=3, help="panels at once (default 3)")
    p.add_argument("--check", action="store_true", help="exit 1 when a limit is missed")
    args = p.parse_args(argv)
    lutorix, evaluator = evaluate_refine.programs(args)
    start = time.perf_counter()
    cases = evaluate(lutorix, evaluator, SEEDS[args.seeds], args.jobs)
    print(table(cases))
    print("\nHeld: the share of cases whose range held the true panel's value; worst miss: "
          "how far outside its range the furthest lay; widths of the ranges. All judged: %d "
          "cases per computation and quantity (%d kinds of panel, %d judged; steady "
          "and drifting; seeds %s; %d profiles); %.0f s." % (
              len(judged(cases)) // 4, len(KINDS), len(KINDS) - len(NOT_JUDGED),
              ",".join(str(s) for s in SEEDS[args.seeds]),
              len(evaluate_refine.PROFILES), time.perf_counter() - start))
    sys.stdout.flush()
    if not args.check:
        return 0
    return evaluate_refine.verdict("evaluate_ranges", failures(cases), "limit(s) missed",
                                   "the likely ranges within the limits")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
