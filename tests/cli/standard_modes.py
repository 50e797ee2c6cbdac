#!/usr/bin/env python3
"""The standard modes' outputs against a committed baseline.

    tests/cli/standard_modes.py PROGRAM [--runner RUNNER] [--windows] [--update]

Runs PROGRAM's standard modes (-f -x -c -a -b -d -v -z -w -u -q -k -r) on the
example panel (with its lxCorrections.csv and without), on every panel of
tests/data/unusual and on a source folder with no measurement file (the
built-in template), each panel set in a fresh temporary folder that is the
working folder, and compares the SHA-256 of every file each command created
or changed, and each command's exit status, with
tests/data/baseline/standard-modes.sha256 (one line per file: case, command,
file, digest, separated by tabs; a command's exit status is a line of file
"(exit)"). On a difference it names the case, the command and the file.

RUNNER starts PROGRAM (the Windows build's tools/wine-run.sh). --windows
says that PROGRAM is the Windows build: the lines of
tests/data/baseline/standard-modes.windows.sha256 stand in for the same case,
command and file of the baseline (a gm_1.ini names the measurement file it
was built from as the program joined its folder and name, with `\` there).

--update writes the baseline from PROGRAM instead of comparing (with
--windows: the Windows lines, where they differ from the baseline). The
baseline guards the bytes users' panels get: update it only on purpose, for a
change of output that is meant, and say in the commit message why the bytes
changed.
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BASELINE = os.path.join(ROOT, "tests", "data", "baseline", "standard-modes.sha256")
WINDOWS = os.path.join(ROOT, "tests", "data", "baseline", "standard-modes.windows.sha256")
EXAMPLE = os.path.join(ROOT, "examples", "panel.csv")
EXAMPLE_CORRECTIONS = os.path.join(ROOT, "examples", "lxCorrections.csv")
UNUSUAL = os.path.join(ROOT, "tests", "data", "unusual")

FOLDERS = ["f2", "x", "c", "a", "src", "bsrc", "b", "d", "v", "z", "k", "r"]

# The commands on panel.csv in the folder, in order: the binary modes read
# what -w and -u wrote, -k reads -c's CT.dat, -r a copy of -c's gm_1.ini.
PANEL_COMMANDS = [
    ["-f", "panel.csv"],
    ["-f", "panel.csv", "f2"],
    ["-x", "LTX0001", "panel.csv", "x/result"],
    ["-c", "LTX0001", "panel.csv", "c/result"],
    ["-a", "LTX0001", "panel.csv", "a/result"],
    ["-w", "LTX0001", "panel.csv", "src/LCD_B.dat"],
    ["-u", "LTX0001", "panel.csv", "bsrc/native.bin"],
    ["-b", "src"],
    ["-b", "src/LCD_B.dat", "b/out.ini"],
    ["-d", "src", "d/result"],
    ["-v", "src/LCD_B.dat", "v/result"],
    ["-z", "bsrc", "z/result"],
    ["-q", "bsrc/native.bin", "dump.csv"],
    ["-k", "c/CT.dat", "k/gm_1.ini"],
    ("copy", "c/gm_1.ini", "r/gm_1.ini"),
    ["-r", "r/gm_1.ini"],
]

# A source folder without measurement files: the binary modes write the
# built-in template.
EMPTY_COMMANDS = [
    ["-b", "src"],
    ["-b", "src", "b/out.ini"],
    ["-d", "src", "d/result"],
    ["-v", "src", "v/result"],
    ["-z", "src", "z/result"],
]


def cases():
    """(name, {input file: source path}, commands)."""
    yield ("example", {"panel.csv": EXAMPLE, "lxCorrections.csv": EXAMPLE_CORRECTIONS},
           PANEL_COMMANDS)
    yield ("example-uncorrected", {"panel.csv": EXAMPLE}, PANEL_COMMANDS)
    for name in sorted(os.listdir(UNUSUAL)):
        if name.endswith(".csv"):
            yield ("unusual-" + name[:-4], {"panel.csv": os.path.join(UNUSUAL, name)},
                   PANEL_COMMANDS)
    yield ("no-source", {}, EMPTY_COMMANDS)


def files(folder):
    """{file: (its time of change, its digest)} of every file under folder."""
    found = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            found[os.path.relpath(path, folder).replace(os.sep, "/")] = \
                (os.stat(path).st_mtime_ns, digest)
    return found


def run_case(runner, name, inputs, commands):
    """The baseline's lines of one case."""
    lines = []
    with tempfile.TemporaryDirectory(prefix="lutorix-baseline-") as folder:
        for place, source in inputs.items():
            shutil.copyfile(source, os.path.join(folder, place))
        for sub in FOLDERS:
            os.mkdir(os.path.join(folder, sub))
        for command in commands:
            if command[0] == "copy":
                shutil.copyfile(os.path.join(folder, command[1]), os.path.join(folder, command[2]))
                continue
            before = files(folder)
            status = subprocess.run(runner + command, cwd=folder, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
            words = " ".join(command)
            lines.append(f"{name}\t{words}\t(exit)\t{status}")
            # A file written again with the same bytes counts as written.
            for file, seen in sorted(files(folder).items()):
                if before.get(file) != seen:
                    lines.append(f"{name}\t{words}\t{file}\t{seen[1]}")
    return lines


def read_lines(path):
    with open(path, newline="\n") as f:
        return f.read().splitlines()


def key_of(line):
    """A baseline line's case, command and file."""
    return tuple(line.split("\t")[:3])


def keyed(lines):
    """{(case, command, file): digest} of baseline lines."""
    return {key_of(line): line.split("\t")[3] for line in lines}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--runner", help="a command that starts the program (e.g. Wine)")
    parser.add_argument("--windows", action="store_true", help="PROGRAM is the Windows build")
    parser.add_argument("--update", action="store_true", help="write the baseline on purpose")
    args = parser.parse_args()
    runner = [os.path.abspath(args.program)]
    if args.runner:  # a path of it, or a command name
        runner.insert(0, os.path.abspath(args.runner) if os.path.exists(args.runner)
                      else args.runner)

    lines = []
    for name, inputs, commands in cases():
        lines += run_case(runner, name, inputs, commands)

    want = keyed(read_lines(BASELINE)) if os.path.exists(BASELINE) else {}
    got = keyed(lines)
    if args.update:
        if args.windows:
            lines = [line for line in lines if want.get(key_of(line)) != got[key_of(line)]]
        path = WINDOWS if args.windows else BASELINE
        with open(path, "w", newline="\n") as f:
            f.write("".join(line + "\n" for line in lines))
        print(f"standard_modes.py: wrote {len(lines)} lines to {path}")
        return 0
    if args.windows:
        want.update(keyed(read_lines(WINDOWS)))

    faults = []
    for key in sorted(set(want) | set(got), key=lambda k: (k[0], k[1], k[2])):
        case, command, file = key
        if key not in got:
            faults.append(f"{case}: `{command}` no longer "
                          + ("runs" if file == "(exit)" else f"writes {file}"))
        elif key not in want:
            faults.append(f"{case}: `{command}` "
                          + ("is not in the baseline" if file == "(exit)"
                             else f"now writes {file} ({got[key]})"))
        elif want[key] != got[key]:
            what = "exits with" if file == "(exit)" else f"writes {file} as"
            faults.append(f"{case}: `{command}` {what} {got[key]}, the baseline has {want[key]}")
    if faults:
        print("\n".join(faults), file=sys.stderr)
        print(f"standard_modes.py: {len(faults)} differences from {BASELINE}; if the change of "
              "output is meant, run with --update and give the reason in the commit",
              file=sys.stderr)
        return 1
    print(f"standard_modes.py: {len(got)} lines as in the baseline")
    return 0


if __name__ == "__main__":
    sys.exit(main())
