#!/usr/bin/env python3
"""How well any fit of one set of readings can know a panel's white.

For each panel of tools/evaluate_refine.py (without drift), many sets of
readings are drawn with the evaluation's instrument noise, and each set is
fitted by a model that is told everything but what it must find: the black,
each channel's tone curve and chromaticity at every level. Only the XYZ each
channel gives at full drive is fitted (weighted least squares over all 61
readings, every X, Y and Z by its true noise), and the full-drive white is
their sum over the black. No fit that must also find the tone curves and the
black can do better, so the CIEDE2000 by which this white misses the panel's
is a floor under the miss of any white predicted from one set of readings:
under a calibration that meets the model's white, the panel's white misses
its target by about that much, whatever the model predicts.

  python3 tools/white_bound.py [--draws N]
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import evaluate_refine  # noqa: E402
import make_panel_csv  # noqa: E402


def lab(xyz, white):
    """CIELAB of `xyz` with `white` as reference white."""
    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    fx, fy, fz = (f(xyz[i] / white[i]) for i in range(3))
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def delta_e2000(first, second):
    """CIEDE2000 between two CIELAB colours."""
    l1, a1, b1 = first
    l2, a2, b2 = second
    c_mean = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(c_mean ** 7 / (c_mean ** 7 + 25 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dh = h2p - h1p
    if c1p * c2p == 0:
        dh = 0
    elif dh > 180:
        dh -= 360
    elif dh < -180:
        dh += 360
    d_hue = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    l_mean, cp_mean = (l1 + l2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        h_mean = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        h_mean = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        h_mean = (h1p + h2p + 360) / 2
    else:
        h_mean = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(h_mean - 30))
         + 0.24 * math.cos(math.radians(2 * h_mean))
         + 0.32 * math.cos(math.radians(3 * h_mean + 6))
         - 0.20 * math.cos(math.radians(4 * h_mean - 63)))
    rotation = 30 * math.exp(-((h_mean - 275) / 25) ** 2)
    rc = 2 * math.sqrt(cp_mean ** 7 / (cp_mean ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (l_mean - 50) ** 2 / math.sqrt(20 + (l_mean - 50) ** 2)
    sc, sh = 1 + 0.045 * cp_mean, 1 + 0.015 * cp_mean * t
    rt = -math.sin(math.radians(2 * rotation)) * rc
    dl, dc = (l2 - l1) / sl, (c2p - c1p) / sc
    return math.sqrt(dl ** 2 + dc ** 2 + (d_hue / sh) ** 2 + rt * dc * d_hue / sh)


def reading_xyz(panel, levels, rng, instrument):
    """XYZ of one reading as the measurement file holds it (xyY, 4 decimals)."""
    x, y, luminance = (round(v, 4) for v in
                       make_panel_csv.measure(panel, levels, rng, instrument))
    return make_panel_csv.xy_to_xyz(x, y, luminance) if y > 0 else (0.0, 0.0, 0.0)


def fitted_white(panel, rng, instrument):
    """The white of the fit told everything but each channel's full XYZ."""
    black = panel.black_xyz
    # Per component i: normal equations of reading - black = sum_c tone_c P_ci.
    normal = [[[0.0] * 3 for _ in range(3)] for _ in range(3)]
    right = [[0.0] * 3 for _ in range(3)]
    for levels in make_panel_csv.measurement_rows():
        tones = [panel.tone(c, levels[c]) if levels[c] else 0.0 for c in range(3)]
        true = panel.light(levels)
        read = reading_xyz(panel, levels, rng, instrument)
        for i in range(3):
            weight = 1 / ((instrument.noise * true[i]) ** 2 + instrument.floor[i] ** 2 / 3)
            for p in range(3):
                right[i][p] += weight * tones[p] * (read[i] - black[i])
                for q in range(3):
                    normal[i][p][q] += weight * tones[p] * tones[q]
    full = [make_panel_csv.solve3(normal[i], right[i]) for i in range(3)]
    return [black[i] + sum(full[i]) for i in range(3)]


# Pairs of CIELAB colours and their CIEDE2000 from the published test data
# of the formula, as a check of delta_e2000.
DELTA_E2000_CASES = (
    ((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
    ((50.0, -0.001, 2.49), (50.0, 0.0011, -2.49), 4.7461),
    ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
    ((2.0776, 0.0795, -1.135), (0.9033, -0.0636, -0.5514), 0.9082),
)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--draws", type=int, default=200, help="sets of readings per panel")
    args = p.parse_args(argv)
    for first, second, expected in DELTA_E2000_CASES:
        if abs(delta_e2000(first, second) - expected) > 1e-4:
            print("white_bound.py: CIEDE2000 of %s and %s is not %g" % (first, second, expected))
            return 1
    instrument = dict(evaluate_refine.NOISES)["instrument"]
    print("| panel | white CIEDE2000: RMS | median | 95th percentile | largest | above 0.1 |")
    print("|---|---|---|---|---|---|")
    for name, seed, parameters in evaluate_refine.PANELS:
        panel = make_panel_csv.Panel(**parameters)
        white = panel.light((255, 255, 255))
        rng = random.Random(seed)
        misses = sorted(delta_e2000(lab(white, white), lab(fitted_white(panel, rng, instrument),
                                                               white))
                        for _ in range(args.draws))
        n = len(misses)
        print("| %s | %.3f | %.3f | %.3f | %.3f | %.0f %% |" % (
            name, math.sqrt(sum(m * m for m in misses) / n), misses[n // 2],
            misses[int(0.95 * (n - 1))], misses[-1], 100.0 * sum(m > 0.1 for m in misses) / n))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
