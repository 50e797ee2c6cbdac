#!/usr/bin/env bash
# The CGATS stage: the program as one step of an ArgyllCMS measuring chain,
# end to end, with ArgyllCMS's own tools on both sides (Debian package
# argyll). A simulated panel (tools/make_panel_csv.py, primaries that keep
# their colour) is made into an ICC display profile by LittleCMS
# (tests/cgats/panel_profile); ArgyllCMS's fake display measures it (dispread
# -d fake with fake.icc in the working folder: the profile scaled to a white
# of 120.4 cd/m2, with its own noise of +-0.02, 0.01, 0.04 cd/m2 on X, Y, Z).
# The true panel the calibrations are judged on is that profile as ArgyllCMS
# looks it up (xicclu, absolute colorimetric, scaled alike). Then:
#   1. dispread measures the program's .ti1 (--patches --levels 52, the 16
#      levels of the computation among 64);
#   2. the standard modes (-f, -x, -c) calibrate from dispread's .ti3 to the
#      bytes they calibrate to from the CSV of the same readings (made here
#      by tests/data/cgats/make_cgats_files.py's arithmetic, independently of
#      the program);
#   3. --refine from the .ti3 meets the accuracy of the refine stage's check
#      (tools/evaluate_refine.py LIMITS) on the true panel (refine_evaluate);
#   4. the refined calibration exported as a .cal is loaded by dispread -k
#      while it measures the panel: the calibrated white is the profile's
#      target, and its luminance is what the exported ICC profile's lumi tag
#      states;
#   5. iccdump reads the exported profile's new tags (lumi, bkpt, calt,
#      targ), xicclu its white, extractttag its measurements back to a .ti3
#      that calibrates as the original; colprof makes a profile from the
#      program's own --to-ti3;
#   6. dispread -k measures the verification chart (--patches --verify)
#      through the refined "sRGB (Default)": every reading is the true
#      panel's light at the ramps' drives (tools/measure_calibrated.py)
#      within the fake display's noise, and --verify's figures of the
#      readings are the true panel's within what that noise moves them.
# Runs from the top of the repository after the normal build (LittleCMS
# found), as root: the Argyll tools run in a private mount namespace
# (tests/export/argyll_sandbox.sh). Idempotent; about 10 s.
#   tools/ci/cgats.sh                  uses build/
#   LUTORIX_BUILD=dir tools/ci/cgats.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(realpath "${LUTORIX_BUILD:-build}")
sandbox=$root/tests/export/argyll_sandbox.sh

fail() { echo "cgats.sh: FAILED: $*" >&2; exit 1; }

for tool in dispread xicclu iccdump extractttag colprof unshare python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (see tools/ci/cgats.packages)"
done
[[ -f $build/build.ninja || -f $build/Makefile ]] || fail "no build in $build; build first"
timeout 600 cmake --build "$build" --target lutorix panel_profile refine_evaluate >/dev/null ||
  fail "building lutorix, panel_profile and refine_evaluate"
lutorix=$build/lutorix

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
argyll() { timeout 120 "$sandbox" "$@" </dev/null >>argyll.log 2>&1 || fail "$1 (see below)$(tail -n 5 argyll.log)"; }

# The simulated panel (a laptop's: 7500 K, unequal tone curves) and its profile.
python3 "$root/tools/make_panel_csv.py" --seed 12 --drift 0 --white 0.2990,0.3150 --gamma 2.1,2.25,2.4 \
  --black 0.3 --white-luminance 300 --out unused.csv --truth panel-truth.csv
"$build/tests/cgats/panel_profile" panel-truth.csv fake.icc || fail "making the panel's profile"

# The true panel as ArgyllCMS's fake display shows it, in cd/m2.
python3 - "$sandbox" <<'PY' || fail "looking the true panel up with xicclu"
import subprocess, sys
steps = 16
levels = [k / steps for k in range(255 * steps + 1)]
rows = [(0.0, 0.0, 0.0)] + [tuple(l / 255 if c == ch else 0.0 for c in range(3)) for ch in range(3) for l in levels]
out = subprocess.run([sys.argv[1], "xicclu", "-ff", "-ia", "-pX", "fake.icc"], input="".join(
    "%.10f %.10f %.10f\n" % r for r in rows), capture_output=True, text=True, check=True).stdout
xyz = [tuple(float(v) * 120.4 / 100 for v in line.split("->")[-1].split()[:3])
       for line in out.splitlines() if "[XYZ]" in line]
assert len(xyz) == len(rows), (len(xyz), len(rows))
black = xyz[0]
lines = ["black,0,%.10g,%.10g,%.10g" % black]
for ch, name in enumerate(("red", "green", "blue")):
    for i, level in enumerate(levels):
        v = xyz[1 + ch * len(levels) + i]
        lines.append("%s,%.10g,%.10g,%.10g,%.10g" % (name, level, *(a - b for a, b in zip(v, black))))
open("truth.csv", "w").write("".join(l + "\r\n" for l in lines))
PY

# 1. dispread measures the program's patch lists.
"$lutorix" --patches --levels 52 panel.ti1
"$lutorix" --patches check.ti1
argyll dispread -d fake panel
grep -q '^NUMBER_OF_SETS 253' panel.ti3 || fail "dispread measured other than the 253 patches of panel.ti1"

# 2. The standard modes: the .ti3's bytes are the CSV's of the same readings.
python3 - "$root/tests/data/cgats" <<'PY' || fail "writing the CSV of dispread's readings"
import sys
sys.path.insert(0, sys.argv[1])
import make_cgats_files
open("panel.csv", "wb").write(make_cgats_files.as_read(open("panel.ti3").read()).encode("ascii"))
PY
for form in ti3 csv; do
  mkdir -p "$form-x" "$form-c"
  "$lutorix" -f "panel.$form" "$form.ini" || fail "-f from the .$form"
  "$lutorix" -x LTX0001 "panel.$form" "$form-x/result" || fail "-x from the .$form"
  "$lutorix" -c LTX0001 "panel.$form" "$form-c/result" || fail "-c from the .$form"
done
cmp -s ti3.ini csv.ini || fail "-f: dispread's .ti3 and the CSV of its readings calibrate apart"
cmp -s ti3-x/CT.dat csv-x/CT.dat || fail "-x: the .ti3 and the CSV calibrate apart"
cmp -s ti3-c/CT.dat csv-c/CT.dat && cmp -s ti3-c/gm_1.ini csv-c/gm_1.ini ||
  fail "-c: the .ti3 and the CSV calibrate apart"

# 3. The refined calibration on the true panel.
mkdir -p refined
"$lutorix" --refine LTX0001 panel.ti3 refined/result || fail "--refine from the .ti3"
"$build/tests/refine/refine_evaluate" truth.csv refined/CT.dat >judged.txt || fail "judging the refined calibration"
python3 - "$root/tools" <<'PY' || fail "the refined calibration misses the refine check's limits (judged.txt above)"
import sys
sys.path.insert(0, sys.argv[1])
import evaluate_refine
mean_limit, max_limit, white_limit = evaluate_refine.LIMITS["instrument"]
failed = False
for line in open("judged.txt"):
    name, mean, largest, white, rising = line.rstrip("\n").split("\t")
    if name not in evaluate_refine.PROFILES:
        continue
    ok = float(mean) <= mean_limit and float(largest) <= max_limit and float(white) <= white_limit and rising == "1"
    print("cgats.sh: refined %-15s mean %s max %s white %s %s" % (name, mean, largest, white, "ok" if ok else "MISSED"))
    failed = failed or not ok
sys.exit(1 if failed else 0)
PY

# 4. dispread -k loads the exported calibration and measures the calibrated panel.
"$lutorix" --export-cal refined/CT.dat "sRGB (Default)" default.cal
"$lutorix" --export-icc refined/CT.dat "sRGB (Default)" panel.ti3 default.icc
argyll dispread -d fake -k default.cal check
"$lutorix" --info check.ti3 >check.json || fail "--info of dispread -k's .ti3"
timeout 60 "$sandbox" iccdump -v3 -t lumi -t bkpt -t calt -t targ default.icc </dev/null >iccdump.txt 2>&1 ||
  fail "iccdump of the exported profile"
timeout 60 "$sandbox" xicclu -ff -ia -pX default.icc <<<"1 1 1" >xicclu.txt 2>&1 ||
  fail "xicclu of the exported profile"
python3 - <<'PY' || fail "the calibrated panel or the profile's tags"
import json, re
check = json.load(open("check.json"))
assert check["kind"] == "CGATS measurements" and check["failed_checks"] == 0, check.get("checks")
white = check["gamut"]["white"]
# sRGB (Default): D65. The fake display's noise and the model leave a few thousandths.
assert abs(white["x"] - 0.3127) < 0.003 and abs(white["y"] - 0.3290) < 0.003, white
measured = float(re.search(r'LUMINANCE_XYZ_CDM2 "[^ ]+ ([^ ]+) ', open("check.ti3").read()).group(1))
log = open("iccdump.txt").read()
# lumi, then bkpt, each an XYZArray of one element.
tags = re.findall(r"0:\s+([-\d.]+), ([-\d.]+), ([-\d.]+)", log)
assert len(tags) >= 2, log[:2000]
stated = float(tags[0][1])  # lumi's Y, cd/m2
black = float(tags[1][1])   # bkpt's Y, relative to the white
assert abs(stated - measured) < 0.01 * measured, (stated, measured)
assert 0 < black < 0.01, black
assert "DateTimeNumber" in log and "CTI3" in log, "calt or targ missing"
# The profile's white as ArgyllCMS looks it up, absolute colorimetric.
X, Y, Z = (float(v) for v in open("xicclu.txt").read().split("->")[-1].split()[:3])
assert abs(X / (X + Y + Z) - white["x"]) < 0.003 and abs(Y / (X + Y + Z) - white["y"]) < 0.003, (X, Y, Z)
print("cgats.sh: calibrated white x %.4f y %.4f, %.2f cd/m2 measured, %.2f stated by lumi, "
      "black %.5f of it" % (white["x"], white["y"], measured, stated, black))
PY

# 5. ArgyllCMS reads what the program writes: the measurements inside the
# profile calibrate as the .ti3 they came from; colprof profiles them.
argyll extractttag default.icc targ.ti3
mkdir -p targ
"$lutorix" -c LTX0001 targ.ti3 targ/result || fail "-c from the profile's measurements"
cmp -s targ/CT.dat ti3-c/CT.dat || fail "the profile's measurements calibrate apart from the .ti3"
"$lutorix" --to-ti3 panel.csv own.ti3
argyll colprof -qm -as own
[[ -s own.icc ]] || fail "colprof made no profile of the program's .ti3"
# 6. Verification: dispread measures the verification chart through the
# refined "sRGB (Default)" (-k, its .cal loaded) and the readings agree with
# the simulation of the same ramps on the true panel.
"$lutorix" --patches --verify verify.ti1 || fail "--patches --verify"
argyll dispread -d fake -k default.cal verify
python3 "$root/tools/measure_calibrated.py" --build "$build" --truth truth.csv \
  --calibration refined/CT.dat --profile "sRGB (Default)" --chart verify.ti1 --noise 0 \
  --ti3 simulated.ti3 --truth-figures >truth-figures.txt || fail "simulating the verification"
python3 - <<'PY' || fail "dispread's verification readings and the simulation's disagree"
import sys

def readings(path):
    """(input percent, absolute XYZ) of the first table of a .ti3."""
    lines = open(path).read().splitlines()
    scale = 1.0
    for line in lines:
        if line.startswith("LUMINANCE_XYZ_CDM2"):
            scale = float(line.split('"')[1].split()[1]) / 100
    fields = lines[lines.index("BEGIN_DATA_FORMAT") + 1].split()
    at = [fields.index(n) for n in ("RGB_R", "RGB_G", "RGB_B", "XYZ_X", "XYZ_Y", "XYZ_Z")]
    rows = lines[lines.index("BEGIN_DATA") + 1:lines.index("END_DATA")]
    return [(tuple(float(r.split()[k]) for k in at[:3]),
             tuple(float(r.split()[k]) * scale for k in at[3:])) for r in rows]

measured, simulated = readings("verify.ti3"), readings("simulated.ti3")
assert len(measured) == len(simulated) == 259, (len(measured), len(simulated))
# The fake display's noise, cd/m2 on X, Y, Z, and what the .ti3's six
# digits leave of a reading (0.0001 of the white's 100).
floor = (0.02, 0.01, 0.04)
worst = [0.0, 0.0, 0.0]
for (rgb, xyz), (rgb2, xyz2) in zip(measured, simulated):
    assert all(abs(a - b) < 1e-3 for a, b in zip(rgb, rgb2)), (rgb, rgb2)
    for k in range(3):
        worst[k] = max(worst[k], abs(xyz[k] - xyz2[k]))
        assert abs(xyz[k] - xyz2[k]) <= floor[k] + 0.001, (rgb, xyz, xyz2)
print("cgats.sh: dispread's verification readings off the simulation's by at most "
      "%.4f, %.4f, %.4f cd/m2 on X, Y, Z" % tuple(worst))
PY

# --verify on dispread's readings gives the true panel's figures of those
# ramps (refine_evaluate --figures, above) within what the fake display's
# noise moves them: DRAWS simulated readings of the same ramps on the true
# panel with that noise (uniform within +-0.02, 0.01, 0.04 cd/m2 on X, Y,
# Z, as the fake display draws it) show how far --verify's figures stray
# from the truth; dispread's may stray twice as far, and by the rounding of
# the figures (SLACK). Left out while the program has no --verify.
probe=$("$lutorix" --verify 2>&1 || true)
if [[ $probe == *"unknown option"* ]]; then
  echo "cgats.sh: --verify is not in this build: its figures of dispread's readings not compared"
else
  python3 - "$root/tools" "$lutorix" <<'PY' || fail "--verify on dispread's readings and the simulation disagree"
import subprocess, sys
sys.path.insert(0, sys.argv[1])
import evaluate_verify, make_panel_csv, measure_calibrated
lutorix, profile = sys.argv[2], "sRGB (Default)"
DRAWS = 8
SLACK = dict(white_delta_e=0.01, white_delta_xy=0.0001, mean_grey_delta_e=0.01,
             max_grey_delta_e=0.02, gamma_50=0.01, contrast=0.01, white_luminance=0.001)

def verify(readings, codes=(0,)):
    done = subprocess.run([lutorix, "--verify", "panel.ti3", "refined/CT.dat", profile, readings],
                          capture_output=True, text=True)
    assert done.returncode in codes, (readings, done.returncode, done.stderr)
    assert "warning" not in done.stderr, done.stderr
    return evaluate_verify.verify_figures(done.stdout)

truth = {}
for line in open("truth-figures.txt"):
    name, value = line.split()
    truth[name] = float(value)
panel = measure_calibrated.TruthPanel("truth.csv")
ramps = measure_calibrated.read_ini_ramps("refined/gm_1.ini", profile)
chart = measure_calibrated.read_chart("verify.ti1")
fake = make_panel_csv.Instrument(0.0, (0.02, 0.01, 0.04), "uniform")
reach = dict.fromkeys(SLACK, 0.0)
for seed in range(DRAWS):
    readings = measure_calibrated.simulate(panel, ramps, chart, fake, make_panel_csv.random.Random(seed))
    open("draw.ti3", "w").write(measure_calibrated.ti3_text(profile, readings))
    figures = verify("draw.ti3")
    for name in reach:
        off = abs(figures[name] - truth[name])
        reach[name] = max(reach[name], off / truth[name] if name in evaluate_verify.RELATIVE else off)
allowed = {name: 2 * reach[name] + SLACK[name] for name in SLACK}
measured = verify("verify.ti3")
missed = evaluate_verify.misfits(measured, truth, allowed)
for name in SLACK:
    print("cgats.sh: verified %-17s dispread %.5g, true panel %.5g (allowed %.3g%s)" % (
        name, measured.get(name, float("nan")), truth[name], allowed[name],
        " relative" if name in evaluate_verify.RELATIVE else ""))
assert not missed, missed
PY
fi
echo "cgats.sh: passed"
