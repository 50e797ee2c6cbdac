// The second pass on simulated panels: a panel is measured (16 levels, an
// instrument's noise), calibrated from the fitted model, measured again
// through the calibrated "sRGB (Default)" ramps (the grey at every input
// and the primaries at 255, the same noise), the model corrected with those
// readings and every profile computed again; twice more. Judged on the true
// panel: how far its grey lands from each profile's target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/profile_list.h"
#include "core/reference.h"
#include "model/dark_target.h"
#include "model/measurement_smoothing.h"
#include "model/noise_spread.h"
#include "model/normal_deviates.h"
#include "model/verified_model.h"
#include "refine/refined_ramps.h"
#include "report/colour_metrics.h"

namespace lutorix {
namespace {

constexpr double kFull = 255.0;

ColorTriple XyToXyz(double x, double y, double luminance) {
  return {x / y * luminance, luminance, (1 - x - y) / y * luminance};
}

// An additive panel: the black plus each channel's light, a power law or
// gain-offset tone of its drive; the primaries may pale toward the white as
// the drive falls, by drift * (1 - drive / 255)^driftPower of the way.
struct TruePanel {
  std::array<double, 2> white{};
  double whiteLuminance = 250;
  double black = 0.25;
  std::array<double, 3> exponent{2.2, 2.2, 2.2};
  std::array<std::array<double, 2>, 3> primaries{{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
  double offset = 0;
  double drift = 0, driftPower = 1;
  std::array<double, 3> peak{};  // each channel's luminance at full drive

  void Balance() {
    const ColorTriple target = XyToXyz(white[0], white[1], whiteLuminance - black);
    std::array<ColorTriple, 3> unit;
    for (int c = 0; c < 3; ++c) unit[c] = XyToXyz(primaries[c][0], primaries[c][1], 1);
    // Cramer's rule on the columns unit[c].
    const auto det = [](const std::array<ColorTriple, 3>& col) {
      return col[0][0] * (col[1][1] * col[2][2] - col[2][1] * col[1][2]) -
             col[1][0] * (col[0][1] * col[2][2] - col[2][1] * col[0][2]) +
             col[2][0] * (col[0][1] * col[1][2] - col[1][1] * col[0][2]);
    };
    const double d = det(unit);
    for (int c = 0; c < 3; ++c) {
      std::array<ColorTriple, 3> m = unit;
      m[c] = target;
      peak[c] = det(m) / d;
    }
  }

  ColorTriple Added(int c, double level) const {
    if (!(level > 0)) return {0, 0, 0};
    const double u = std::min(level, kFull) / kFull, g = exponent[c], k = offset;
    const double tone =
        k == 0 ? std::pow(u, g)
               : (std::pow((1 - k) * u + k, g) - std::pow(k, g)) / (1 - std::pow(k, g));
    const double shift = drift * std::pow(1 - u, driftPower);
    const double x = primaries[c][0] + shift * (white[0] - primaries[c][0]);
    const double y = primaries[c][1] + shift * (white[1] - primaries[c][1]);
    return XyToXyz(x, y, peak[c] * tone);
  }

  ColorTriple Light(const ColorTriple& drive) const {
    ColorTriple xyz = XyToXyz(0.265, 0.27, black);
    for (int c = 0; c < 3; ++c) {
      const ColorTriple a = Added(c, drive[c]);
      for (int i = 0; i < 3; ++i) xyz[i] += a[i];
    }
    return xyz;
  }

  // The panel itself as a model, at every whole drive level.
  PanelModel Model() const {
    PanelMeasurements m;
    m.black = XyzToXyy(Light({0, 0, 0}));
    for (double level = 0; level <= kFull; level += 1) {
      m.levels.push_back(level);
      if (level == 0) continue;
      for (int c = 0; c < 3; ++c) {
        ColorTriple drive{};
        drive[c] = level;
        m.ramps[c].push_back(XyzToXyy(Light(drive)));
      }
      m.ramps[kRampGrey].push_back(XyzToXyy(Light({level, level, level})));
    }
    Failure failure;
    PanelModel model;
    EXPECT_TRUE(PanelModel::Build(failure, m, &model)) << failure.what;
    return model;
  }
};

// A colorimeter: 0.1 % on each of X, Y, Z and a floor uniform within
// +-0.02, 0.01, 0.04 cd/m2; it reports no luminance below zero.
class Instrument {
 public:
  explicit Instrument(std::uint32_t seed) : normal_(seed), uniform_(seed + 7919) {}

  ColorTriple Read(const ColorTriple& light) {
    static const double kFloor[3] = {0.02, 0.01, 0.04};
    ColorTriple v{};
    for (int i = 0; i < 3; ++i) {
      const double u = (static_cast<double>(uniform_()) + 0.5) / 4294967296.0;
      v[i] = light[i] * (1 + 0.001 * normal_.Next()) + kFloor[i] * (2 * u - 1);
    }
    v[1] = std::max(v[1], 1e-4);
    v[0] = std::max(v[0], 1e-5);
    v[2] = std::max(v[2], 1e-5);
    return v;
  }

 private:
  NormalDeviates normal_;
  std::mt19937 uniform_;
};

PanelMeasurements Measure(const TruePanel& panel, Instrument& instrument) {
  PanelMeasurements m;
  m.levels.assign(kLevelGrid8Bit, kLevelGrid8Bit + kLevelCount);
  m.black = XyzToXyy(instrument.Read(panel.Light({0, 0, 0})));
  for (int t : {static_cast<int>(kRampGrey), 0, 1, 2}) {
    for (int k = 1; k < kLevelCount; ++k) {
      const double level = m.levels[k];
      ColorTriple drive{};
      for (int c = 0; c < 3; ++c) drive[c] = t == kRampGrey || t == c ? level : 0;
      m.ramps[t].push_back(XyzToXyy(instrument.Read(panel.Light(drive))));
    }
  }
  return m;
}

// Drive per channel and input of every profile, as the ramps deliver it.
using ProfileDrives = std::array<std::vector<ColorTriple>, kWhiteKeyCount>;

bool Calibrate(const PanelModel& model, ProfileDrives* drives) {
  const LevelScale scale;
  for (int key = 0; key < kWhiteKeyCount; ++key) {
    std::array<RampValues, 3> ramps;
    Failure failure;
    if (!SolveProfileRamps(failure, scale, model, WhitePoints().at(key), TargetExponent(key),
                           ProfileOfWhiteKey(key)->name, &ramps)) {
      ADD_FAILURE() << failure.what << ": " << failure.subject;
      return false;
    }
    (*drives)[key].assign(256, ColorTriple{});
    for (int i = 0; i < 256; ++i) {
      for (int c = 0; c < 3; ++c) {
        const double entry = std::round(std::clamp(ramps[c][i], 0.0, scale.outputMax));
        (*drives)[key][i][c] = entry / scale.outputMax * kFull;
      }
    }
  }
  return true;
}

struct Verdict {
  double mean = 0, white = 0;
};

// The true panel's grey through one profile's drives against its target,
// as the report measures it.
Verdict Judge(const TruePanel& panel, const PanelModel& truth, int key,
              const std::vector<ColorTriple>& drives) {
  std::vector<ColorTriple> light;
  for (const ColorTriple& d : drives) light.push_back(panel.Light(d));
  const ColorTriple& unit = WhitePoints().at(key);
  const double black = light.front()[1], white = light.back()[1];
  const ColorTriple reference = {unit[0] * white, white, unit[2] * white};
  std::vector<double> targetY;
  for (int i = 0; i < 256; ++i) {
    targetY.push_back(black + (white - black) * std::pow(i / kFull, TargetExponent(key)));
  }
  const std::vector<double> tint = BlackTintShares(truth, unit, targetY);
  Verdict v;
  for (int i = 0; i < 256; ++i) {
    const double e = DeltaE2000(light[i], DarkTarget(truth, unit, targetY[i], tint[i]), reference);
    v.mean += e / 256;
    if (i == 255) v.white = e;
  }
  return v;
}

// The verification through a profile's drives: the grey at every input and
// each primary alone at 255, weighed by the noise `noise` (that of the
// measurements, as --refine weighs readings without repeats).
VerificationPass Verify(const TruePanel& panel, const std::vector<ColorTriple>& drives,
                        const NoiseLevel& noise, Instrument& instrument) {
  VerificationPass pass;
  pass.noise = noise;
  const auto read = [&](const ColorTriple& drive) {
    pass.readings.push_back({drive, instrument.Read(panel.Light(drive))});
  };
  for (const ColorTriple& d : drives) read(d);
  for (int c = 0; c < 3; ++c) {
    ColorTriple d{};
    d[c] = drives.back()[c];
    read(d);
  }
  return pass;
}

struct PanelCase {
  const char* name;
  TruePanel panel;
};

std::array<double, 2> Daylight(double t) {
  const double x = t <= 7000
                       ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                       : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
  return {x, -3.0 * x * x + 2.870 * x - 0.275};
}

std::vector<PanelCase> Panels() {
  const std::array<std::array<double, 2>, 3> laptop{
      {{0.638, 0.335}, {0.305, 0.59}, {0.152, 0.061}}};
  const std::array<std::array<double, 2>, 3> wide{{{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}}};
  std::vector<PanelCase> cases;
  TruePanel p;
  p.white = Daylight(6504);
  cases.push_back({"sRGB-like, D65, 2.2", p});
  p = TruePanel{};
  p.white = Daylight(7500), p.whiteLuminance = 300, p.black = 0.3, p.exponent = {2.1, 2.25, 2.4};
  p.primaries = laptop;
  cases.push_back({"laptop, 7500 K", p});
  p = TruePanel{};
  p.white = Daylight(6800), p.whiteLuminance = 350, p.black = 0.2, p.exponent = {2.3, 2.25, 2.35};
  p.primaries = wide, p.offset = 0.05, p.driftPower = 2;
  cases.push_back({"wide gamut, gain-offset", p});
  p = TruePanel{};
  p.white = Daylight(5500), p.whiteLuminance = 220, p.black = 0.25, p.exponent = {2.0, 2.1, 2.3};
  p.primaries = laptop, p.driftPower = 2;
  cases.push_back({"warm, 5500 K", p});
  std::vector<PanelCase> all;
  for (const PanelCase& c : cases) {
    for (double drift : {0.0, 0.03}) {
      PanelCase d = c;
      d.panel.drift = drift;
      d.panel.Balance();
      all.push_back(d);
    }
  }
  return all;
}

// The largest change of any channel's drive at any input between two
// calibrations of one profile.
double LargestChange(const std::vector<ColorTriple>& a, const std::vector<ColorTriple>& b) {
  double change = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int c = 0; c < 3; ++c) change = std::max(change, std::fabs(a[i][c] - b[i][c]));
  }
  return change;
}

// Every profile on the true panel, calibrated from the fitted model and
// after each of three passes verifying "sRGB (Default)". The figures this
// prints are those the limits below were set from (worst over the panels
// and seeds): before any pass the verified profile's white up to 0.17
// CIEDE2000 and its mean grey up to 0.10; after one pass 0.06 and 0.04,
// after two 0.06 and 0.04, after three 0.08 and 0.04 (one reading of a
// white alone is off by 0.37 at the root mean square for the instrument's
// noise: a pass's white stays within a few hundredths of where its noise
// leaves it). A pass raised another profile's mean grey by at most 0.01
// and its white by at most 0.08, while their sums over all panels fell by
// two thirds; the third pass moved the ramps less than the second. (Seeds
// 1009, 2003, 3001, 4007, 5003 and 6007: 0.23 and 0.20 before, 0.13 and
// 0.05 after one pass, 0.10 and 0.05 after two, another profile's white up
// by at most 0.06, its mean grey never.)
TEST(VerifiedRefine, APassBringsTheVerifiedProfileToItsTarget) {
  if (!ColourMetricsAvailable()) GTEST_SKIP() << "no colour metrics in this build";
  constexpr int kDefault = 1;  // "sRGB (Default)"
  constexpr int kPasses = 3;
  // Per calibration (0 before any pass): the verified profile's worst
  // white and mean grey, the other profiles' summed white and mean grey.
  double worst[kPasses + 1][2] = {}, others[kPasses + 1][2] = {};
  double worstOtherRise[2] = {-1, -1};  // white, mean grey after one pass less before
  double changes[2] = {};               // summed LargestChange of the second and third pass
  for (const PanelCase& c : Panels()) {
    const PanelModel truth = c.panel.Model();
    for (std::uint32_t seed : {3u, 17u, 29u}) {
      SCOPED_TRACE(std::string(c.name) + (c.panel.drift > 0 ? ", drift" : "") + ", seed " +
                   std::to_string(seed));
      Instrument instrument(seed * 101 + static_cast<std::uint32_t>(c.panel.drift * 1000));
      Failure failure;
      PanelModel fitted;
      ASSERT_TRUE(BuildFittedModel(failure, Measure(c.panel, instrument), &fitted));
      const std::vector<PanelModel> shapes = VerificationShapes(fitted);
      const NoiseLevel noise = EstimateNoiseLevel(fitted);
      std::vector<VerificationPass> passes;
      std::array<Verdict, kWhiteKeyCount> before{};
      ProfileDrives last;
      for (int pass = 0; pass <= kPasses; ++pass) {
        PanelModel model = fitted;
        if (pass > 0) {
          ASSERT_TRUE(CorrectWithVerification(failure, fitted, shapes, passes, &model))
              << failure.what;
        }
        ProfileDrives drives;
        ASSERT_TRUE(Calibrate(model, &drives));
        for (int key = 0; key < kWhiteKeyCount; ++key) {
          const Verdict v = Judge(c.panel, truth, key, drives[key]);
          if (key == kDefault) {
            worst[pass][0] = std::max(worst[pass][0], v.white);
            worst[pass][1] = std::max(worst[pass][1], v.mean);
            if (pass > 0) {
              EXPECT_LT(v.white, 0.15) << "pass " << pass;
              EXPECT_LT(v.mean, 0.10) << "pass " << pass;
            }
            continue;
          }
          others[pass][0] += v.white;
          others[pass][1] += v.mean;
          if (pass == 0) before[key] = v;
          if (pass != 1) continue;
          worstOtherRise[0] = std::max(worstOtherRise[0], v.white - before[key].white);
          worstOtherRise[1] = std::max(worstOtherRise[1], v.mean - before[key].mean);
          EXPECT_LT(v.white, std::max(before[key].white, 0.1) + 0.1) << key;
          EXPECT_LT(v.mean, before[key].mean + 0.03) << key;
        }
        if (pass >= 2) changes[pass - 2] += LargestChange(drives[kDefault], last[kDefault]);
        last = drives;
        passes.push_back(Verify(c.panel, drives[kDefault], noise, instrument));
      }
    }
  }
  for (int pass = 0; pass <= kPasses; ++pass) {
    std::printf(
        "after %d passes: sRGB (Default) worst white %.3f, mean grey %.3f; "
        "the others' summed white %.2f, mean grey %.2f\n",
        pass, worst[pass][0], worst[pass][1], others[pass][0], others[pass][1]);
  }
  std::printf("a pass raised another profile's white by at most %.3f, its mean grey by %.3f\n",
              worstOtherRise[0], worstOtherRise[1]);
  std::printf("summed largest drive change: second pass %.2f, third %.2f\n", changes[0],
              changes[1]);
  // The others as a whole gain from the pass; a second pass is no worse
  // than the first (to the two decimals the figures are judged to); a
  // third changes the ramps less than the second.
  EXPECT_LT(others[1][0], others[0][0]);
  EXPECT_LT(others[1][1], others[0][1]);
  EXPECT_LE(worst[2][0], worst[1][0] + 0.005);
  EXPECT_LE(worst[2][1], worst[1][1] + 0.005);
  EXPECT_LT(changes[1], changes[0]);
}

// A dim panel with a bright black whose tone has a gain and an offset: below
// the first measured level it gives far more light than the fitted curve
// continued there (some 40 % at a quarter of that level), so the dark greys
// of a verification read brighter than the model says. That light belongs
// to the channels' first drives: taken as a brighter black, it raised the
// black by some 0.01 cd/m2 (ten times the fitted black's error) and took as
// much off the channels' light at the middle levels, which the profiles
// mixing the channels otherwise than the verified one showed. The
// corrected black stays within the floor of one reading (0.006 cd/m2) of
// the true panel's.
TEST(VerifiedRefine, TheDarkGreysOfAGainOffsetToneMoveTheFootNotTheBlack) {
  TruePanel p;
  p.white = Daylight(6000), p.whiteLuminance = 160, p.black = 0.4, p.exponent = {2.2, 2.15, 2.3};
  p.offset = 0.03, p.driftPower = 2;
  for (double drift : {0.0, 0.03}) {
    p.drift = drift;
    p.Balance();
    const double trueBlack = p.Light({0, 0, 0})[1];
    for (std::uint32_t seed : {3u, 17u, 29u, 41u}) {
      SCOPED_TRACE("drift " + std::to_string(drift) + ", seed " + std::to_string(seed));
      Instrument instrument(seed * 101 + static_cast<std::uint32_t>(drift * 1000));
      Failure failure;
      PanelModel fitted;
      ASSERT_TRUE(BuildFittedModel(failure, Measure(p, instrument), &fitted));
      ProfileDrives drives;
      ASSERT_TRUE(Calibrate(fitted, &drives));
      const std::vector<VerificationPass> passes = {
          Verify(p, drives[1], EstimateNoiseLevel(fitted), instrument)};
      PanelModel corrected;
      ASSERT_TRUE(
          CorrectWithVerification(failure, fitted, VerificationShapes(fitted), passes, &corrected));
      EXPECT_NEAR(corrected.BlackXyz()[1], trueBlack, 0.006)
          << "fitted " << fitted.BlackXyz()[1] - trueBlack;
      // The foot itself: the grey at a quarter of the first measured
      // level is nearer the panel's than the fitted model's.
      const double q = kLevelGrid8Bit[1] / 4.0;
      const double truth = p.Light({q, q, q})[1] - trueBlack;
      const auto off = [&](const PanelModel& m) {
        return std::fabs(m.PredictXyz({q, q, q})[1] - m.BlackXyz()[1] - truth);
      };
      EXPECT_LT(off(corrected), off(fitted));
    }
  }
}

// Readings that never drove red and drove green and blue to 200 at most:
// red keeps the fitted light, and above the highest drive read each of the
// others keeps the share its light was moved by there rather than what the
// shapes carry on to.
TEST(VerifiedRefine, AboveTheDrivesReadAChannelKeepsTheCorrectionFoundAtTheHighest) {
  TruePanel p = Panels()[1].panel;  // with drift
  Instrument instrument(7);
  Failure failure;
  PanelModel fitted;
  ASSERT_TRUE(BuildFittedModel(failure, Measure(p, instrument), &fitted));
  ProfileDrives drives;
  ASSERT_TRUE(Calibrate(fitted, &drives));
  std::vector<ColorTriple> limited;
  double highest[3] = {};
  for (const ColorTriple& d : drives[1]) {
    const ColorTriple drive = {0, d[1] * 200 / kFull, d[2] * 200 / kFull};
    limited.push_back(drive);
    for (int c = 1; c < 3; ++c) highest[c] = std::max(highest[c], drive[c]);
  }
  const std::vector<VerificationPass> passes = {
      Verify(p, limited, EstimateNoiseLevel(fitted), instrument)};
  PanelModel corrected;
  ASSERT_TRUE(
      CorrectWithVerification(failure, fitted, VerificationShapes(fitted), passes, &corrected));
  const auto light = [](const PanelModel& m, int c, double drive) {
    return m.ChannelXyz(c, drive)[1] - m.BlackXyz()[1];
  };
  for (double level : {40.0, 128.0, kFull}) {
    EXPECT_NEAR(light(corrected, 0, level) / light(fitted, 0, level), 1, 1e-9) << level;
  }
  for (int c = 1; c < 3; ++c) {
    // The share at the whole level at or above the highest drive read, as
    // the corrected model holds its light at whole levels.
    const double edge = std::ceil(highest[c]);
    const double share = light(corrected, c, edge) / light(fitted, c, edge);
    EXPECT_GT(std::fabs(share - 1), 1e-6) << "channel " << c << " was not corrected";
    for (double level : {edge + 10, kFull}) {
      EXPECT_NEAR(light(corrected, c, level) / light(fitted, c, level), share, 1e-9)
          << "channel " << c << ", level " << level;
    }
  }
}

}  // namespace
}  // namespace lutorix
