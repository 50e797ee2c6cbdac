"""What differs between two runs of one program on one input and is not its
output: the times the formats carry. tools/replay-outputs.py and
tools/compare-builds.sh compare files with these parts masked."""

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
