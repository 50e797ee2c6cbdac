#include "colour/gamma_calculator.h"

#include <cmath>

#include "calibration/calibration_file.h"
#include "calibration/profile_table.h"
#include "colour/colour_maths.h"
#include "colour/cubic_spline.h"
#include "core/reference.h"

namespace lutorix {

namespace {

constexpr int kRec709Key = 6;

bool IsCurveType(int type) { return type >= 0 && type < kCurveTypeCount; }

bool AllFinite(const Curve& curve) {
  for (const CurvePoint& p : curve) {
    if (!std::isfinite(p.y)) return false;
  }
  return true;
}

}  // namespace

int CurveTypeFor(int channel, int key) {
  const ProfileInfo* profile = ProfileOfWhiteKey(key);
  if (channel < 0 || channel > 2 || profile == nullptr) return 0;
  return static_cast<int>(profile->rampList[channel]);
}

std::string RampName(int type) {
  std::size_t profile = 0;
  int channel = 0;
  if (!IsCurveType(type) || !FindRampOwner(static_cast<unsigned>(type), &profile, &channel))
    return "curve type " + std::to_string(type);
  return std::string(kProfiles[profile].name) + "/" + kChannelNames[channel];
}

double NearestRampValue(double v) {
  const double whole = std::trunc(v);
  return std::trunc(v + 0.5) > whole ? whole + 1 : whole;
}

bool RejectOutliers(const LevelScale& scale, Curve& curve) {
  if (curve.empty()) return true;
  for (CurvePoint& p : curve) {
    if (p.x < 0) p.x = 0;
    if (p.x > scale.inputMax) p.x = scale.inputMax;
    if (p.y < 0) p.y = 0;
    if (p.y > scale.outputMax) p.y = scale.outputMax;
  }
  // The reference line runs from (0, 0) to the last point; point i is taken
  // to sit at grid level i.
  const std::size_t last = curve.size() - 1;
  const double slope = curve[last].y / curve[last].x;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    double& y = curve[i].y;
    double reference;
    if (i == last) {
      reference = y;
    } else {
      reference = (i < kLevelCount ? scale.grid[i] : curve[i].x) * slope;
    }
    if (y < 0 || std::isnan(y)) y = reference;
    if (reference > 0 && std::fabs(1 - y / reference) > 0.5) y = reference;
  }
  return true;
}

void SampleSpline(const LevelScale& scale, const Curve& knots, Curve& out) {
  CCubicSpline spline = MakeNaturalSpline(knots);
  for (double x = 0; x <= scale.inputMax; x += 1.0) {
    double v = spline.Evaluate(x);
    if (v < 0) v = 0;
    if (v > scale.outputMax) v = scale.outputMax;
    out.push_back({x, v});
  }
}

void ApplyLevelCorrections(Curve& curve, const LevelCorrectionBlock& block, int channel) {
  for (std::size_t i = 0; i < 15 && i + 1 < curve.size(); ++i) {
    double& y = curve[i + 1].y;
    y = (block[channel][i] / 1000.0) * y + y;
  }
}

void DeliverRamps(const ComputedRamps& ramps, CCalibrationFile& calibration) {
  for (const ComputedRamp& ramp : ramps)
    calibration.SetRamp(static_cast<unsigned>(ramp.type), ramp.points);
}

bool CGammaCalculator::GetControlCurve(int type, Curve& out) const {
  out.clear();
  if (!IsCurveType(type) || std::size_t(type) >= controlCurves.size()) return false;
  out = controlCurves[type];
  return true;
}

bool CGammaCalculator::SetResultCurve(int type, const Curve& curve) {
  if (!IsCurveType(type)) return false;
  results.push_back({type, curve});
  return true;
}

void CGammaCalculator::ComputeConversionMatrices(const Chromaticities& record) {
  rgbToXyz = Matrix3{};
  xyzToRgb = Matrix3{};
  rgbToXyz = BuildRgbToXyz(record);
  xyzToRgb = InvertMatrix3(rgbToXyz);
}

// One XYZ-to-RGB matrix per chromaticity record after black (entry k for
// grid level k + 1).
void CGammaCalculator::BuildLevelMatrices() {
  for (std::size_t i = 1; i < measurements.chromaticities.size(); ++i) {
    ComputeConversionMatrices(measurements.chromaticities[i]);
    levelXyzToRgb.push_back(xyzToRgb);
  }
}

// A ramp is kept only when every value is a number: a NaN would turn into an
// arbitrary integer in the calibration files.
bool CGammaCalculator::KeepRamp(Failure& failure, int type, const Curve& ramp) {
  if (!AllFinite(ramp))
    return failure.Set("gamma computation produced a non-finite ramp value", RampName(type));
  SetResultCurve(type, ramp);
  return true;
}

bool CGammaCalculator::CalculateBasicRamps(Failure& failure, ComputedRamps* ramps) {
  BuildLevelMatrices();

  // Balance triples of keys 0, 1, 2: encoded first, then normalised.
  const ColorTriple* whites[3] = {&kWhiteD50, &kWhiteD65, &kWhite9300K};
  for (std::size_t k = 0; k < levelXyzToRgb.size(); ++k) {
    std::array<ColorTriple, 3>& triples = levelBalance[static_cast<int>(k)];
    for (int key = 0; key < 3; ++key) {
      ColorTriple t = BalanceTriple(levelXyzToRgb[k], *whites[key]);
      for (double& component : t) component = EncodeSrgb(component);
      triples[key] = NormalizeToMax(t);
    }
  }

  // Knot j = k + 1 becomes (T/1000)*y + y*f. Key 6 starts from the 2.2-law
  // grid curve and uses the D65 triple and corrections; keys 3..5 stay
  // straight.
  const LevelCorrectionBlock* corrections = measurements.corrections.table;
  const Curve& gamma22Grid = ReferenceCurvesFor(scale).gamma22Grid;
  for (const auto& [k, triples] : levelBalance) {
    const std::size_t j = static_cast<std::size_t>(k) + 1;
    if (j >= kLevelCount) break;
    for (int c = 0; c < 3; ++c) {
      for (int key = 0; key < 3; ++key) {
        Curve& curve = controlCurves[CurveTypeFor(c, key)];
        if (j >= curve.size()) continue;
        const double y = curve[j].y;
        curve[j].y = (corrections[key][c][k] / 1000.0) * y + y * triples[key][c];
      }
      Curve& rec709 = controlCurves[CurveTypeFor(c, kRec709Key)];
      if (j >= rec709.size() || j >= gamma22Grid.size()) continue;
      const double g = gamma22Grid[j].y;
      rec709[j].y = (corrections[1][c][k] / 1000.0) * g + g * triples[1][c];
    }
  }

  Curve knots, sampled;
  for (int type = 0; type < kCurveTypeCount; ++type) {
    GetControlCurve(type, knots);
    RejectOutliers(scale, knots);
    if (knots.size() < 2) continue;
    sampled.clear();
    SampleSpline(scale, knots, sampled);
    if (!KeepRamp(failure, type, sampled)) return false;
  }
  *ramps = results;
  return true;
}

}  // namespace lutorix
