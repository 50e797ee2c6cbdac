#!/usr/bin/env python3
"""Makes the measurement files of this folder: panels that are unusual but
valid, which every mode must take as it takes any other.

    tests/data/unusual/make_unusual_panels.py [--check]

Each file is tools/make_panel_csv.py's simulation of one panel, with a
colorimeter's absolute noise (hundredths of a cd/m2 on X, Y and Z) that
makes the chromaticity of dark readings wander far. With --check the files
are compared with what the options make instead of written (exit 1 when one
differs).
"""
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
GENERATOR = HERE.parents[2] / "tools" / "make_panel_csv.py"
NOISE = ["--absolute-noise", "0.02,0.01,0.04"]
# A panel with DCI-P3's primaries: its red lies on the diagram's edge.
P3 = ["--primaries", "0.680,0.320,0.265,0.690,0.150,0.060"]

PANELS = {
    # A gamut triangle of some 2 % of sRGB's area around the whites.
    "thin-gamut.csv": ["--primaries", "0.38,0.38,0.30,0.34,0.27,0.27", "--seed", "3"] + NOISE,
    # A black of 0.002 cd/m2, read as noise.
    "black-0002.csv": ["--black", "0.002", "--seed", "4"] + NOISE,
    # No light from red, green and blue up to levels 52, 40 and 35.
    "dark-first-levels.csv": ["--threshold", "52,40,35", "--black", "0.002", "--seed", "5"] + NOISE,
    # Primaries that move 40 % of the way to the white at the lowest levels.
    "drifting-primaries.csv": ["--drift", "0.4", "--drift-power", "2", "--seed", "6"] + NOISE,
    # Twice the absolute noise and five times the relative noise.
    "noisy.csv": ["--noise", "0.01", "--absolute-noise", "0.04,0.02,0.08", "--seed", "7"],
    # A dim wide-gamut panel.
    "wide-dim.csv": ["--primaries", "0.68,0.32,0.265,0.69,0.15,0.06", "--white-luminance", "80",
                     "--black", "0.05", "--seed", "8"] + NOISE,
    # The P3 panel read by an instrument whose red x is 0.004, 0.012 and 0.03
    # too high: its red readings lie beyond the diagram's edge.
    "p3-red-x-0.004.csv": P3 + ["--red-x-bias", "0.004"],
    "p3-red-x-0.012.csv": P3 + ["--red-x-bias", "0.012"],
    "p3-red-x-0.03.csv": P3 + ["--red-x-bias", "0.03"],
    # Wide-gamut panels whose red lies 0.012 and 0.03 beyond the edge.
    "red-beyond-0.012.csv": ["--primaries", "0.692,0.320,0.265,0.690,0.150,0.060",
                             "--seed", "9"] + NOISE,
    "red-beyond-0.03.csv": ["--primaries", "0.710,0.320,0.265,0.690,0.150,0.060",
                            "--seed", "10"] + NOISE,
}


def main():
    check = sys.argv[1:] == ["--check"]
    ok = True
    for name, options in PANELS.items():
        command = [sys.executable, str(GENERATOR), "--out", str(HERE / name)] + options
        if check:
            command.append("--check")
        ok = subprocess.run(command).returncode == 0 and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
