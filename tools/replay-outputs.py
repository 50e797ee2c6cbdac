#!/usr/bin/env python3
"""Fingerprints everything a lutorix program writes over a fixed corpus.

    tools/replay-outputs.py PROGRAM OUTFILE [--corpus DIR] [--keep DIR] [--messages]

Runs PROGRAM over a fixed corpus of command lines and writes OUTFILE with one
line per command: the case, the command (program name left out), its exit
code, the sha256 of its standard output and of its standard error, and the
name and sha256 of every file it created or changed (and of every file it
removed). The corpus covers every mode and long option on the example panel,
on generated panels (tools/make_panel_csv.py, with instrument noise) and on
tests/data/unusual, on the binary sources made by -w and -u, the broken
inputs and common mistakes the command-line tests use, and the fuzz targets'
seeds and tests/data/bad replayed through the mode each target picks for
them (with --corpus DIR also every file of DIR/<target>, as in
build-fuzz/fuzz-corpus). Each case runs in a fresh temporary folder that is
the working folder, with relative paths; the folder's path, the creation time
of CAL and other CGATS files (CREATED) and of ICC profiles (header bytes 24
to 35, and the calibration's time in the 'calt' tag) are masked.
The output is deterministic: compare two programs with
`diff BASELINE OUTFILE`. --keep DIR keeps each case's folder under DIR;
--messages adds each command's standard error to its line (for reading a
difference, not for comparing).
"""

import argparse
import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

import output_masks

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAKE_PANEL = os.path.join(ROOT, "tools", "make_panel_csv.py")
BAD = os.path.join(ROOT, "tests", "data", "bad")
UNUSUAL = os.path.join(ROOT, "tests", "data", "unusual")
EXAMPLE = os.path.join(ROOT, "examples", "panel.csv")
EXAMPLE_CORRECTIONS = os.path.join(ROOT, "examples", "lxCorrections.csv")
DISPREAD_TI3 = os.path.join(ROOT, "tests", "data", "cgats", "panel.ti3")

# Sizes of the fixed layouts the fuzz targets cut their inputs at.
DAT_FILE_SIZE, DAT_RESERVED = 753, 20
BIN_FILE_SIZE, BIN_TRAILER_END = 769, 768
CT_DAT_SIZE = 18342

PROFILES = ["sRGB (Default)", "sRGB Cool", "sRGB Warm", "Rec.709", "Full",
            "sRGB 5600k", "sRGB 4700k", "sRGB 4400k"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def sha(data):
    return hashlib.sha256(data).hexdigest()


# ---------------------------------------------------------------------------
# Steps: a case is a list of steps run in order in one folder. A step is a
# command (a list of words, recorded) or a Python function of the folder
# (preparation, not recorded).


def put(name, data):
    def step(folder):
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
    return step


def copy(source, name):
    return lambda folder: put(name, read(source))(folder)


def mkdir(*names):
    def step(folder):
        for name in names:
            os.makedirs(os.path.join(folder, name), exist_ok=True)
    return step


def concat(name, *parts):
    """name from the folder's files `parts` (a part (file, n) keeps n bytes)."""
    def step(folder):
        data = b""
        for part in parts:
            file, count = part if isinstance(part, tuple) else (part, None)
            chunk = read(os.path.join(folder, file))
            data += chunk if count is None else chunk[:count]
        put(name, data)(folder)
    return step


def generate(seed, options, corrections):
    """panel.csv (and lxCorrections.csv) from make_panel_csv.py."""
    def step(folder):
        args = [sys.executable, MAKE_PANEL, "--seed", str(seed),
                "--out", os.path.join(folder, "panel.csv")] + options
        if corrections:
            args += ["--corrections", os.path.join(folder, "lxCorrections.csv")]
        subprocess.run(args, check=True, stdin=subprocess.DEVNULL)
    return step


# ---------------------------------------------------------------------------
# The corpus.


def every_mode():
    """Every mode and long option on panel.csv in the folder."""
    steps = [
        ["-f", "panel.csv"],
        mkdir("f2", "x", "c", "a", "src", "bsrc", "k", "r", "refine", "cal", "up", "d", "v", "vv",
              "z"),
        ["-f", "panel.csv", "f2"],
        ["-f", "panel.csv", "f2/named.ini"],
        ["-x", "LTX0001", "panel.csv", "x/result"],
        ["-c", "LTX0001", "panel.csv", "c/result"],
        ["-a", "LTX0001", "panel.csv", "a/result"],
        ["-C", "LTX0002", "panel.csv", "up/result"],
        ["-w", "LTX0001", "panel.csv", "src/LCD_B.dat"],
        ["-u", "LTX0001", "panel.csv", "bsrc/native.bin"],
        ["-b", "src"],
        ["-b", "src/LCD_B.dat", "b.ini"],
        ["-d", "src", "d/result"],
        ["-v", "src/LCD_B.dat", "v/result"],
        ["-V", "src", "vv/result"],
        ["-z", "bsrc", "z/result"],
        ["-q", "bsrc/native.bin", "dump.csv"],
        ["-q", "bsrc", "dump2.csv"],
        ["-k", "c/CT.dat", "k/gm_1.ini"],
        copy_in("c/gm_1.ini", "r/gm_1.ini"),
        ["-r", "r/gm_1.ini"],
        ["--refine", "LTX0001", "panel.csv", "refine/result"],
        ["--report", "panel.csv", "c/CT.dat", "report.html"],
        ["--report", "panel.csv", "refine/CT.dat", "c/CT.dat", "compared.html"],
        ["--report", "src/LCD_B.dat", "c/gm_1.ini", "report-dat.html"],
        ["--report", "bsrc/native.bin", "a/CT.dat", "report-bin.html"],
        ["--export-cal", "c/gm_1.ini", "all", "cal"],
        ["--export-cal", "refine/CT.dat", "sRGB (Default)", "one.cal"],
        ["--export-icc", "c/CT.dat", "sRGB (Default)", "panel.csv", "panel.icc"],
        ["--export-icc", "refine/gm_1.ini", "Rec.709", "generic.icc"],
        ["--export-icc", "a/CT.dat", "sRGB 4400k", "panel.csv", "seven.icc"],
        ["--export-icc", "a/CT.dat", "sRGB 4400k", "src/LCD_B.dat", "dat.icc"],
    ]
    for name in ["panel.csv", "c/CT.dat", "c/gm_1.ini", "a/CT.dat", "src/LCD_B.dat",
                 "src/LCD_C.dat", "bsrc/native.bin", "bsrc/adj.bin", "one.cal", "panel.icc",
                 "dump.csv", "report.html"]:
        steps.append(["--info", name])
        steps.append(["--info", name, "--text"])
    # CGATS: the patch lists, the measurements as a .ti3 and back.
    steps += [
        mkdir("t", "tr"),
        ["--patches", "p.ti1"],
        ["--patches", "--levels", "33", "dense.ti1"],
        ["--to-ti3", "panel.csv", "panel.ti3"],
        ["--to-ti3", "bsrc/native.bin", "bin.ti3"],
        ["-c", "LTX0001", "panel.ti3", "t/result"],
        ["-f", "panel.ti3", "t/f.ini"],
        ["--refine", "LTX0001", "panel.ti3", "tr/result"],
        ["--export-icc", "t/CT.dat", "sRGB (Default)", "panel.ti3", "ti3.icc"],
        # --info tells a file's CREATED: files of a fixed one.
        copy(DISPREAD_TI3, "dispread.ti3"),
        ["--info", "dispread.ti3"],
        ["--info", "dispread.ti3", "--text"],
    ]
    return steps


def copy_in(source, name):
    return lambda folder: put(name, read(os.path.join(folder, source)))(folder)


def panel_cases():
    cases = []
    cases.append(("example", [copy(EXAMPLE, "panel.csv"),
                              copy(EXAMPLE_CORRECTIONS, "lxCorrections.csv")] + every_mode()))
    cases.append(("example-uncorrected", [copy(EXAMPLE, "panel.csv")] + every_mode()))
    generated = [
        (1, [], True),
        (2, ["--gamma", "2.4,2.35,2.5", "--noise", "0.004"], False),
        (3, ["--white", "0.300,0.320", "--black", "0.4", "--drift", "0.03"], True),
        (4, ["--offset", "0.05", "--white-luminance", "400"], False),
        (5, ["--noise-floor", "0.02,0.01,0.04"], False),
        (6, ["--absolute-noise", "0.02,0.01,0.04", "--black", "0.1"], True),
        (7, ["--noise-floor", "0.02,0.01,0.04", "--noise-shape", "normal",
             "--threshold", "3,2,4"], False),
        (8, ["--white-luminance", "120", "--black", "0.05", "--absolute-noise", "0.01,0.005,0.02"], False),
    ]
    for seed, options, corrections in generated:
        cases.append((f"panel-{seed}", [generate(seed, options, corrections)] + every_mode()))
    for name in sorted(os.listdir(UNUSUAL)):
        if name.endswith(".csv"):
            cases.append((f"unusual-{name[:-4]}",
                          [copy(os.path.join(UNUSUAL, name), "panel.csv")] + every_mode()))
    return cases


def odd_command_lines():
    """The usage text, long options and words the mode table does not know."""
    steps = [copy(EXAMPLE, "panel.csv"), mkdir("empty", "out"),
             [], ["--help"], ["--version"], ["-h"], ["-f"], ["-e", "panel.csv"],
             ["-f", "panel.csv", "a", "b", "c", "d"], ["--report"], ["--info"],
             ["--info", "nosuch.csv"], ["--info", "panel.csv", "--json"],
             ["--export-cal"], ["--export-icc", "x"], ["--refine", "ID"],
             ["--nosuch", "panel.csv"], ["-q", "x"], ["-r"], ["-k", "nosuch", "out.ini"],
             # The built-in reference panel when no source is there.
             ["-b", "empty"], ["-b", "empty", "out/template.ini"],
             ["-d", "empty", "out/template"], ["-v", "empty", "out/v"],
             ["-z", "empty", "out/z"], ["-q", "empty", "out/q.csv"],
             ["-b", "nosuch"], ["-d", "nosuch", "out/n"]]
    return [("command-lines", steps)]


def oversized(head):
    text = head
    pad = b"; padding line of an oversized file\r\n"
    while len(text) <= (1 << 20):
        text += pad
    return text


def bad_input_cases():
    """The broken inputs of every reader and the common mistakes."""
    panel = read(EXAMPLE)
    corrections = read(EXAMPLE_CORRECTIONS)
    earlier = [copy(EXAMPLE, "panel.csv")]
    for name in ["gm_1.ini", "out.ini", "out.csv", "in.dat", "in.bin", "LCD_C.dat"]:
        earlier.append(put(name, f"earlier {name}\r\n"))
    earlier.append(put("CT.dat", b"\x5a" * CT_DAT_SIZE))
    folders = mkdir("src", "in", "out")

    def fixture(name, place):
        return copy(os.path.join(BAD, name), place)

    long_name = "a" * 300
    table = [
        ("TruncatedCsv", [fixture("measurement/truncated.csv", "in.csv")], ["-f", "in.csv"]),
        ("ShortCsv", [fixture("measurement/short.csv", "in.csv")], ["-f", "in.csv", "out.ini"]),
        ("EmptyCsv", [fixture("measurement/empty.csv", "in.csv")],
         ["-c", "ID", "in.csv", "result"]),
        ("SevenFields", [fixture("measurement/seven-fields.csv", "in.csv")],
         ["-x", "ID", "in.csv", "result"]),
        ("FiveFields", [fixture("measurement/five-fields.csv", "in.csv")],
         ["-w", "ID", "in.csv", "in.dat"]),
        ("NanInCsv", [fixture("measurement/nan.csv", "in.csv")], ["-f", "in.csv"]),
        ("InfInCsv", [fixture("measurement/inf.csv", "in.csv")], ["-a", "ID", "in.csv", "result"]),
        ("HugeInCsv", [fixture("measurement/huge.csv", "in.csv")], ["-u", "ID", "in.csv", "in.bin"]),
        ("SwappedToDat", [fixture("measurement/red-green-swapped.csv", "in.csv")],
         ["-w", "ID", "in.csv", "in.dat"]),
        ("GreyOnGamutEdge", [fixture("measurement/grey-on-edge.csv", "in.csv")],
         ["-c", "ID", "in.csv", "result"]),
        ("OversizedCsv", [put("in.csv", oversized(panel))], ["-f", "in.csv"]),
        ("NoLineEndsCsv", [put("in.csv", b"0,0,0,0.3,0.3," + b"1" * ((16 << 20) + 1))],
         ["-f", "in.csv"]),
        ("FolderAsCsv", [mkdir("in.csv")], ["-f", "in.csv"]),
        ("OversizedCorrections", [put("lxCorrections.csv", oversized(corrections))],
         ["-f", "panel.csv"]),
        ("TextAsDat", [folders, fixture("dat/text.dat", "src/LCD_B.dat")], ["-d", "src", "result"]),
        ("TruncatedDat", [folders, fixture("dat/truncated.dat", "src/LCD_B.dat")], ["-b", "src"]),
        ("EmptyDat", [folders, fixture("dat/empty.dat", "src/LCD_B.dat")],
         ["-v", "src/LCD_B.dat", "result"]),
        ("NanInDat", [folders, fixture("dat/nan.dat", "src/LCD_B.dat")], ["-d", "src", "result"]),
        ("InfInDat", [folders, fixture("dat/inf.dat", "src/LCD_B.dat")], ["-b", "src", "out.ini"]),
        ("RowCountSixteen", [folders, fixture("dat/row-count-16.dat", "src/LCD_B.dat")],
         ["-d", "src", "result"]),
        ("LineBreakInDatId", [folders, fixture("dat/control-id.dat", "src/LCD_B.dat")],
         ["-b", "src"]),
        ("SwappedInDat", [folders, fixture("dat/red-green-swapped.dat", "src/LCD_B.dat")],
         ["-d", "src", "result"]),
        ("SwappedInDatToIni", [folders, fixture("dat/red-green-swapped.dat", "src/LCD_B.dat")],
         ["-b", "src", "out.ini"]),
        ("NanInBin", [folders, fixture("bin/nan.bin", "src/native.bin")], ["-z", "src", "result"]),
        ("NanInBinDump", [folders, fixture("bin/nan.bin", "src/native.bin")],
         ["-q", "src/native.bin", "out.csv"]),
        ("TextAsBin", [folders, fixture("bin/text.bin", "src/native.bin")], ["-z", "src", "result"]),
        ("TruncatedBinDump", [folders, fixture("bin/truncated.bin", "src/native.bin")],
         ["-q", "src/native.bin", "out.csv"]),
        ("NoBinInFolder", [folders], ["-q", "src", "out.csv"]),
        ("ShortCtDat", [folders, fixture("ctdat/short.dat", "in/CT.dat")],
         ["-k", "in/CT.dat", "out.ini"]),
        ("NanInCtDatGamut", [folders, fixture("ctdat/nan-gamut.dat", "in/CT.dat")],
         ["-k", "in/CT.dat", "out.ini"]),
        ("InfInCtDatMatrix", [folders, fixture("ctdat/inf-matrix.dat", "in/CT.dat")],
         ["-k", "in/CT.dat", "out.ini"]),
        ("LineBreakInCtDatId", [folders, fixture("ctdat/control-id.dat", "in/CT.dat")],
         ["-k", "in/CT.dat", "out.ini"]),
        ("FolderAsCtDat", [mkdir("in/CT.dat")], ["-k", "in/CT.dat", "out.ini"]),
        ("BinaryJunkIni", [folders, fixture("ini/binary-junk.ini", "in/gm_1.ini")],
         ["-r", "in/gm_1.ini"]),
        ("HugeGamutIni", [fixture("ini/huge-gamut.ini", "gm_1.ini")], ["-r", "gm_1.ini"]),
        ("OversizedIni", [folders, put("in/gm_1.ini", oversized(b"[NativeGamut]\r\nRx=0.64\r\n"))],
         ["-r", "in/gm_1.ini"]),
        ("FolderAsIni", [mkdir("in/gm_1.ini")], ["-r", "in/gm_1.ini"]),
        ("LongInputPath", [], ["-f", long_name + ".csv"]),
        ("LongOutputPath", [folders], ["-f", "panel.csv", "out/" + long_name + ".ini"]),
        ("LineBreakInPath", [], ["-f", "no\nsuch.csv"]),
        ("LineBreakInId", [], ["-c", "AB\nCD", "panel.csv", "result"]),
        ("LongId", [], ["-c", "I" * 5000, "panel.csv", "result"]),
        # Spreadsheet dialects and other mistakes.
        ("HeaderAfterByteOrderMark", [put("in.csv", b"\xef\xbb\xbfR,G,B,x,y,Y\r\n" + panel)],
         ["-c", "ID", "in.csv", "out"]),
        ("ByteOrderMarkAlone", [put("in.csv", b"\xef\xbb\xbf" + panel)], ["-f", "in.csv"]),
        ("Semicolons", [put("in.csv", panel.replace(b",", b";"))], ["-f", "in.csv"]),
        ("SemicolonsAndDecimalCommas",
         [put("in.csv", panel.replace(b",", b";").replace(b".", b","))],
         ["-w", "ID", "in.csv", "o.dat"]),
        ("DecimalCommas", [put("in.csv", panel.replace(b".", b","))],
         ["-x", "ID", "in.csv", "out"]),
        ("Tabs", [put("in.csv", panel.replace(b",", b"\t"))], ["-f", "in.csv"]),
        ("Utf16", [put("in.csv", b"\xff\xfe" + b"".join(bytes([c, 0]) for c in panel))],
         ["-f", "in.csv"]),
        ("CorrectionsWithSemicolons", [put("lxCorrections.csv", corrections.replace(b",", b";"))],
         ["-f", "panel.csv"]),
        ("CorrectionsWithHeader", [put("lxCorrections.csv", b"a,b,c,d,e,f,g,h\r\n" + corrections)],
         ["-c", "ID", "panel.csv", "out"]),
        ("CorrectionsInUtf16",
         [put("lxCorrections.csv", b"\xff\xfe" + b"".join(bytes([c, 0]) for c in corrections))],
         ["-u", "ID", "panel.csv", "o.bin"]),
        ("SwappedIdAndCsv", [], ["-c", "panel.csv", "LTX0001", "out"]),
        ("SwappedForDat", [], ["-w", "panel.csv", "LTX0001", "o.dat"]),
        ("SwappedForRefine", [], ["--refine", "panel.csv", "LTX0001", "out"]),
        ("MissingIniSaysWhy", [], ["-r", "nosuch/gm_1.ini"]),
        ("MissingCsvNoSwap", [], ["-c", "LTX0001", "nothere.csv", "out"]),
        ("DatModeGivenCsv", [], ["-b", "panel.csv"]),
        ("DatToCtDatGivenCsv", [], ["-d", "panel.csv", "o"]),
        ("CorrectedGivenCsv", [], ["-V", "panel.csv", "o"]),
        ("BinModeGivenDat", [], ["-z", "panel.csv", "o"]),
        ("DumpGivenCsv", [], ["-q", "panel.csv", "o.csv"]),
        ("EmptySourceFolder", [mkdir("src")], ["-b", "src"]),
        ("UnknownProfile", [mkdir("cal"), ["-c", "ID", "panel.csv", "cal/x"]],
         ["--export-cal", "cal/CT.dat", "sRGB Default", "o.cal"]),
        ("ReportOfMissing", [], ["--report", "panel.csv", "nosuch/CT.dat", "r.html"]),
        ("ReportSwapped", [mkdir("cal"), ["-c", "ID", "panel.csv", "cal/x"]],
         ["--report", "cal/CT.dat", "panel.csv", "r.html"]),
        ("IccOfCsv", [], ["--export-icc", "panel.csv", "Rec.709", "o.icc"]),
        ("MissingOutputFolder", [], ["-c", "ID", "panel.csv", "nosuch/dir/x"]),
        ("FolderWithTrailingSeparator", [], ["-f", "panel.csv", "nosuch/"]),
        ("DoubledSeparator", [], ["-x", "ID", "panel.csv", "nosuch//x"]),
    ]
    # Every measurement fixture through -f and -c as well.
    for name in sorted(os.listdir(os.path.join(BAD, "measurement"))):
        table.append((f"measurement-{name}", [fixture("measurement/" + name, "in.csv")],
                      ["-f", "in.csv"]))
        table.append((f"measurement-{name}-c", [fixture("measurement/" + name, "in.csv")],
                      ["-c", "ID", "in.csv", "result"]))
    for name in sorted(os.listdir(os.path.join(BAD, "corrections"))):
        table.append((f"corrections-{name}", [fixture("corrections/" + name, "lxCorrections.csv")],
                      ["-f", "panel.csv"]))
    return [(f"bad-{name}", earlier + prep + [args]) for name, prep, args in table]


# The fuzz targets: each input through the mode its target picks for it.
def fuzz_steps(target, data):
    if target == "measurement_csv_fuzz":
        mode = len(data) % 3
        steps = [put("panel.csv", data)]
        if mode == 0:
            return steps + [["-f", "panel.csv"]]
        if mode == 1:
            return steps + [["-f", "panel.csv", "corrected.ini"]]
        return steps + [mkdir("seven"), ["-a", "ABC1234", "panel.csv", "seven/result"]]
    if target == "corrections_csv_fuzz":
        steps = [copy(EXAMPLE, "in/panel.csv"), put("in/lxCorrections.csv", data)]
        if len(data) % 2 == 0:
            return steps + [["-f", "in/panel.csv"]]
        return steps + [["-w", "ABC1234", "in/panel.csv", "panel.dat"]]
    if target == "dat_source_fuzz":
        steps = [mkdir("src"), put("src/LCD_B.dat", data[:DAT_FILE_SIZE])]
        if len(data) > DAT_FILE_SIZE:
            steps.append(put("src/LCD_C.dat", data[DAT_FILE_SIZE:]))
        if len(data) > DAT_RESERVED and data[DAT_RESERVED] % 2:
            return steps + [["-v", "src/LCD_B.dat", "result"]]
        return steps + [["-b", "src", "out.ini"]]
    if target == "bin_source_fuzz":
        steps = [mkdir("src"), put("src/native.bin", data[:BIN_FILE_SIZE])]
        if len(data) > BIN_FILE_SIZE:
            steps.append(put("src/adj.bin", data[BIN_FILE_SIZE:]))
        if len(data) > BIN_TRAILER_END and data[BIN_TRAILER_END] % 2:
            return steps + [["-q", "src/native.bin", "dump.csv"]]
        return steps + [["-z", "src", "result"]]
    if target == "ct_dat_fuzz":
        steps = [put("CT.dat", data), ["-k", "CT.dat", "gm_1.ini"]]
        if len(data) != CT_DAT_SIZE:
            padded = data[:CT_DAT_SIZE] + bytes(max(0, CT_DAT_SIZE - len(data)))
            steps += [put("CT.dat", padded), ["-k", "CT.dat", "gm_1.ini"]]
        return steps
    if target == "gm_ini_fuzz":
        return [put("gm_1.ini", data), ["-r", "gm_1.ini"]]
    raise ValueError(target)


FUZZ_BAD = {"measurement_csv_fuzz": "measurement", "corrections_csv_fuzz": "corrections",
            "dat_source_fuzz": "dat", "bin_source_fuzz": "bin", "ct_dat_fuzz": "ctdat",
            "gm_ini_fuzz": "ini"}


def fuzz_seed_maker():
    """The seeds the fuzz script makes from the example panel, by the program itself."""
    return [copy(EXAMPLE, "panel.csv"), mkdir("empty", "seven", "c", "t"),
            ["-c", "ABC1234", "panel.csv", "c/result"],
            ["-a", "ABC1234", "panel.csv", "seven/result"],
            ["-w", "ABC1234", "panel.csv", "panel.dat"],
            ["-u", "ABC1234", "panel.csv", "panel.bin"],
            ["-q", "panel.bin", "dump.csv"],
            ["-b", "empty", "template.ini"],
            ["-d", "empty", "t/template"]]


def fuzz_seeds(seed_folder):
    """Each target's seeds, as fuzz.sh makes them, from the seed case's folder."""
    def f(name):
        return read(os.path.join(seed_folder, name))
    panel, corrections = read(EXAMPLE), read(EXAMPLE_CORRECTIONS)
    eight = b"".join(b",".join(line.split(b",")[:8]).rstrip(b"\r\n") + b"\n"
                     for line in corrections.splitlines(keepends=True))
    seeds = {
        "measurement_csv_fuzz": {"panel.csv": panel, "dump.csv": f("dump.csv"),
                                 "panel-1.csv": panel + b"\n", "panel-2.csv": panel + b"\n\n"},
        "corrections_csv_fuzz": {"sixteen.csv": corrections, "sixteen-1.csv": corrections + b"\n",
                                 "eight.csv": eight, "eight-1.csv": eight + b"\n"},
        "dat_source_fuzz": {}, "bin_source_fuzz": {}, "ct_dat_fuzz": {}, "gm_ini_fuzz": {},
    }
    dat = {"with-corrections.dat": f("panel.dat") + f("LCD_C.dat"), "alone.dat": f("panel.dat")}
    for name, data in list(dat.items()):
        odd = bytearray(data)
        odd[DAT_RESERVED] = 1
        dat["odd-" + name] = bytes(odd)
    seeds["dat_source_fuzz"] = dat
    with_adj = f("panel.bin") + f("adj.bin")
    odd = bytearray(with_adj)
    odd[BIN_TRAILER_END] = 1
    seeds["bin_source_fuzz"] = {"with-corrections.bin": with_adj,
                                "half-corrections.bin": f("panel.bin") + f("adj.bin")[:288],
                                "odd-with-corrections.bin": bytes(odd)}
    seeds["ct_dat_fuzz"] = {"computed.dat": f("c/CT.dat"), "seven-bit.dat": f("seven/CT.dat"),
                            "template.dat": f("t/CT.dat")}
    ini = f("c/gm_1.ini")
    keep = re.compile(rb"^(Red|Green|Blue)\[([89]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-3])\]=")
    compact = b"".join(line for line in ini.splitlines(keepends=True) if not keep.match(line))
    seeds["gm_ini_fuzz"] = {"printed.ini": ini, "compact.ini": compact,
                            "template.ini": f("template.ini")}
    return seeds


# ---------------------------------------------------------------------------
# Running.


def shown(word, limit=80):
    """A word on one line: long words shortened, controls escaped."""
    if len(word) > limit and len(set(word)) == 1:
        return f"{word[0]}*{len(word)}"
    if len(word) > limit:
        word = word[:40] + f"...({len(word)} characters)"
    word = word.encode("unicode_escape").decode("ascii")
    return shlex.quote(word)


def snapshot(folder):
    files = {}
    for top, dirs, names in os.walk(folder):
        dirs.sort()
        for name in names:
            path = os.path.join(top, name)
            if os.path.isfile(path):
                files[os.path.relpath(path, folder)] = path
    return files


def masked(name, data, folder):
    return output_masks.masked(name, data).replace(folder.encode(), b"<DIR>")


def fingerprints(folder):
    return {name: sha(masked(name, read(path), folder))
            for name, path in snapshot(folder).items()}


class Runner:
    def __init__(self, program, out, keep, messages):
        self.program = program
        self.messages = messages
        self.out = out
        self.keep = keep
        self.count = 0

    def run_case(self, name, steps, work):
        folder = os.path.join(work, "case")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        # A folder without symbolic links in its path: the program sees the same path.
        folder = os.path.realpath(folder)
        before = fingerprints(folder)
        for step in steps:
            if callable(step):
                step(folder)
                before = fingerprints(folder)
                continue
            r = subprocess.run([self.program] + step, cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ, LC_ALL="C", TZ="UTC"))
            after = fingerprints(folder)
            changes = []
            for file in sorted(set(before) | set(after)):
                if file not in after:
                    changes.append(f"{file}=removed")
                elif before.get(file) != after[file]:
                    changes.append(f"{file}={after[file]}")
            command = " ".join(shown(w) for w in step) or "(no words)"
            out = sha(r.stdout.replace(folder.encode(), b"<DIR>"))
            err = sha(r.stderr.replace(folder.encode(), b"<DIR>"))
            line = (f"{name} | {command} | exit {r.returncode} | stdout {out} | "
                    f"stderr {err} | files {' '.join(changes) or '-'}")
            if self.messages:
                line += " | " + shown(r.stderr.replace(folder.encode(), b"<DIR>").decode("latin-1"), 1000)
            self.out.write(line + "\n")
            self.count += 1
            before = after
        if self.keep:
            shutil.copytree(folder, os.path.join(self.keep, name), symlinks=True,
                            dirs_exist_ok=True)
        return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("outfile")
    parser.add_argument("--corpus", help="a folder of fuzz corpora, one subfolder a target")
    parser.add_argument("--keep", help="keep each case's folder under this folder")
    parser.add_argument("--messages", action="store_true",
                        help="also show each command's standard error (escaped) at the line's end")
    args = parser.parse_args()
    program = os.path.abspath(args.program)

    with tempfile.TemporaryDirectory(prefix="lutorix-replay.") as work, \
            open(args.outfile, "w", encoding="utf-8", newline="\n") as out:
        runner = Runner(program, out, args.keep, args.messages)
        for name, steps in panel_cases() + odd_command_lines() + bad_input_cases():
            runner.run_case(name, steps, work)

        # The fuzz seeds are made by the program under test, then replayed.
        folder = runner.run_case("fuzz-seeds", fuzz_seed_maker(), work)
        inputs = {t: {} for t in FUZZ_BAD}
        for target, files in fuzz_seeds(folder).items():
            for file, data in files.items():
                inputs[target]["seed/" + file] = data
        for target, sub in FUZZ_BAD.items():
            bad = os.path.join(BAD, sub)
            for file in sorted(os.listdir(bad)):
                inputs[target]["bad/" + file] = read(os.path.join(bad, file))
            if args.corpus and os.path.isdir(os.path.join(args.corpus, target)):
                corpus = os.path.join(args.corpus, target)
                for file in sorted(os.listdir(corpus)):
                    inputs[target]["corpus/" + file] = read(os.path.join(corpus, file))
        for target in FUZZ_BAD:
            for file in sorted(inputs[target]):
                runner.run_case(f"{target}:{file}", fuzz_steps(target, inputs[target][file]),
                                work)
    print(f"replay-outputs.py: {runner.count} commands", file=sys.stderr)


if __name__ == "__main__":
    main()
