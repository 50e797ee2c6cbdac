#!/usr/bin/env python3
"""Makes the broken inputs of this folder from the example panel.

    tests/data/bad/make_bad_inputs.py build/lutorix

Each file is a good input of one of the program's readers, damaged in one
way; tests/cli/bad_inputs_test.cpp holds the outcome expected of each. The
good DAT, BIN and CT.dat files are made by the program given (from
examples/panel.csv), so the damaged ones differ from a real file only where
they are meant to. The output is the same on every run.
"""
import pathlib
import random
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
PANEL = (ROOT / "examples" / "panel.csv").read_bytes()

DAT_BLOCK = 21            # the block follows the 21-byte DAT header
DAT_ID, DAT_COUNT = 4, 12
BIN_BLOCK = 0             # the BIN block comes first
CT_GAMUT = 54             # eight float32 after the 50-byte identifier and an int32
CT_RECORD, CT_RECORD_SIZE, CT_MATRIX = 86, 2282, 518
RAMP = {"red": 0, "green": 1, "blue": 2, "white": 3}


def triple_offset(block, ramp, row):
    """Offset of row 1..15 of a ramp in a file whose block starts at `block`."""
    return block + 180 * RAMP[ramp] + 12 * (row - 1)


def poke(data, offset, packed):
    data = bytearray(data)
    data[offset:offset + len(packed)] = packed
    return bytes(data)


def csv_lines():
    return PANEL.decode("ascii").splitlines(keepends=True)


def replace_field(line_number, field, text):
    lines = csv_lines()
    fields = lines[line_number - 1].rstrip("\r\n").split(",")
    fields[field] = text
    lines[line_number - 1] = ",".join(fields) + "\r\n"
    return "".join(lines).encode("ascii")


def with_blocks(order):
    """The example panel with its four ramps (grey, red, green, blue, 15 lines
    each after the black) put in `order`, a string of the letters w r g b."""
    lines = csv_lines()
    blocks = {c: lines[1 + 15 * i:16 + 15 * i] for i, c in enumerate("wrgb")}
    return "".join(lines[:1] + [l for c in order for l in blocks[c]]).encode("ascii")


def map_rows(first, last, change):
    """The example panel with lines first..last (from 1) passed through
    change(fields), which returns the new fields."""
    lines = csv_lines()
    for i in range(first - 1, last):
        fields = lines[i].rstrip("\r\n").split(",")
        lines[i] = ",".join(change(fields)) + "\r\n"
    return "".join(lines).encode("ascii")


def grey_on_red_green_edge(fields):
    """A grey reading moved onto the line from the full red to the full green."""
    lines = csv_lines()
    red, green = (lines[i].split(",") for i in (30, 45))
    x = (float(red[3]) + float(green[3])) / 2
    y = (float(red[4]) + float(green[4])) / 2
    return fields[:3] + ["%.4f" % x, "%.4f" % y, fields[5]]


def junk(seed, size):
    """Bytes of every value but no comma or line break: no six-field line."""
    rng = random.Random(seed)
    allowed = [b for b in range(256) if b not in (0x2C, 0x0A, 0x0D)]
    return bytes(rng.choice(allowed) for _ in range(size))


def good_files(lutorix):
    """A DAT, a BIN and a CT.dat of the example panel, made by the program."""
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder)
        panel = out / "panel.csv"
        panel.write_bytes(PANEL)
        for args in (["-w", "ABC1234", str(panel), str(out / "panel.dat")],
                     ["-u", "ABC1234", str(panel), str(out / "panel.bin")],
                     ["-x", "ABC1234", str(panel), str(out / "result")]):
            subprocess.run([lutorix] + args, check=True)
        return ((out / "panel.dat").read_bytes(), (out / "panel.bin").read_bytes(),
                (out / "CT.dat").read_bytes())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    dat, bin_, ct = good_files(sys.argv[1])
    nan, inf = struct.pack("<f", float("nan")), struct.pack("<f", float("inf"))
    files = {
        "measurement/truncated.csv": PANEL[:1000],
        "measurement/short.csv": "".join(csv_lines()[:40]).encode("ascii"),
        "measurement/empty.csv": b"",
        "measurement/seven-fields.csv": replace_field(5, 5, csv_lines()[4].split(",")[5].strip() + ",7"),
        "measurement/five-fields.csv": b"".join(
            (line.split(",", 1)[1] if i == 8 else line).encode("ascii")
            for i, line in enumerate(csv_lines())),
        "measurement/nan.csv": replace_field(20, 5, "nan"),
        "measurement/inf.csv": replace_field(33, 3, "inf"),
        "measurement/huge.csv": replace_field(50, 4, "1e39"),
        "measurement/header.csv": b"R,G,B,x,y,Y\r\n" + PANEL,
        "measurement/binary-junk.csv": junk(1, 600),
        "measurement/x-beyond-one.csv": replace_field(20, 3, "1.5000"),
        "measurement/negative-luminance.csv": replace_field(25, 5, "-5.0000"),
        "measurement/y-zero.csv": replace_field(40, 4, "0.0000"),
        "measurement/all-dark.csv": map_rows(1, 61, lambda f: f[:5] + ["0.0000"]),
        "measurement/grey-red-swapped.csv": with_blocks("rwgb"),
        "measurement/grey-green-swapped.csv": with_blocks("grwb"),
        "measurement/grey-blue-swapped.csv": with_blocks("brgw"),
        "measurement/red-green-swapped.csv": with_blocks("wgrb"),
        "measurement/red-blue-swapped.csv": with_blocks("wbgr"),
        "measurement/green-blue-swapped.csv": with_blocks("wrbg"),
        "measurement/green-reversed.csv": b"".join(
            l.encode("ascii") for l in csv_lines()[:31] + csv_lines()[31:46][::-1] +
            csv_lines()[46:]),
        "measurement/grey-doubled.csv": map_rows(
            2, 16, lambda f: f[:5] + ["%.4f" % (2 * float(f[5]))]),
        "measurement/grey-outside-gamut.csv": replace_field(16, 3, "0.1000"),
        "measurement/grey-on-edge.csv": map_rows(2, 16, grey_on_red_green_edge),
        "corrections/binary-junk.csv": junk(2, 300),
        "corrections/digit-overflow.csv": b"1,2,3,/00000,5\r\n",
        "dat/text.dat": PANEL,
        "dat/truncated.dat": dat[:500],
        "dat/empty.dat": b"",
        "dat/nan.dat": poke(dat, triple_offset(DAT_BLOCK, "white", 7) + 8, nan),
        "dat/inf.dat": poke(dat, DAT_BLOCK + 720, inf),
        "dat/row-count-16.dat": poke(dat, DAT_COUNT, struct.pack("<i", 16)),
        "dat/control-id.dat": poke(dat, DAT_ID, b"AB\nCD\0\0\0"),
        "dat/red-green-swapped.dat": poke(
            poke(dat, triple_offset(DAT_BLOCK, "red", 1), dat[triple_offset(DAT_BLOCK, "green", 1):][:180]),
            triple_offset(DAT_BLOCK, "green", 1), dat[triple_offset(DAT_BLOCK, "red", 1):][:180]),
        "bin/nan.bin": poke(bin_, triple_offset(BIN_BLOCK, "green", 3), nan),
        "bin/text.bin": PANEL,
        "bin/truncated.bin": bin_[:700],
        "ctdat/short.dat": ct[:-1],
        "ctdat/nan-gamut.dat": poke(ct, CT_GAMUT + 4 * 6, nan),
        "ctdat/inf-matrix.dat": poke(ct, CT_RECORD + 2 * CT_RECORD_SIZE + CT_MATRIX + 8 * 4,
                                     struct.pack("<d", float("inf"))),
        "ctdat/control-id.dat": poke(ct, 0, b"AB\r\n[X]\0"),
        "ini/huge-gamut.ini": b"[NativeGamut]\r\nRx=1e300\r\nRy=-1e39\r\nGx=0.3\r\n",
        "ini/binary-junk.ini": junk(3, 400),
    }
    for name, data in files.items():
        path = HERE / name
        path.parent.mkdir(exist_ok=True)
        path.write_bytes(data)


if __name__ == "__main__":
    main()
