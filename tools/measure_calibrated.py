#!/usr/bin/env python3
"""Simulates the verification of a calibrated panel: the panel of
tools/make_panel_csv.py (the same options, or its noise-free --truth file)
shows a chart of inputs through one profile's ramps of a calibration, and an
instrument with make_panel_csv's noise reads every patch. Writes the readings
as a verification CSV and as the .ti3 dispread writes for the chart.

A patch is an input (R, G, B of 0..255, as a test image sends it). The loaded
ramps turn it into the drives ramp_R(R), ramp_G(G), ramp_B(B) on the panel's
0..255 drive scale (entry / 65535 x 255, fractional inputs linear between
entries, as the program's report plays a profile), and the panel shows the
light of those drives. The chart is by default the grey at every input
0..255, then red, green and blue alone at 255 (the chart lutorix --patches
--verify writes); --chart reads another (a .ti1, or the CSV form "R,G,B"
of --patches --verify).

The outputs:
  - CSV (--csv): the header "R,G,B,x,y,Y", "profile,NAME", then one line per
    reading "R,G,B,x,y,Y" (input, chromaticity, luminance in cd/m2), CR LF;
  - .ti3 (--ti3): CTI3 as dispread writes it (RGB_R, RGB_G, RGB_B in percent
    of input 255, XYZ normalised to the white patch's Y = 100 with
    LUMINANCE_XYZ_CDM2 its absolute XYZ, numbers of 6 significant digits),
    with the keyword VERIFIED_PROFILE naming the profile.
With --repeats N every patch is read N times, one line per reading, in a row.
--label names another profile in the files than the one whose ramps were
loaded (or, given "", none): readings taken through the wrong profile.

With --truth-figures it also prints what the true panel shows through those
ramps, as tests/refine/refine_evaluate --figures computes it (the white's
CIEDE2000 and delta xy from the target, the mean and largest grey CIEDE2000
over the 256 inputs, the gamma at 50 %, the contrast, the white's cd/m2).

The calibration is a gm_1.ini (read here) or a CT.dat (turned into one with
lutorix -k). Everything random comes from one generator seeded with --seed.

  python3 tools/measure_calibrated.py --truth truth.csv --calibration out/CT.dat \\
      --profile "sRGB (Default)" --noise 0.001 --noise-floor 0.02,0.01,0.04 \\
      --seed 3 --csv verify.csv --ti3 verify.ti3 --truth-figures
"""

import argparse
import os
import random
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_panel_csv  # noqa: E402
import evaluate_refine  # noqa: E402
from evaluate_refine import run  # noqa: E402

FULL_INPUT = 255
RAMP_FULL_SCALE = 65535.0
CHANNELS = ("Red", "Green", "Blue")


class TruthPanel:
    """The panel of a make_panel_csv --truth file: its black, and the light
    each channel adds above it at evenly spaced drive levels (linear in
    between, as refine_evaluate reads it)."""

    def __init__(self, path):
        self.black = None
        self.added = ([], [], [])
        names = {"red": 0, "green": 1, "blue": 2}
        with open(path, encoding="ascii") as f:
            for number, line in enumerate(f, 1):
                fields = line.strip().split(",")
                if len(fields) != 5:
                    raise ValueError("%s line %d: expected 5 fields" % (path, number))
                name, level, xyz = fields[0], float(fields[1]), [float(v) for v in fields[2:]]
                if name == "black":
                    self.black = xyz
                elif name in names:
                    self.added[names[name]].append((level, xyz))
                else:
                    raise ValueError("%s line %d: unknown row %r" % (path, number, name))
        if self.black is None or any(len(t) < 2 or len(t) != len(self.added[0])
                                     for t in self.added):
            raise ValueError("%s: not a panel's truth file" % path)
        self.step = self.added[0][1][0] - self.added[0][0][0]

    def channel(self, c, drive):
        table = self.added[c]
        at = max(0.0, min(drive / self.step, len(table) - 1.0))
        i = int(at)
        j = min(i + 1, len(table) - 1)
        t = at - i
        return [a + t * (b - a) for a, b in zip(table[i][1], table[j][1])]

    def light(self, drives):
        xyz = list(self.black)
        for c, drive in enumerate(drives):
            xyz = [a + b for a, b in zip(xyz, self.channel(c, drive))]
        return xyz


def read_ini_ramps(path, profile):
    """The Red, Green and Blue ramps (256 entries each) of `profile` in a
    gm_1.ini."""
    section = "[GammaRamp_%s]" % profile
    ramps = {name: {} for name in CHANNELS}
    inside = found = False
    entry = re.compile(r"(Red|Green|Blue)\[(\d+)\]=(\d+)$")
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                inside = line == section
                found = found or inside
                continue
            match = entry.match(line) if inside else None
            if match:
                ramps[match.group(1)][int(match.group(2))] = int(match.group(3))
    if not found:
        raise ValueError("%s holds no profile %r" % (path, profile))
    result = []
    for name in CHANNELS:
        if sorted(ramps[name]) != list(range(FULL_INPUT + 1)):
            raise ValueError("%s: %s's %s ramp is not 256 entries %s[0] to %s[255] (a 7-bit "
                             "calibration is not simulated)" % (path, profile, name, name, name))
        result.append([ramps[name][i] for i in range(FULL_INPUT + 1)])
    return result


def ramps_of(lutorix, calibration, profile):
    """A profile's ramps of a gm_1.ini, or of a CT.dat through lutorix -k."""
    with open(calibration, "rb") as f:
        text = f.read(64).lstrip().startswith(b"[")
    if text:
        return read_ini_ramps(calibration, profile)
    with tempfile.TemporaryDirectory(prefix="lutorix-measure-") as work:
        ini = os.path.join(work, "gm_1.ini")
        run([lutorix, "-k", calibration, ini])
        return read_ini_ramps(ini, profile)


def drive_at(ramp, value):
    """The drive (0..255) of one channel at input `value`, fractional
    inputs linear between entries."""
    at = max(0.0, min(float(value), float(FULL_INPUT)))
    i = int(at)
    j = min(i + 1, FULL_INPUT)
    t = at - i
    return (ramp[i] + t * (ramp[j] - ramp[i])) / RAMP_FULL_SCALE * FULL_INPUT


def default_chart():
    """The grey at every input, then each primary alone at full input."""
    chart = [(v, v, v) for v in range(FULL_INPUT + 1)]
    chart += [tuple(FULL_INPUT if c == p else 0 for c in range(3)) for p in range(3)]
    return chart


def read_chart(path):
    """The inputs of a chart: a .ti1 (RGB_R, RGB_G, RGB_B in percent) or a
    CSV of "R,G,B" lines (inputs 0..255, an optional header R,G,B)."""
    with open(path, encoding="ascii") as f:
        text = f.read()
    lines = [line.strip() for line in text.splitlines()]
    if lines and lines[0].startswith("CTI1"):
        fields = lines[lines.index("BEGIN_DATA_FORMAT") + 1].split()
        columns = [fields.index(name) for name in ("RGB_R", "RGB_G", "RGB_B")]
        start, end = lines.index("BEGIN_DATA") + 1, lines.index("END_DATA")
        return [tuple(float(line.split()[k]) * FULL_INPUT / 100.0 for k in columns)
                for line in lines[start:end] if line]
    chart = []
    for line in lines:
        if not line or line.replace(" ", "").upper() == "R,G,B":
            continue
        chart.append(tuple(float(v) for v in line.split(",")))
    return chart


def number(value):
    """An input as the CSV writes it: whole inputs as integers."""
    return "%d" % value if float(value).is_integer() else repr(float(value))


def argyll_number(value):
    """A number as dispread prints it: 6 significant digits, zero as 0.00000."""
    return "0.00000" if value == 0 else "%.6g" % value


def simulate(panel, ramps, chart, instrument, rng, repeats=1):
    """[(inputs, XYZ read)] of every patch, each read `repeats` times."""
    readings = []
    for inputs in chart:
        drives = [drive_at(ramps[c], inputs[c]) for c in range(3)]
        light = panel.light(drives)
        for _ in range(repeats):
            readings.append((inputs, instrument.read(light, rng)))
    return readings


def csv_text(profile, readings):
    lines = ["R,G,B,x,y,Y"] + (["profile,%s" % profile] if profile else [])
    for inputs, xyz in readings:
        x, y, luminance = make_panel_csv.xyz_to_xyy(xyz)
        lines.append("%s,%.6f,%.6f,%.5f" % (",".join(number(v) for v in inputs), x, y,
                                            luminance))
    return "".join(line + "\r\n" for line in lines)


def ti3_text(profile, readings):
    """The readings as dispread writes them, normalised to the first reading
    of the white (the grey at full input)."""
    white = next((xyz for inputs, xyz in readings if all(v == FULL_INPUT for v in inputs)), None)
    if white is None:
        raise ValueError("the chart holds no white patch (255,255,255) to normalise to")
    scale = 100.0 / white[1]
    lines = ["CTI3", "", 'DESCRIPTOR "Argyll Calibration Target chart information 3"',
             'ORIGINATOR "measure_calibrated.py"', 'DEVICE_CLASS "DISPLAY"',
             'COLOR_REP "RGB_XYZ"']
    if profile:
        lines += ['KEYWORD "VERIFIED_PROFILE"', 'VERIFIED_PROFILE "%s"' % profile]
    lines += ['LUMINANCE_XYZ_CDM2 "%.6f %.6f %.6f"' % tuple(white),
             'NORMALIZED_TO_Y_100 "YES"', "", "NUMBER_OF_FIELDS 7", "BEGIN_DATA_FORMAT",
             "SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z", "END_DATA_FORMAT", "",
             "NUMBER_OF_SETS %d" % len(readings), "BEGIN_DATA"]
    for n, (inputs, xyz) in enumerate(readings, 1):
        lines.append("%d %s %s" % (n, " ".join(argyll_number(100.0 * v / FULL_INPUT)
                                               for v in inputs),
                                   " ".join(argyll_number(v * scale) for v in xyz)))
    lines.append("END_DATA")
    return "".join(line + "\r\n" for line in lines)


FIGURES = ("white_delta_e", "white_delta_xy", "mean_grey_delta_e", "max_grey_delta_e",
           "gamma_50", "contrast", "white_luminance")


def truth_figures(lutorix, evaluator, truth, calibration, profile):
    """{figure: value} of what the true panel (a --truth file) shows through
    `profile`'s ramps, as refine_evaluate --figures computes it."""
    with open(calibration, "rb") as f:
        text = f.read(64).lstrip().startswith(b"[")
    with tempfile.TemporaryDirectory(prefix="lutorix-measure-") as work:
        if text:
            ini = os.path.join(work, "gm_1.ini")
            with open(calibration, "rb") as f, open(ini, "wb") as g:
                g.write(f.read())
            run([lutorix, "-r", ini])
            calibration = os.path.join(work, "CT.dat")
        out = run([evaluator, "--figures", truth, calibration, profile])
    for line in out.splitlines():
        fields = line.split("\t")
        if fields[0] == profile:
            return dict(zip(FIGURES, (float(v) for v in fields[1:])))
    raise ValueError("%s: refine_evaluate judged no profile %r" % (calibration, profile))


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("utf-8"))


def parse_arguments(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--truth", help="the panel: a make_panel_csv --truth file (instead of the "
                                   "panel options)")
    p.add_argument("--calibration", help="gm_1.ini or CT.dat whose ramps are loaded")
    p.add_argument("--profile", default="sRGB (Default)",
                   help='the loaded profile (default "sRGB (Default)")')
    p.add_argument("--label", help="the profile the readings files name (default --profile; "
                                   "\"\" names none)")
    p.add_argument("--chart", help="the patches: a .ti1 or an R,G,B CSV (default the grey at "
                                   "every input, then the primaries at 255)")
    p.add_argument("--repeats", type=int, default=1, help="readings per patch (default 1)")
    p.add_argument("--csv", help="write the readings as a verification CSV")
    p.add_argument("--ti3", help="write the readings as dispread's .ti3")
    p.add_argument("--truth-figures", action="store_true",
                   help="print what the true panel shows through the ramps")
    evaluate_refine.add_program_options(p)
    make_panel_csv.add_panel_options(p)
    args = p.parse_args(argv)
    if not args.calibration:
        p.error("--calibration is needed: the calibration whose ramps are loaded")
    if args.repeats < 1:
        p.error("--repeats must be 1 or more")
    return args


def main(argv):
    args = parse_arguments(argv)
    lutorix, evaluator = evaluate_refine.programs(args)
    try:
        label = args.profile if args.label is None else args.label
        panel = TruthPanel(args.truth) if args.truth else make_panel_csv.panel_of(args)
        ramps = ramps_of(lutorix, args.calibration, args.profile)
        chart = read_chart(args.chart) if args.chart else default_chart()
        readings = simulate(panel, ramps, chart, make_panel_csv.instrument_of(args),
                            random.Random(args.seed), args.repeats)
        if args.csv:
            write(args.csv, csv_text(label, readings))
        if args.ti3:
            write(args.ti3, ti3_text(label, readings))
        if args.truth_figures:
            with tempfile.TemporaryDirectory(prefix="lutorix-measure-") as work:
                truth = args.truth
                if not truth:
                    truth = os.path.join(work, "truth.csv")
                    write(truth, make_panel_csv.truth_text(panel))
                figures = truth_figures(lutorix, evaluator, truth, args.calibration,
                                        args.profile)
            for name in FIGURES:
                print("%s\t%.5g" % (name, figures[name]))
    except (OSError, ValueError, RuntimeError) as e:
        print("measure_calibrated: %s" % e, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
