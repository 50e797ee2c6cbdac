#include "colour/gamma_calculator.h"
#include "driver/globals.h"

#include <cmath>
#include <exception>

#include "calibration/calibration_file.h"
#include "colour/colour_maths.h"
#include "colour/cubic_spline.h"

namespace lutorix {

namespace {

constexpr int kWhiteKeyCount = 7;  // keys 0..6; key 6 is Rec.709
constexpr int kRec709Key = 6;
constexpr int kFirstRec709Type = 18;

const char* const kProfileNames[kWhiteKeyCount] = {"sRGB Warm",  "sRGB (Default)", "sRGB Cool",
                                                   "sRGB 5600k", "sRGB 4700k",     "sRGB 4400k",
                                                   "Rec.709"};
const char* const kChannelNames[3] = {"Red", "Green", "Blue"};

bool IsCurveType(int type) { return type >= 0 && type < kCurveTypeCount; }

bool AllFinite(const Curve& curve) {
  for (const CurvePoint& p : curve) {
    if (!std::isfinite(p.y)) return false;
  }
  return true;
}

}  // namespace

int CurveTypeFor(int channel, int key) {
  if (channel < 0 || channel > 2 || key < 0 || key >= kWhiteKeyCount) return 0;
  return key == kRec709Key ? kFirstRec709Type + channel : key + 6 * channel;
}

std::string RampName(int type) {
  if (!IsCurveType(type)) return "curve type " + std::to_string(type);
  const int key = type >= kFirstRec709Type ? kRec709Key : type % 6;
  const int channel = type >= kFirstRec709Type ? type - kFirstRec709Type : type / 6;
  return std::string(kProfileNames[key]) + "/" + kChannelNames[channel];
}

double NearestRampValue(double v) {
  const double whole = std::trunc(v);
  return std::trunc(v + 0.5) > whole ? whole + 1 : whole;
}

bool RejectOutliers(Curve& curve) {
  if (curve.empty()) return true;
  for (CurvePoint& p : curve) {
    if (p.x < 0) p.x = 0;
    if (p.x > g_Run.scale.inputMax) p.x = g_Run.scale.inputMax;
    if (p.y < 0) p.y = 0;
    if (p.y > g_Run.scale.outputMax) p.y = g_Run.scale.outputMax;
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
      reference = (i < kLevelCount ? g_Run.scale.grid[i] : curve[i].x) * slope;
    }
    if (y < 0 || std::isnan(y)) y = reference;
    if (reference > 0 && std::fabs(1 - y / reference) > 0.5) y = reference;
  }
  return true;
}

void SampleSpline(const Curve& knots, Curve& out) {
  CCubicSpline spline = MakeNaturalSpline(knots);
  for (double x = 0; x <= g_Run.scale.inputMax; x += 1.0) {
    double v = spline.Evaluate(x);
    if (v < 0) v = 0;
    if (v > g_Run.scale.outputMax) v = g_Run.scale.outputMax;
    out.push_back({x, v});
  }
}

void ApplyLevelCorrections(Curve& curve, const CorrectionBlock& block, int channel) {
  for (std::size_t i = 0; i < 15 && i + 1 < curve.size(); ++i) {
    double& y = curve[i + 1].y;
    y = (block[channel][i] / 1000.0) * y + y;
  }
}

bool CGammaCalculator::GetControlCurve(int type, Curve& out) const {
  out.clear();
  if (!IsCurveType(type) || std::size_t(type) >= g_Run.controlCurves.size()) return false;
  out = g_Run.controlCurves[type];
  return true;
}

bool CGammaCalculator::SetResultCurve(int type, const Curve& curve) {
  if (!IsCurveType(type)) return false;
  if (g_CalibrationFile) g_CalibrationFile->SetRamp(static_cast<unsigned>(type), curve);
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
bool CGammaCalculator::BuildLevelMatrices() {
  try {
    for (std::size_t i = 1; i < g_Run.chromaticities.size(); ++i) {
      ComputeConversionMatrices(g_Run.chromaticities[i]);
      g_Run.levelXyzToRgb.push_back(xyzToRgb);
    }
  } catch (const std::exception& e) {
    return Fail("cannot build the colour conversion matrices", e.what());
  }
  return true;
}

// A ramp is handed over only when every value is a number: a NaN would turn
// into an arbitrary integer in the calibration files.
bool CGammaCalculator::DeliverRamp(int type, const Curve& ramp) {
  if (!AllFinite(ramp))
    return Fail("gamma computation produced a non-finite ramp value", RampName(type));
  SetResultCurve(type, ramp);
  return true;
}

bool CGammaCalculator::CalculateBasicRamps() {
  if (!BuildLevelMatrices()) return false;

  // Balance triples of keys 0, 1, 2: encoded first, then normalised.
  const ColorTriple* whites[3] = {&kWhiteD50, &kWhiteD65, &kWhite9300K};
  for (std::size_t k = 0; k < g_Run.levelXyzToRgb.size(); ++k) {
    std::array<ColorTriple, 3>& triples = g_Run.levelBalance[static_cast<int>(k)];
    for (int key = 0; key < 3; ++key) {
      ColorTriple t = BalanceTriple(g_Run.levelXyzToRgb[k], *whites[key]);
      for (double& component : t) component = EncodeSrgb(component);
      triples[key] = NormalizeToMax(t);
    }
  }

  // Knot j = k + 1 becomes (T/1000)*y + y*f. Key 6 starts from the 2.2-law
  // grid curve and uses the D65 triple and corrections; keys 3..5 stay
  // straight.
  for (const auto& [k, triples] : g_Run.levelBalance) {
    const std::size_t j = static_cast<std::size_t>(k) + 1;
    if (j >= kLevelCount) break;
    for (int c = 0; c < 3; ++c) {
      for (int key = 0; key < 3; ++key) {
        Curve& curve = g_Run.controlCurves[CurveTypeFor(c, key)];
        if (j >= curve.size()) continue;
        const double y = curve[j].y;
        curve[j].y = (g_Run.levelCorrections[key][c][k] / 1000.0) * y + y * triples[key][c];
      }
      Curve& rec709 = g_Run.controlCurves[CurveTypeFor(c, kRec709Key)];
      if (j >= rec709.size() || j >= g_Run.reference().gamma22Grid.size()) continue;
      const double g = g_Run.reference().gamma22Grid[j].y;
      rec709[j].y = (g_Run.levelCorrections[1][c][k] / 1000.0) * g + g * triples[1][c];
    }
  }

  Curve knots;
  for (int type = 0; type < kCurveTypeCount; ++type) {
    GetControlCurve(type, knots);
    RejectOutliers(knots);
    if (knots.size() < 2) continue;
    g_Run.sampledCurve.clear();
    SampleSpline(knots, g_Run.sampledCurve);
    if (!DeliverRamp(type, g_Run.sampledCurve)) return false;
  }
  return true;
}

}  // namespace lutorix
