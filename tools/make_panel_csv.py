#!/usr/bin/env python3
"""Simulates the colorimeter measurement of one laptop panel and writes it as
a Lutorix measurement file, optionally with a level-correction file beside it.

The panel model (class Panel) is an additive display: the light of a patch is
the panel's black plus, for each channel, the channel's full-drive light
scaled by (level / 255) ** exponent. The full-drive lights have the given
primaries and are sized so that full white has the given chromaticity and
luminance. With a drift, each primary's chromaticity moves towards the white
as its level falls, by `drift` x (1 - level / 255) ** `drift_power` of the
way. With an offset k the tone is the gain-offset form
(((1 - k) u + k) ** exponent - k ** exponent) / (1 - k ** exponent) of
u = level / 255 instead of the plain power (k = 0). With a threshold t
(a drive level per channel) the channel gives no light up to t and its tone
runs over the levels above it: u = (level - t) / (255 - t).

Measurement noise (class Instrument) has a relative part, each of X, Y, Z
multiplied by (1 + a normal deviate of spread `noise`), and an absolute
floor, as a colorimeter has: each of X, Y, Z is then off by up to the floor's
value in cd/m2 (--noise-floor; a uniform deviate within +-floor, or with
--noise-shape normal a normal deviate of spread floor / 2). The floor makes
dim readings (the black, the first levels of each ramp, the blue ramp) far
noisier in chromaticity than bright ones. Such an instrument reports no
negative luminance; one that does (--absolute-noise: a normal deviate of the
given spread on each of X, Y and Z, readings passed on as they are) puts a
reading near black far off the diagram, or outside it.

An instrument's xy is also off on saturated colours, by some 0.002-0.005
for a spectroradiometer and more for a colorimeter: --red-x-bias adds a bias
to x of every reading of the red ramp, which puts a wide-gamut red, on the
diagram's edge, beyond it.

The measurement file (write_measurements) has the 61 rows "R,G,B,x,y,Y" of
black, then the grey, red, green and blue ramps at the levels 17, 34, .., 255,
formatted "%d,%d,%d,%.4f,%.4f,%.4f" with CR LF line ends. The corrections
file (write_corrections) has 18 lines of 16 small integers (thousandths):
white-point keys 0..5 times channels red, green, blue. Entry 15 of the first
line is always 0, since a non-zero value there switches the balance to
linear.

With --truth, the panel itself is written too, free of noise, for judging a
calibration against the panel rather than against its measurements
(write_truth): the XYZ of the black, then the XYZ each channel adds above the
black at the drive levels 0, 1/16, 2/16, .. 255, one line each:
"black,0,X,Y,Z" and "red|green|blue,level,X,Y,Z" ("%.10g" numbers, CR LF).

Everything random comes from one generator seeded with --seed, so the same
options give the same bytes.

Usage (the example files in examples/ are made with the defaults):
  python3 tools/make_panel_csv.py --out examples/panel.csv \\
      --corrections examples/lxCorrections.csv
"""

import argparse
import random
import sys

# The drive levels of the 16 measured grid entries; entry 0 is black.
LEVELS = [17 * k for k in range(16)]
FULL_LEVEL = 255

# CIE xy of sRGB-like laptop primaries, and of the panel's black glow.
DEFAULT_PRIMARIES = ((0.6380, 0.3350), (0.3050, 0.5900), (0.1520, 0.0610))
BLACK_CHROMATICITY = (0.2650, 0.2700)


def xy_to_xyz(x, y, luminance):
    """XYZ of the chromaticity (x, y) at luminance Y."""
    return (x / y * luminance, luminance, (1.0 - x - y) / y * luminance)


def xyz_to_xyy(xyz):
    total = sum(xyz)
    if total == 0:
        return (0.0, 0.0, xyz[1])
    return (xyz[0] / total, xyz[1] / total, xyz[1])


def solve3(m, v):
    """Solves the 3x3 system m . s = v (m given by rows) by Cramer's rule."""

    def det(a):
        return (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
                - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))

    d = det(m)
    result = []
    for col in range(3):
        a = [list(row) for row in m]
        for row in range(3):
            a[row][col] = v[row]
        result.append(det(a) / d)
    return result


class Panel:
    """An additive panel: black plus three channels with power-law tones."""

    def __init__(self, white=(0.3064, 0.3166), white_luminance=250.0,
                 black=0.25, exponents=(2.20, 2.18, 2.24),
                 primaries=DEFAULT_PRIMARIES, drift=0.0, drift_power=1.0,
                 offset=0.0, thresholds=(0.0, 0.0, 0.0)):
        self.white = white
        self.black_xyz = xy_to_xyz(*BLACK_CHROMATICITY, black)
        self.exponents = exponents
        self.primaries = primaries
        self.drift = drift
        self.drift_power = drift_power
        self.offset = offset
        self.thresholds = thresholds
        # Full-drive luminance of each channel: the three unit-luminance
        # primaries mixed to give the white above the black.
        target = xy_to_xyz(*white, white_luminance - black)
        unit = [xy_to_xyz(x, y, 1.0) for x, y in primaries]
        columns = [[unit[c][i] for c in range(3)] for i in range(3)]
        self.channel_luminance = solve3(columns, target)

    def primary_at(self, channel, level):
        """Chromaticity of a channel's light at a drive level."""
        shift = self.drift * (1.0 - level / FULL_LEVEL) ** self.drift_power
        x, y = self.primaries[channel]
        return (x + shift * (self.white[0] - x), y + shift * (self.white[1] - y))

    def tone(self, channel, level):
        """Share of the channel's full-drive light at a drive level."""
        t = self.thresholds[channel]
        if level <= t:
            return 0.0
        u, g, k = (level - t) / (FULL_LEVEL - t), self.exponents[channel], self.offset
        if k == 0:
            return u ** g
        return (((1.0 - k) * u + k) ** g - k ** g) / (1.0 - k ** g)

    def light(self, levels):
        """XYZ (Y in cd/m2) of the patch driven at (R, G, B) levels."""
        xyz = list(self.black_xyz)
        for channel, level in enumerate(levels):
            if level == 0:
                continue
            tone = self.tone(channel, level)
            x, y = self.primary_at(channel, level)
            part = xy_to_xyz(x, y, self.channel_luminance[channel] * tone)
            xyz = [a + b for a, b in zip(xyz, part)]
        return xyz


class Instrument:
    """A colorimeter's noise: relative spread `noise` on each of X, Y, Z, plus
    an absolute floor (cd/m2 on X, Y, Z), "uniform" within +-floor or
    "normal" of spread floor / 2. With `negatives`, readings below zero are
    reported as they are."""

    def __init__(self, noise=0.0, floor=(0.0, 0.0, 0.0), shape="uniform", negatives=False):
        if shape not in ("uniform", "normal"):
            raise ValueError("noise shape must be uniform or normal: %r" % shape)
        self.noise = noise
        self.floor = tuple(floor)
        self.shape = shape
        self.negatives = negatives

    def read(self, xyz, rng):
        """The XYZ an instrument reads of the light `xyz`."""
        read = [v * (1.0 + rng.gauss(0.0, self.noise)) for v in xyz]
        if any(self.floor):
            for i, floor in enumerate(self.floor):
                if self.shape == "uniform":
                    read[i] += rng.uniform(-floor, floor)
                else:
                    read[i] += rng.gauss(0.0, floor / 2.0)
        if self.negatives:
            return read
        # An instrument reports no negative luminance; its chromaticity
        # stays that of a positive sum.
        read[1] = max(read[1], 1e-4)
        read[0] = max(read[0], 1e-5)
        read[2] = max(read[2], 1e-5)
        return read


def measure(panel, levels, rng, noise):
    """One colorimeter reading (x, y, Y) of the patch at `levels`; `noise` is
    an Instrument or a relative spread."""
    instrument = noise if isinstance(noise, Instrument) else Instrument(noise)
    return xyz_to_xyy(instrument.read(panel.light(levels), rng))


def measurement_rows():
    """The drive levels of the 61 rows: black, grey, red, green, blue."""
    rows = [(0, 0, 0)]
    for channel in (None, 0, 1, 2):
        for level in LEVELS[1:]:
            if channel is None:
                rows.append((level, level, level))
            else:
                rows.append(tuple(level if c == channel else 0 for c in range(3)))
    return rows


def measurement_text(panel, rng, noise, red_x_bias=0.0):
    lines = []
    for levels in measurement_rows():
        x, y, luminance = measure(panel, levels, rng, noise)
        if levels[0] > 0 and levels[1] == levels[2] == 0:
            x += red_x_bias
        lines.append("%d,%d,%d,%.4f,%.4f,%.4f" % (*levels, x, y, luminance))
    return "".join(line + "\r\n" for line in lines)


# Drive steps per level in the truth file: fine enough that interpolating
# linearly between them is exact to far below any colour difference.
TRUTH_STEPS = 16


def truth_text(panel):
    """The noise-free panel: its black, and what each channel adds to it."""
    black = panel.black_xyz
    lines = ["black,0,%.10g,%.10g,%.10g" % tuple(black)]
    for channel, name in enumerate(("red", "green", "blue")):
        for step in range(FULL_LEVEL * TRUTH_STEPS + 1):
            level = step / TRUTH_STEPS
            levels = tuple(level if c == channel else 0 for c in range(3))
            added = [a - b for a, b in zip(panel.light(levels), black)]
            lines.append("%s,%.10g,%.10g,%.10g,%.10g" % (name, level, *added))
    return "".join(line + "\r\n" for line in lines)


def corrections_text(rng, spread=8):
    """18 lines of 16 integers in -spread..spread; line 1 entry 15 is 0."""
    lines = []
    for line in range(18):
        values = [rng.randint(-spread, spread) for _ in range(16)]
        if line == 0:
            values[15] = 0
        lines.append(",".join(str(v) for v in values))
    return "".join(line + "\r\n" for line in lines)


def triple(text):
    values = tuple(float(v) for v in text.split(","))
    if len(values) != 3:
        raise argparse.ArgumentTypeError("expected three numbers: %r" % text)
    return values


def pair(text):
    values = tuple(float(v) for v in text.split(","))
    if len(values) != 2:
        raise argparse.ArgumentTypeError("expected two numbers: %r" % text)
    return values


def primaries(text):
    values = [float(v) for v in text.split(",")]
    if len(values) != 6:
        raise argparse.ArgumentTypeError("expected six numbers: %r" % text)
    return tuple(zip(values[0::2], values[1::2]))


def add_panel_options(p):
    """The options that describe the panel and the instrument's noise (shared
    with tools/measure_calibrated.py, which measures the same panels)."""
    p.add_argument("--white", type=pair, default=(0.3064, 0.3166),
                   help="native white chromaticity x,y (default about 7000 K)")
    p.add_argument("--white-luminance", type=float, default=250.0,
                   help="luminance of full white in cd/m2 (default 250)")
    p.add_argument("--black", type=float, default=0.25,
                   help="luminance of black in cd/m2 (default 0.25)")
    p.add_argument("--gamma", type=triple, default=(2.20, 2.18, 2.24),
                   help="tone exponents of red,green,blue (default 2.20,2.18,2.24)")
    p.add_argument("--primaries", type=primaries, default=DEFAULT_PRIMARIES,
                   help="red, green, blue chromaticities Rx,Ry,Gx,Gy,Bx,By")
    p.add_argument("--drift", type=float, default=0.01,
                   help="fraction of the way to white the primaries move at "
                        "level 0 (default 0.01)")
    p.add_argument("--drift-power", type=float, default=1.0,
                   help="shape of the drift over the levels (default 1: linear)")
    p.add_argument("--offset", type=float, default=0.0,
                   help="offset of a gain-offset tone curve (default 0: plain power)")
    p.add_argument("--noise", type=float, default=0.002,
                   help="relative spread of the measurement noise (default 0.002)")
    p.add_argument("--noise-floor", type=triple, default=(0.0, 0.0, 0.0),
                   help="absolute measurement noise on X,Y,Z in cd/m2 (default "
                        "0,0,0; an instrument has about 0.02,0.01,0.04)")
    p.add_argument("--noise-shape", choices=("uniform", "normal"), default="uniform",
                   help="distribution of the absolute noise (default uniform)")
    p.add_argument("--absolute-noise", type=triple, default=None,
                   help="normal absolute noise of this spread on X,Y,Z in cd/m2, "
                        "negative readings reported as they are (instead of --noise-floor)")
    p.add_argument("--threshold", type=triple, default=(0.0, 0.0, 0.0),
                   help="drive level up to which red,green,blue give no light "
                        "(default 0,0,0)")
    p.add_argument("--seed", type=int, default=1, help="random seed (default 1)")


def panel_of(args):
    """The Panel the options of add_panel_options describe."""
    return Panel(white=args.white, white_luminance=args.white_luminance,
                 black=args.black, exponents=args.gamma,
                 primaries=args.primaries, drift=args.drift,
                 drift_power=args.drift_power, offset=args.offset,
                 thresholds=args.threshold)


def instrument_of(args):
    """The Instrument the options of add_panel_options describe."""
    if args.absolute_noise:
        return Instrument(args.noise, [2 * s for s in args.absolute_noise], "normal",
                          negatives=True)
    return Instrument(args.noise, args.noise_floor, args.noise_shape)


def parse_arguments(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--out", required=True, help="measurement file to write")
    p.add_argument("--corrections", help="also write this corrections file")
    p.add_argument("--truth", help="also write the noise-free panel to this file")
    add_panel_options(p)
    p.add_argument("--red-x-bias", type=float, default=0.0,
                   help="added to x of every reading of the red ramp: an instrument's "
                        "inaccuracy on a saturated colour (default 0)")
    p.add_argument("--check", action="store_true",
                   help="compare with the files instead of writing them; "
                        "exit 1 when they differ")
    return p.parse_args(argv)


def emit(path, text, check):
    data = text.encode("ascii")
    if not check:
        with open(path, "wb") as f:
            f.write(data)
        return True
    with open(path, "rb") as f:
        same = f.read() == data
    if not same:
        print("make_panel_csv: %s differs from what the options make" % path,
              file=sys.stderr)
    return same


def main(argv):
    args = parse_arguments(argv)
    rng = random.Random(args.seed)
    panel = panel_of(args)
    instrument = instrument_of(args)
    ok = emit(args.out, measurement_text(panel, rng, instrument, args.red_x_bias), args.check)
    if args.corrections:
        ok = emit(args.corrections, corrections_text(rng), args.check) and ok
    if args.truth:
        ok = emit(args.truth, truth_text(panel), args.check) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
