#!/usr/bin/env python3
"""Judges verification on the panel against the true panels of a simulation:
the refined calibration, the panel measured again through its
"sRGB (Default)" ramps, the calibration computed again with those readings
(lutorix --refine ... --verified), and --verify's verdicts.

For each panel of the set (tools/evaluate_refine.py's and two more), with
and without primaries drifting with the level, for each seed, under the
"instrument" noise of evaluate_refine (0.1 % plus a floor uniform within
+-0.02, 0.01, 0.04 cd/m2 on X, Y, Z):
  1. tools/make_panel_csv.py measures the panel; lutorix --refine calibrates
     it (pass 0) and lutorix -c too (the standard calibration);
  2. tools/measure_calibrated.py measures the panel through pass 0's
     "sRGB (Default)" ramps (every grey input and the primaries at 255, the
     same instrument); --refine ... --verified pass0 "sRGB (Default)"
     READINGS computes pass 1; measured again through pass 1, --refine with
     both verifications computes pass 2;
  3. every calibration is played on the true panel (refine_evaluate
     --figures): the verified profile's white and mean grey CIEDE2000 after
     pass 1 and pass 2, every profile's against pass 0 and pass 1;
  4. --verify judges readings of the refined and the standard calibrations'
     "sRGB (Default)" against tolerance files that set only white_delta_e,
     at the true white plus and minus VERDICT_MARGINS: the verdict (exit 0
     pass, 5 fail) must be the true panel's every time. Readings taken
     through "sRGB Warm" but naming "sRGB (Default)", and readings of the
     next panel of the set, must draw a warning, the panel's own readings
     none; readings free of noise must give the true panel's figures
     (EXACT).

The table (Markdown, on standard output) gives per panel and drift the worst
over the seeds, then a summary line. Steps whose modes the program lacks are
left out and said so. With --check the exit code is 1 when a limit is
missed (LIMITS, NO_WORSE) or a verdict or warning is not the expected one.

  python3 tools/evaluate_verify.py --build build --check
  python3 tools/evaluate_verify.py --build build --seeds 5 --first-seed 40
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import evaluate_refine  # noqa: E402
import make_panel_csv  # noqa: E402
import measure_calibrated  # noqa: E402

VERIFIED = "sRGB (Default)"
# Readings taken through this profile name VERIFIED: another profile's.
OTHER = "sRGB Warm"
# The verified profile's white and mean grey CIEDE2000 on the true panel
# after a verification pass.
LIMITS = (0.15, 0.10)
# A profile after a pass may be worse than before it by this much CIEDE2000
# (white or mean grey) and count as no worse: the figures are given to two
# decimals.
NO_WORSE = 0.005
# The white_delta_e limits of the verdict runs: the true white plus these.
VERDICT_MARGINS = (-1.0, -0.6, -0.35, 0.35, 0.6, 1.0)

INSTRUMENT = dict(evaluate_refine.NOISES)["instrument"]

PANELS = evaluate_refine.PANELS + (
    ("cool, 9300 K, 2.3/2.35/2.25", 15,
     dict(white=evaluate_refine.daylight(9300), white_luminance=280.0, black=0.15,
          exponents=(2.3, 2.35, 2.25), primaries=make_panel_csv.DEFAULT_PRIMARIES)),
    ("dim, 6000 K, gain-offset, bright black", 16,
     dict(white=evaluate_refine.daylight(6000), white_luminance=160.0, black=0.40,
          exponents=(2.2, 2.15, 2.3), primaries=evaluate_refine.SRGB_PRIMARIES, offset=0.03,
          drift_power=2.0)),
)


def run(command, codes=(0,)):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode not in codes:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(command), done.returncode,
                                                   done.stderr.strip()))
    return done


def modes(lutorix, work):
    """Which of --verify and --refine --verified the program has."""
    probe = run([lutorix, "--verify", "none.csv", "none.dat", VERIFIED, "none.ti3"], (0, 1, 2, 5))
    verify = "unknown option" not in probe.stderr
    probe = run([lutorix, "--refine", "X", "none.csv", os.path.join(work, "probe", "out"),
                 "--verified", "none.dat", VERIFIED, "none.ti3"], (0, 1, 2, 3, 4))
    second = "needs an identifier and two paths" not in probe.stderr
    return verify, second


def figures(evaluator, truth, calibration):
    """{profile: {figure: value}} of a calibration on the true panel."""
    out = run([evaluator, "--figures", truth, calibration]).stdout
    result = {}
    for line in out.splitlines():
        fields = line.split("\t")
        result[fields[0]] = dict(zip(measure_calibrated.FIGURES, (float(v) for v in fields[1:])))
    return result


def measure(panel, folder, calibration, profile, seed, name, form, label=None,
            instrument=INSTRUMENT):
    """Simulated verification readings of `profile` through `calibration`
    (its gm_1.ini beside it), as a .ti3 or a CSV; their path."""
    ramps = measure_calibrated.read_ini_ramps(os.path.join(os.path.dirname(calibration),
                                                           "gm_1.ini"), profile)
    readings = measure_calibrated.simulate(panel, ramps, measure_calibrated.default_chart(),
                                           instrument, make_panel_csv.random.Random(seed))
    path = os.path.join(folder, "%s.%s" % (name, form))
    text = (measure_calibrated.ti3_text if form == "ti3" else measure_calibrated.csv_text)(
        profile if label is None else label, readings)
    with open(path, "wb") as f:
        f.write(text.encode("ascii"))
    return path


# The words that tell the figures' lines of --verify's table apart, tried in
# this order (a line of the white's delta xy names the white too).
FIGURE_WORDS = (
    ("white_delta_xy", ("xy",)),
    ("white_luminance", ("luminance", "cd/m")),
    ("mean_grey_delta_e", ("mean",)),
    ("max_grey_delta_e", ("largest", "max")),
    ("gamma_50", ("gamma",)),
    ("contrast", ("contrast",)),
    ("white_delta_e", ("white",)),
)
# Numbers that belong to a figure's name, not to its values.
NAME_NUMBERS = re.compile(r"CIEDE2000|DE2000|50 ?%|cd/m2|cd/m²", re.IGNORECASE)
NUMBER = re.compile(r"[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:[eE][-+]?\d+)?")


def verify_figures(text):
    """{figure: measured value} of --verify's table: on each figure's line,
    the first number after its name."""
    found = {}
    for line in text.splitlines():
        lower = line.lower()
        for figure, words in FIGURE_WORDS:
            if figure in found or not any(w in lower for w in words):
                continue
            numbers = NUMBER.findall(NAME_NUMBERS.sub(" ", line))
            if numbers:
                found[figure] = float(numbers[0])
            break
    return found


# How far --verify's figures of noise-free readings may lie from the true
# panel's: the program's dark target comes from the panel model fitted to the
# measurements, the judge's from the true panel, which moves the darkest
# inputs' CIEDE2000; the rest is the readings files' rounding and the
# table's (two decimals of a CIEDE2000 and the gamma, four of delta xy).
EXACT = dict(white_delta_e=0.006, white_delta_xy=0.00006, mean_grey_delta_e=0.01,
             max_grey_delta_e=0.05, gamma_50=0.006, contrast=0.005, white_luminance=0.0005)
RELATIVE = ("contrast", "white_luminance")


def misfits(measured, truth, allowed=EXACT):
    """The figures of `measured` further from `truth` than `allowed`."""
    found = []
    for figure, limit in allowed.items():
        if figure not in measured:
            found.append("%s not given" % figure)
            continue
        off = abs(measured[figure] - truth[figure])
        if figure in RELATIVE:
            off /= abs(truth[figure])
        if off > limit:
            found.append("%s %.5g, the true panel's %.5g" % (figure, measured[figure],
                                                             truth[figure]))
    return found


def tolerance_file(folder, name, white_limit):
    path = os.path.join(folder, name)
    lines = ["[%s]" % VERIFIED, "white_delta_e = %.4f" % white_limit]
    lines += ["%s = none" % key for key in ("white_delta_xy", "mean_grey_delta_e",
                                              "max_grey_delta_e", "gamma_50", "contrast")]
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))
    return path


class Case:
    """One panel, drift and seed: the true figures of each pass and the
    outcomes of the verdict runs."""

    def __init__(self, name, drift, seed):
        self.name, self.drift, self.seed = name, drift, seed
        self.passes = []  # {profile: {figure: value}} of pass 0, 1, 2
        self.verdicts = []  # (what, expected pass, got pass, margin)
        self.warnings = []  # (what, warned)
        self.errors = []
        self.white_misses = []  # |measured - true| white CIEDE2000 of each verdict reading


def evaluate_case(lutorix, evaluator, work, available, panels, number, drift, seed):
    verify, second = available
    name, base, parameters = panels[number]
    case = Case(name, drift, seed)
    folder = os.path.join(work, "panel%d-%s-%d" % (number, "drift" if drift else "steady", seed))
    identifier = "VER%04d" % number
    panel = make_panel_csv.Panel(drift=drift, **parameters)
    os.makedirs(folder, exist_ok=True)
    # The measurement seed is evaluate_refine's: pass 0 is its refined
    # calibration. The verification readings draw their own noise.
    measurements, truth = evaluate_refine.write_panel(
        folder, parameters, drift, base + (100 if drift else 0) + 1000 * seed, INSTRUMENT)
    read_seed = 7 * base + (3 if drift else 0) + 1000 * seed + 500
    calibration = {}
    for kind, mode in (("pass0", "--refine"), ("standard", "-c")):
        os.makedirs(os.path.join(folder, kind), exist_ok=True)
        run([lutorix, mode, identifier, measurements, os.path.join(folder, kind, "out")])
        calibration[kind] = os.path.join(folder, kind, "CT.dat")
    case.passes.append(figures(evaluator, truth, calibration["pass0"]))
    standard = figures(evaluator, truth, calibration["standard"])

    if second:
        verified = []
        for step in (1, 2):
            previous = calibration["pass%d" % (step - 1)]
            readings = measure(panel, folder, previous, VERIFIED, read_seed + step,
                               "verify%d" % (step - 1), "ti3" if step % 2 else "csv")
            verified += ["--verified", previous, VERIFIED, readings]
            os.makedirs(os.path.join(folder, "pass%d" % step), exist_ok=True)
            run([lutorix, "--refine", identifier, measurements,
                 os.path.join(folder, "pass%d" % step, "out")] + verified)
            calibration["pass%d" % step] = os.path.join(folder, "pass%d" % step, "CT.dat")
            case.passes.append(figures(evaluator, truth, calibration["pass%d" % step]))

    if verify:
        # Readings free of noise: --verify's figures are the true panel's.
        for form in ("ti3", "csv"):
            exact = measure(panel, folder, calibration["pass0"], VERIFIED, 0, "exact", form,
                            instrument=make_panel_csv.Instrument())
            done = run([lutorix, "--verify", measurements, calibration["pass0"], VERIFIED,
                        exact], (0, 5))
            case.errors += ["noise-free readings (%s): %s" % (form, m) for m in
                            misfits(verify_figures(done.stdout), case.passes[0][VERIFIED])]
        for kind, true_figures in (("pass0", case.passes[0]), ("standard", standard)):
            readings = measure(panel, folder, calibration[kind], VERIFIED, read_seed + 10,
                               "verdict-%s" % kind, "ti3" if seed % 2 else "csv")
            white = true_figures[VERIFIED]["white_delta_e"]
            for margin in VERDICT_MARGINS:
                limit = white + margin
                if limit < 0:
                    continue
                tolerances = tolerance_file(folder, "tol-%s-%g.ini" % (kind, margin), limit)
                done = run([lutorix, "--verify", measurements, calibration[kind], VERIFIED,
                            readings, "--tolerances", tolerances], (0, 5))
                measured = verify_figures(done.stdout).get("white_delta_e")
                if measured is not None and margin == VERDICT_MARGINS[-1]:
                    case.white_misses.append(abs(measured - white))
                    # The right panel's readings, through the right profile.
                    if told_contradiction(done):
                        case.errors.append("%s readings of this panel told as contradicting "
                                           "the prediction" % kind)
                case.verdicts.append(("%s white %.2f, limit %.2f" % (kind, white, limit),
                                      margin > 0, done.returncode == 0, margin))
        other = measure(panel, folder, calibration["pass0"], OTHER, read_seed + 20,
                        "other-profile", "csv", label=VERIFIED)
        done = run([lutorix, "--verify", measurements, calibration["pass0"], VERIFIED, other],
                   (0, 5))
        case.warnings.append(("%s readings named %s" % (OTHER, VERIFIED),
                              told_contradiction(done)))
        # The readings of another panel of the set through the same ramps.
        other_name, _, other_parameters = panels[(number + 1) % len(panels)]
        stranger = measure(make_panel_csv.Panel(drift=drift, **other_parameters), folder,
                           calibration["pass0"], VERIFIED, read_seed + 30, "other-panel", "ti3")
        done = run([lutorix, "--verify", measurements, calibration["pass0"], VERIFIED, stranger],
                   (0, 5))
        case.warnings.append(("readings of the panel %s" % other_name,
                              told_contradiction(done)))
    return case


def told_contradiction(done):
    """Whether --verify named its readings as contradicting the prediction:
    in a warning line when it passed, in its one error line when it failed."""
    return ("lutorix: warning:" in done.stderr or
            "on readings that contradict the prediction" in done.stderr)


def evaluate(lutorix, evaluator, work, seeds, panels=PANELS):
    available = modes(lutorix, work)
    cases = []
    for seed in seeds:
        for number in range(len(panels)):
            for drift in (0.0, evaluate_refine.DRIFT):
                cases.append(evaluate_case(lutorix, evaluator, work, available, panels, number,
                                           drift, seed))
    return available, cases


def verified(case, step, figure):
    return case.passes[step][VERIFIED][figure] if len(case.passes) > step else None


def worsening(case, step):
    """The most any profile's white or mean grey got worse from pass
    step - 1 to pass step (negative: all better), and where: over the first
    pass the profiles other than the verified one (whose figures after it
    have limits of their own, LIMITS), over the second every profile."""
    worst = None
    for profile, after in case.passes[step].items():
        if step == 1 and profile == VERIFIED:
            continue
        before = case.passes[step - 1][profile]
        for figure in ("white_delta_e", "mean_grey_delta_e"):
            change = after[figure] - before[figure]
            if worst is None or change > worst[0]:
                worst = (change, "%s %s" % (profile, figure))
    return worst


def cell(values, fmt="%.2f"):
    values = [v for v in values if v is not None]
    return fmt % max(values) if values else "n/a"


def table(cases):
    lines = ["| panel | drift | pass 0 white | pass 0 mean | pass 1 white | pass 1 mean "
             "| pass 2 white | pass 2 mean | worse after pass 1 | worse after pass 2 "
             "| verdicts as the truth |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    groups = {}
    for c in cases:
        groups.setdefault((c.name, c.drift), []).append(c)
    groups[("all", None)] = cases
    for (name, drift), group in groups.items():
        row = [name, "" if drift is None else ("%.2f" % drift if drift else "none")]
        for step in (0, 1, 2):
            for figure in ("white_delta_e", "mean_grey_delta_e"):
                row.append(cell(verified(c, step, figure) for c in group))
        for step in (1, 2):
            changes = [worsening(c, step)[0] for c in group if len(c.passes) > step]
            row.append(cell(changes, "%+.3f"))
        runs = [v for c in group for v in c.verdicts]
        row.append("%d of %d" % (sum(v[1] == v[2] for v in runs), len(runs)) if runs else "n/a")
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def failures(cases):
    found = []
    for c in cases:
        where = "%s (drift %g), seed %d" % (c.name, c.drift, c.seed)
        for step in (1, 2):
            if len(c.passes) <= step:
                continue
            for figure, limit in zip(("white_delta_e", "mean_grey_delta_e"), LIMITS):
                value = verified(c, step, figure)
                if value > limit:
                    found.append("%s: pass %d %s %s %.3f above %g" % (where, step, VERIFIED,
                                                                       figure, value, limit))
            change, what = worsening(c, step)
            if change > NO_WORSE:
                found.append("%s: pass %d made %s worse by %.3f" % (where, step, what, change))
        for what, expected, got, _ in c.verdicts:
            if expected != got:
                found.append("%s: %s: --verify says %s, the true panel %s" % (
                    where, what, "pass" if got else "fail", "pass" if expected else "fail"))
        for what, warned in c.warnings:
            if not warned:
                found.append("%s: no warning for %s" % (where, what))
        found += ["%s: %s" % (where, e) for e in c.errors]
    return found


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    evaluate_refine.add_program_options(p)
    p.add_argument("--seeds", type=int, default=3, help="seeds per panel (default 3)")
    p.add_argument("--first-seed", type=int, default=0, help="the first seed (default 0)")
    p.add_argument("--work", help="keep every file made in this folder (default a temporary one)")
    p.add_argument("--check", action="store_true", help="exit 1 when a limit is missed")
    args = p.parse_args(argv)
    lutorix, evaluator = evaluate_refine.programs(args)
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    if args.work:
        os.makedirs(args.work, exist_ok=True)
        (verify, second), cases = evaluate(lutorix, evaluator, args.work, seeds)
    else:
        with tempfile.TemporaryDirectory(prefix="lutorix-verify-") as work:
            (verify, second), cases = evaluate(lutorix, evaluator, work, seeds)
    print(table(cases))
    print("\n%s CIEDE2000 on the true panel (worst over %d seeds, from %d), instrument noise "
          "%g relative plus a floor of %s cd/m2 on X, Y, Z. \"worse\": the most any profile's "
          "white or mean grey rose over the pass (over pass 1 the other profiles')." % (
              VERIFIED, args.seeds, args.first_seed, evaluate_refine.NOISE,
              ",".join("%g" % f for f in evaluate_refine.FLOOR)))
    misses = sorted(m for c in cases for m in c.white_misses)
    if misses:
        print("--verify's measured white lay off the true panel's by %.2f at the median, %.2f "
              "in 9 of 10 and %.2f at most (%d readings); its verdicts were the true panel's "
              "in %d of %d runs with the limit 0.35 or more from the true white." % (
                  misses[len(misses) // 2], misses[int(0.9 * (len(misses) - 1))], misses[-1],
                  len(misses), sum(v[1] == v[2] for c in cases for v in c.verdicts),
                  sum(len(c.verdicts) for c in cases)))
    if not second:
        print("Not run: the program has no --refine ... --verified (passes 1 and 2).")
    if not verify:
        print("Not run: the program has no --verify (verdicts and warnings).")
    sys.stdout.flush()
    if not args.check:
        return 0
    return evaluate_refine.verdict("evaluate_verify", failures(cases), "miss(es)",
                                   "everything that ran within the limits")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
