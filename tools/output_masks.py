"""What differs between two runs of one program on one input and is not its
output: the times the formats carry. tools/replay-outputs.py and
tools/compare-builds.sh compare files with these parts masked."""

import csv
import io
import re


def without_calibration_time(data):
    """An ICC profile with the date of its 'calt' tag (the calibration
    file's time) zeroed."""
    count = int.from_bytes(data[128:132], "big") if len(data) >= 132 else 0
    for entry in range(132, min(132 + 12 * count, len(data) - 11), 12):
        if data[entry:entry + 4] == b"calt":
            at = int.from_bytes(data[entry + 4:entry + 8], "big") + 8
            data = data[:at] + bytes(12) + data[at + 12:]
    return data


def masked(name, data):
    """`data`, the bytes of the file `name`, with its times masked: an ICC
    profile's creation time (header bytes 24 to 35) and calibration time,
    a CGATS file's CREATED line (.cal, .ti1, .ti3)."""
    if name.endswith(".icc") and len(data) >= 36:
        data = data[:24] + bytes(12) + data[36:]
        data = without_calibration_time(data)
    elif name.endswith((".cal", ".ti1", ".ti3")):
        data = re.sub(rb'(?m)^CREATED "[^"\r\n]*"', b'CREATED ""', data)
    return data


# What tells a lot's run rather than its panels: the lines of lot.json (and
# of a rejudging's lot.rejudged-N.json) and the columns of lot.csv (and of
# lot.rejudged-N.csv) of its command line and times, which differ from run
# to run of the same lot.
LOT_RUN_KEYS = ("command_line", "started", "finished")
LOT_JSON_RUN_LINES = re.compile(rb'(?m)^  "(command_line|started|finished)": .*\r\n')


def lot_without_run(name, data):
    """`data`, the bytes of a lot's summary file `name`, without its run's
    command line and times: those lines of lot.json left out, those columns
    of lot.csv emptied. Other files are returned as they are."""
    if name.endswith(".json") and name.startswith("lot."):
        return LOT_JSON_RUN_LINES.sub(b"", data)
    if not (name.endswith(".csv") and name.startswith("lot.")):
        return data
    bom = b"\xef\xbb\xbf"
    body = data[len(bom):] if data.startswith(bom) else data
    rows = list(csv.reader(io.StringIO(body.decode("utf-8"), newline="")))
    if not rows:
        return data
    masked_columns = [i for i, column in enumerate(rows[0]) if column in LOT_RUN_KEYS]
    out = io.StringIO(newline="")
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(rows[0])
    for row in rows[1:]:
        writer.writerow(["" if i in masked_columns else v for i, v in enumerate(row)])
    return data[:len(data) - len(body)] + out.getvalue().encode("utf-8")
