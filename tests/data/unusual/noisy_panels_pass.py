#!/usr/bin/env python3
"""Runs the program over many simulated panels, unusual but valid and read
with a colorimeter's noise, and fails when any of them is refused.

    tests/data/unusual/noisy_panels_pass.py build/lutorix [SEEDS]

For each kind of panel below and each seed 1..SEEDS (default 12), makes the
panel with tools/make_panel_csv.py (every odd seed with a corrections file
beside it) and runs -f and -c on it; every run must succeed.
"""
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[3]
GENERATOR = ROOT / "tools" / "make_panel_csv.py"
NOISE = ["--absolute-noise", "0.02,0.01,0.04"]

KINDS = {
    "plain": NOISE,
    "black-0002": ["--black", "0.002"] + NOISE,
    "thin-gamut": ["--primaries", "0.38,0.38,0.30,0.34,0.27,0.27"] + NOISE,
    "small-gamut": ["--primaries", "0.40,0.36,0.30,0.40,0.26,0.26"] + NOISE,
    "dark-first-levels": ["--threshold", "52,40,35", "--black", "0.002"] + NOISE,
    "drifting": ["--drift", "0.4", "--drift-power", "2"] + NOISE,
    "wide-dim": ["--primaries", "0.68,0.32,0.265,0.69,0.15,0.06", "--white-luminance", "40",
                 "--black", "0.05"] + NOISE,
    "very-noisy": ["--noise", "0.01", "--absolute-noise", "0.1,0.05,0.2", "--black", "0.002"],
    # A red 0.02 beyond the diagram's edge, and a P3 red read with x 0.02 too
    # high: readings an instrument gives of a wide-gamut red.
    "red-beyond-edge": ["--primaries", "0.70,0.32,0.265,0.69,0.15,0.06"] + NOISE,
    "p3-red-x-biased": ["--primaries", "0.68,0.32,0.265,0.69,0.15,0.06",
                        "--red-x-bias", "0.02"] + NOISE,
}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    lutorix = sys.argv[1]
    seeds = int(sys.argv[2]) if len(sys.argv) == 3 else 12
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        for kind, options in KINDS.items():
            for seed in range(1, seeds + 1):
                panel = folder / ("%s-%d.csv" % (kind, seed))
                extra = ["--corrections", str(folder / "lxCorrections.csv")] if seed % 2 else []
                (folder / "lxCorrections.csv").unlink(missing_ok=True)
                subprocess.run([sys.executable, str(GENERATOR), "--out", str(panel),
                                "--seed", str(seed)] + extra + options, check=True)
                for args in (["-f", str(panel)], ["-c", "ID", str(panel), str(folder / "r")]):
                    run = subprocess.run([lutorix] + args, cwd=folder, capture_output=True,
                                         text=True)
                    if run.returncode != 0:
                        failures += 1
                        print("%s seed %d %s: exit %d %s" % (kind, seed, args[0],
                                                              run.returncode, run.stderr.strip()))
    print("%d kinds x %d seeds, %d refused" % (len(KINDS), seeds, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
