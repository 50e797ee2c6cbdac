#!/usr/bin/env python3
"""Makes the CGATS files of the tests from the example panel.

    tests/data/cgats/make_cgats_files.py           write them
    tests/data/cgats/make_cgats_files.py --check   compare instead (exit 1 when one differs)

tests/data/cgats/panel.ti3 holds examples/panel.csv's 61 readings in the form
ArgyllCMS's dispread writes: keywords not declared, XYZ normalised to the
white's Y = 100 with LUMINANCE_XYZ_CDM2 the white in cd/m2, numbers of six
significant digits, the patches in another order than the measurement
file's (every fourth one first), and, as dispread -k adds it, the calibration
loaded while measuring as a second table. tests/data/cgats/panel-as-read.csv
holds the readings the program takes from it (v * L / 100, then x = X / S,
y = Y / S with S = X + Y + Z), each number in the shortest form that reads
back as the same double, in the measurement file's order.

tests/data/bad/cgats/ holds that file damaged in one way each (see
tests/data/README.md); tests/cli/cgats_modes_test.cpp holds what the program
must say of each. The output is the same on every run.
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
BAD = ROOT / "tests" / "data" / "bad" / "cgats"
LEVELS = [17 * k for k in range(1, 16)]


def panel_rows():
    rows = []
    for line in (ROOT / "examples" / "panel.csv").read_text().splitlines():
        if line.strip():
            fields = line.split(",")
            rows.append(tuple(float(v) for v in fields[3:6]))
    return rows[:61]


def drives():
    """(R, G, B) percent of the 61 rows: black, grey, red, green, blue."""
    result = [(0.0, 0.0, 0.0)]
    for ramp in range(4):
        for level in LEVELS:
            p = level / 255 * 100
            result.append((p, p, p) if ramp == 0 else tuple(p if c == ramp - 1 else 0.0 for c in range(3)))
    return result


def xyz_of(x, y, big_y):
    return (x * big_y / y, big_y, (1 - x - y) * big_y / y)


def g6(value):
    return "%g" % value


def percent(value):
    return "0.00000" if value == 0 else "%g" % value


def ti3(order=None, header_extra="", luminance=True, fields="SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z",
        second_table=True):
    rows = panel_rows()
    xyz = [xyz_of(*r) for r in rows]
    white = xyz[15]
    order = order if order is not None else [i for i in range(61) if i % 4 == 0] + [i for i in range(61) if i % 4]
    lines = ["CTI3   ", "",
             'DESCRIPTOR "Argyll Calibration Target chart information 3"',
             'ORIGINATOR "Argyll dispread"',
             'CREATED "Fri Dec 18 13:50:08 2026"',
             'DEVICE_CLASS "DISPLAY"',
             'COLOR_REP "RGB_XYZ"',
             'TARGET_INSTRUMENT "X-Rite i1 DisplayPro, ColorMunki Display"',
             'INSTRUMENT_TYPE_SPECTRAL "NO"']
    if luminance:
        lines.append('LUMINANCE_XYZ_CDM2 "%.6f %.6f %.6f"' % white)
    lines += ['NORMALIZED_TO_Y_100 "YES"'] + ([header_extra] if header_extra else []) + [
        "", "NUMBER_OF_FIELDS %d" % len(fields.split()), "BEGIN_DATA_FORMAT", fields + " ", "END_DATA_FORMAT", "",
        "NUMBER_OF_SETS %d" % len(order), "BEGIN_DATA"]
    d = drives()
    for n, i in enumerate(order):
        values = [str(n + 1)] + [percent(p) for p in d[i]] + [g6(v * 100 / white[1]) for v in xyz[i]]
        lines.append(" ".join(values) + " ")
    lines.append("END_DATA")
    if second_table:
        lines += ["CAL    ", "", 'DESCRIPTOR "Argyll Device Calibration State"', 'ORIGINATOR "Argyll dispcal"',
                  'DEVICE_CLASS "DISPLAY"', 'COLOR_REP "RGB"', "", "NUMBER_OF_FIELDS 4", "BEGIN_DATA_FORMAT",
                  "RGB_I RGB_R RGB_G RGB_B ", "END_DATA_FORMAT", "", "NUMBER_OF_SETS 2", "BEGIN_DATA",
                  "0.00000 0.00000 0.00000 0.00000 ", "1.00000 1.00000 1.00000 1.00000 ", "END_DATA"]
    return "".join(line + "\n" for line in lines)


def as_read(text):
    """The readings the program takes from a .ti3 made by ti3(): the
    measurement file's rows, each number in its shortest exact form."""
    lines = text.splitlines()
    lum = next(l for l in lines if l.startswith("LUMINANCE_XYZ_CDM2"))
    big_l = float(lum.split('"')[1].split()[1])
    start = lines.index("BEGIN_DATA") + 1
    by_drive = {}
    for line in lines[start:]:
        if line.startswith("END_DATA"):
            break
        v = line.split()
        drive = tuple(round(float(p) / 100 * 255, 2) for p in v[1:4])
        x, y, z = (float(t) * big_l / 100 for t in v[4:7])
        s = x + y + z
        by_drive[drive] = (x / s, y / s, y) if s > 0 else (0.0, 0.0, y)
    out = []
    for p in drives():
        key = tuple(round(c / 100 * 255, 2) for c in p)
        level = [int(round(c / 100 * 255)) for c in p]
        out.append("%d,%d,%d,%s" % (*level, ",".join(repr(v) for v in by_drive[key])))
    return "".join(line + "\r\n" for line in out)


def bad_files():
    good = ti3(second_table=False)
    lines = good.splitlines(keepends=True)
    data = lines.index("BEGIN_DATA\n") + 1
    files = {}
    # A patch the computation needs left out (the full green, row 46).
    order = [i for i in range(61) if i != 45]
    files["missing-patch.ti3"] = ti3(order=order, second_table=False)
    # Text where a number belongs.
    broken = lines[data + 20].split()
    broken[5] = "abc"
    files["text-in-number.ti3"] = "".join(lines[:data + 20] + [" ".join(broken) + " \n"] + lines[data + 21:])
    # No readings: the XYZ fields left out.
    files["missing-fields.ti3"] = "".join(
        l if not l[0].isdigit() or l.startswith("NUMBER") else " ".join(l.split()[:4]) + " \n"
        for l in lines).replace("XYZ_X XYZ_Y XYZ_Z ", "").replace("NUMBER_OF_FIELDS 7", "NUMBER_OF_FIELDS 4")
    # A printer's chart: CMYK device values.
    files["printer-cmyk.ti3"] = good.replace('"DISPLAY"', '"OUTPUT"').replace("RGB_XYZ", "CMYK_XYZ")
    # Normalised without the white's luminance.
    files["no-luminance.ti3"] = ti3(luminance=False, second_table=False)
    # Drive values of 0..255 instead of percent.
    files["rgb-0-255.ti3"] = "".join(
        lines[:data] + [" ".join([v.split()[0]] + ["%g" % (float(p) * 2.55) for p in v.split()[1:4]] + v.split()[4:]) + " \n"
                        for v in lines[data:data + 61]] + lines[data + 61:])
    # Cut short in the middle of the data.
    files["truncated.ti3"] = good[:len(good) * 2 // 3]
    # Saved with an old Mac's line ends: CR alone.
    files["cr-line-ends.ti3"] = good.replace("\n", "\r")
    # The patch list given where the measurements belong.
    files["patches.ti1"] = good.replace("CTI3", "CTI1")
    return files


def emit(path, text, check):
    data = text.encode("ascii")
    if check:
        if not path.exists() or path.read_bytes() != data:
            print("make_cgats_files: %s differs from what the script makes" % path, file=sys.stderr)
            return False
        return True
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return True


def main(argv):
    check = "--check" in argv
    panel = ti3()
    ok = emit(HERE / "panel.ti3", panel, check)
    ok = emit(HERE / "panel-as-read.csv", as_read(panel), check) and ok
    for name, text in bad_files().items():
        ok = emit(BAD / name, text, check) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
