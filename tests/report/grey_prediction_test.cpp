#include "report/grey_prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/failure.h"
#include "core/level_scale.h"
#include "model/additive_panel_fixture.h"
#include "model/level_corrections.h"
#include "model/measurement_smoothing.h"
#include "model/noise_spread.h"
#include "refine/refine_panel.h"
#include "report/colour_metrics.h"
#include "report/report.h"
#include "report_test_support.h"

namespace lutorix {
namespace {

using lutorix_test::IdentityImage;
using lutorix_test::ModelOf;
using lutorix_test::PanelWithWhite;
using lutorix_test::SyntheticPanel;

constexpr std::size_t kDefaultProfile = 0, kRec709 = 3, kFull = 4;

// The synthetic panels' D65 is x 0.3127, y 0.3290 (sRGB luminance shares to
// four digits); the program's D65 white differs in the fifth digit.
constexpr double kD65Rounding = 0.05;

// The profiles of an eight-profile calibration; `ramp` on every channel.
std::vector<CalibratedProfile> Profiles(const Ramp& ramp) {
  CtDatImage image = IdentityImage();
  for (std::size_t record = 0; record < 8; ++record) {
    for (int c = 0; c < 3; ++c) lutorix_test::StoreRamp(image, record, c, ramp);
  }
  Failure failure;
  std::vector<CalibratedProfile> profiles;
  EXPECT_TRUE(ProfilesFromImage(failure, image, "test", &profiles)) << failure.what;
  return profiles;
}

Chromaticity D65() {
  Chromaticity xy{};
  XyzToChromaticity(kWhiteD65, &xy);
  return xy;
}

class GreyPrediction : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ColourMetricsAvailable()) GTEST_SKIP() << "no colour metrics in this build";
  }
};

TEST_F(GreyPrediction, IdealPanelMeetsTheDefaultProfileAtEveryLevel) {
  // sRGB primaries at every level, D65 white, exact 2.2 response, no black.
  const PanelModel model = ModelOf(SyntheticPanel());
  const ProfilePrediction p = PredictProfile(model, Profiles(lutorix_test::IdentityRamp())[0]);
  ASSERT_EQ(p.profile.name, "sRGB (Default)");
  ASSERT_EQ(p.levels.size(), 256u);
  for (const GreyLevel& level : p.levels) EXPECT_LT(level.deltaE, 0.5) << level.input;
  EXPECT_LT(p.maxDeltaE, 0.5);
  EXPECT_LT(p.whiteDeltaXy, 1e-4);
  EXPECT_NEAR(p.gammaAt50, 2.2, 0.02);
  EXPECT_NEAR(p.levels[255].cct, 6504, 5);
  EXPECT_NEAR(p.levels[128].duv, p.levels[255].duv, 1e-4);  // the grey keeps its colour
  EXPECT_TRUE(std::isinf(p.contrast));
  EXPECT_TRUE(p.warnings.empty());
}

TEST_F(GreyPrediction, LeavingOutTheLevelsColourChangesNoMetric) {
  // A lot's verdicts take the metrics of a prediction without the levels'
  // colour temperatures: they must be those of the page, to the last bit.
  const PanelModel model = ModelOf(PanelWithWhite({0.30, 0.32}));
  Ramp ramp = lutorix_test::IdentityRamp();
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint16_t>(ramp[i] * 0.93);
  for (const CalibratedProfile& profile : Profiles(ramp)) {
    const ProfilePrediction full = PredictProfile(model, profile);
    const ProfilePrediction lean = PredictProfile(model, profile, false);
    EXPECT_EQ(lean.whiteDeltaE, full.whiteDeltaE) << profile.name;
    EXPECT_EQ(lean.whiteDeltaXy, full.whiteDeltaXy) << profile.name;
    EXPECT_EQ(lean.maxDeltaE, full.maxDeltaE) << profile.name;
    EXPECT_EQ(lean.meanDeltaE, full.meanDeltaE) << profile.name;
    EXPECT_EQ(lean.gammaAt50, full.gammaAt50) << profile.name;
    EXPECT_EQ(lean.contrast, full.contrast) << profile.name;
    EXPECT_EQ(lean.warnings, full.warnings) << profile.name;
    EXPECT_TRUE(std::isnan(lean.levels[128].cct)) << profile.name;
    EXPECT_FALSE(std::isnan(full.levels[128].cct)) << profile.name;
  }
}

TEST_F(GreyPrediction, ReportsTheOffsetOfAnOffNativeWhite) {
  const Chromaticity d65 = D65();
  const Chromaticity offsets[] = {{0.010, 0.0}, {0.0, -0.008}, {-0.006, 0.004}};
  for (const Chromaticity& offset : offsets) {
    const PanelModel model = ModelOf(PanelWithWhite({d65[0] + offset[0], d65[1] + offset[1]}));
    const std::vector<CalibratedProfile> profiles = Profiles(lutorix_test::IdentityRamp());
    const ProfilePrediction aimed = PredictProfile(model, profiles[kDefaultProfile]);
    const GreyLevel& white = aimed.levels.back();
    EXPECT_NEAR(white.xy[0] - d65[0], offset[0], 1e-4);
    EXPECT_NEAR(white.xy[1] - d65[1], offset[1], 1e-4);
    EXPECT_NEAR(aimed.whiteDeltaXy, std::hypot(offset[0], offset[1]), 1e-4);
    EXPECT_GT(aimed.whiteDeltaE, 1.0);
    // "Full" aims at the panel's own white: nothing to correct there.
    const ProfilePrediction native = PredictProfile(model, profiles[kFull]);
    EXPECT_NEAR(native.whiteDeltaXy, 0.0, 1e-9);
    EXPECT_NEAR(native.whiteDeltaE, 0.0, 1e-6);
    EXPECT_NEAR(native.targetXy[0], white.xy[0], 1e-9);
  }
}

TEST_F(GreyPrediction, WarnsOfAWhiteThatMissesItsTargetBeyondTheThreshold) {
  const Chromaticity d65 = D65();
  struct Case {
    Chromaticity offset;
    bool warned;
  };
  for (const Case& c : {Case{{0.0, 0.0}, false}, Case{{0.0015, 0.0}, false},
                        Case{{0.010, 0.0}, true}, Case{{0.0, -0.008}, true}}) {
    const PanelModel model =
        ModelOf(PanelWithWhite({d65[0] + c.offset[0], d65[1] + c.offset[1]}));
    const ProfilePrediction p =
        PredictProfile(model, Profiles(lutorix_test::IdentityRamp())[kDefaultProfile]);
    EXPECT_EQ(p.whiteDeltaE > kWhiteMissDeltaE, c.warned) << p.whiteDeltaE;
    const bool warned = !p.warnings.empty() &&
                        p.warnings.back().rfind("The predicted white misses its target by ", 0) == 0;
    EXPECT_EQ(warned, c.warned) << c.offset[0] << " " << c.offset[1];
  }
}

TEST_F(GreyPrediction, GivesNoEffectiveGammaWhereItIsZeroOverZero) {
  const PanelModel model = ModelOf(SyntheticPanel());
  const ProfilePrediction p = PredictProfile(model, Profiles(lutorix_test::IdentityRamp())[0]);
  EXPECT_NEAR(p.levels[242].gamma, 2.2, 0.02);
  for (std::size_t i = 243; i < p.levels.size(); ++i) EXPECT_TRUE(std::isnan(p.levels[i].gamma));
}

TEST_F(GreyPrediction, ComparesWithTheProfilesToneCurveAboveTheBlack) {
  SyntheticPanel panel;
  panel.black = 0.5;  // the grey at level L is 0.5 + 250 (L/255)^2.2
  Failure failure;
  PanelModel model;
  ASSERT_TRUE(PanelModel::Build(failure, lutorix_test::AdditiveMeasurements(panel), &model));
  const std::vector<CalibratedProfile> profiles = Profiles(lutorix_test::IdentityRamp());
  struct Case {
    std::size_t profile;
    double exponent;
    bool meetsTarget;  // a 2.2 panel meets a 2.2 curve, not a 2.4 one
  };
  for (const Case c : {Case{kDefaultProfile, 2.2, true}, Case{kRec709, 2.4, false}}) {
    const ProfilePrediction p = PredictProfile(model, profiles[c.profile]);
    EXPECT_EQ(p.profile.toneExponent, c.exponent);
    EXPECT_NEAR(p.gammaAt50, 2.2, 0.02) << p.profile.name;  // measured above the black
    EXPECT_NEAR(p.contrast, 250.5 / 0.5, 1e-6);
    EXPECT_NEAR(p.levels[0].targetY, 0.5, 1e-12);
    EXPECT_NEAR(p.levels[0].deltaE, 0.0, kD65Rounding);
    EXPECT_NEAR(p.levels[128].gamma, 2.2, 0.02);
    if (c.meetsTarget) {
      EXPECT_LT(p.maxDeltaE, 0.5);
    } else {
      EXPECT_GT(p.levels[128].deltaE, 1.0);
      EXPECT_LT(p.levels[255].deltaE, kD65Rounding);
    }
  }
}

TEST_F(GreyPrediction, DrivesThePanelThroughTheRamps) {
  const PanelModel model = ModelOf(SyntheticPanel());
  Ramp half{};
  for (std::size_t i = 0; i < half.size(); ++i) half[i] = static_cast<uint16_t>(257 * i / 2);
  const ProfilePrediction p = PredictProfile(model, Profiles(half)[kDefaultProfile]);
  const GreyLevel& top = p.levels.back();
  for (double drive : top.drive) EXPECT_NEAR(drive, 32767.0 / 65535 * 255, 1e-9);
  EXPECT_NEAR(top.xyz[1], model.PredictXyz(top.drive)[1], 1e-12);
  EXPECT_EQ(p.warnings.size(), 3u);  // every ramp ends at half scale
}

TEST_F(GreyPrediction, DrivesEachChannelThroughItsOwnRamp) {
  // Red at full scale, green at half, blue at a quarter: each channel's
  // drive at every input is its own ramp's value, and the light predicted is
  // the model's for those drives (a ramp taken for another channel's would
  // move the drives and the white).
  const PanelModel model = ModelOf(SyntheticPanel());
  const double shares[3] = {1.0, 0.5, 0.25};
  CtDatImage image = IdentityImage();
  for (int c = 0; c < 3; ++c) {
    Ramp ramp{};
    for (std::size_t i = 0; i < ramp.size(); ++i) {
      ramp[i] = static_cast<uint16_t>(std::lround(257 * i * shares[c]));
    }
    lutorix_test::StoreRamp(image, kDefaultProfile, c, ramp);
  }
  Failure failure;
  std::vector<CalibratedProfile> profiles;
  ASSERT_TRUE(ProfilesFromImage(failure, image, "test", &profiles)) << failure.what;
  const ProfilePrediction p = PredictProfile(model, profiles[kDefaultProfile]);
  for (const std::size_t input : {std::size_t{64}, std::size_t{128}, std::size_t{255}}) {
    const GreyLevel& level = p.levels[input];
    for (int c = 0; c < 3; ++c) {
      const double value = std::lround(257 * static_cast<double>(input) * shares[c]);
      EXPECT_NEAR(level.drive[c], value / 65535 * 255, 1e-9) << input << " " << c;
    }
    const ColorTriple expected = model.PredictXyz(level.drive);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(level.xyz[i], expected[i], 1e-9 * (1 + expected[i]));
  }
  // Less green and blue than red: the white leans to red.
  EXPECT_GT(p.levels[255].xy[0], 0.45);
}

TEST_F(GreyPrediction, AProfileWithoutLightHasNothingToCompare) {
  const PanelModel model = ModelOf(SyntheticPanel());
  const ProfilePrediction p = PredictProfile(model, Profiles(Ramp{})[kDefaultProfile]);
  EXPECT_TRUE(std::isnan(p.maxDeltaE));
  EXPECT_TRUE(std::isnan(p.gammaAt50));
  EXPECT_TRUE(std::isnan(p.contrast));
  ASSERT_EQ(p.warnings.size(), 4u);
  EXPECT_EQ(p.warnings.back(), "The predicted white is not brighter than the black");
}

}  // namespace
}  // namespace lutorix

namespace lutorix {
namespace {

TEST_F(GreyPrediction, TellsWhatLevelCorrectionsMakeOfTheWhite) {
  // The identity ramps meet the ideal panel's D65; the corrections of the
  // D65 key take 0.8 % off green at the top. Taken back out, the white is
  // met again; "Full" takes no corrections.
  const LevelScale scale;  // 8-bit
  const PanelModel model = ModelOf(SyntheticPanel());
  LevelCorrectionBlock corrections[6]{};
  corrections[1][1][14] = -8;
  corrections[1][1][13] = -4;
  std::vector<CalibratedProfile> profiles = Profiles(lutorix_test::IdentityRamp());
  Ramp& green = profiles[kDefaultProfile].ramps[1];
  for (std::size_t i = 0; i < green.size(); ++i) {
    green[i] = static_cast<uint16_t>(std::lround(
        green[i] * (1 + CorrectionShare(scale, corrections[1], 1, static_cast<double>(i)))));
  }
  ProfilePrediction p = PredictProfile(model, profiles[kDefaultProfile]);
  PredictWithoutCorrections(scale, model, corrections, &p);
  EXPECT_GT(p.whiteDeltaE, 1.0);
  EXPECT_LT(p.uncorrectedWhiteDeltaE, 0.05);
  EXPECT_LT(p.uncorrectedMeanDeltaE, p.meanDeltaE);
  EXPECT_EQ(p.correctionAtWhite[0], 0.0);
  EXPECT_NEAR(p.correctionAtWhite[1], -0.008, 1e-12);
  ProfilePrediction full = PredictProfile(model, profiles[kFull]);
  PredictWithoutCorrections(scale, model, corrections, &full);
  EXPECT_TRUE(std::isnan(full.uncorrectedWhiteDeltaE));
}

TEST_F(GreyPrediction, TheLikelyRangeHoldsNineInTenOfThePanelsTheReadingsAllow) {
  // Panels whose whites lie between D65 and a bluer white: the identity
  // ramps' CIEDE2000 (from D65) on them. A further panel drawn as these 19
  // were lies below the lowest 1 time in 20, as above the highest: the range
  // of 9 in 10 runs from the lowest to the highest.
  const CalibratedProfile profile = Profiles(lutorix_test::IdentityRamp())[kDefaultProfile];
  std::vector<PanelModel> models;
  std::vector<double> whites, means;
  for (int n = 0; n < 19; ++n) {
    models.push_back(ModelOf(PanelWithWhite({0.3127 - 0.0005 * n, 0.3290 - 0.0005 * n})));
    const ProfilePrediction p = PredictProfile(models.back(), profile);
    whites.push_back(p.whiteDeltaE);
    means.push_back(p.meanDeltaE);
  }
  const auto span = [](const std::vector<double>& v) {
    return std::array<double, 2>{*std::min_element(v.begin(), v.end()),
                                 *std::max_element(v.begin(), v.end())};
  };
  ProfilePrediction p = PredictProfile(models[9], profile);
  ASSERT_GT(whites[9] - span(whites)[0], kWhiteModelAccuracy);
  ASSERT_GT(span(whites)[1] - whites[9], kWhiteModelAccuracy);
  PredictLikelyRanges(models, &p);
  EXPECT_DOUBLE_EQ(p.likelyWhiteDeltaE[0], span(whites)[0]);
  EXPECT_DOUBLE_EQ(p.likelyWhiteDeltaE[1], span(whites)[1]);
  EXPECT_DOUBLE_EQ(p.likelyMeanDeltaE[0], span(means)[0]);
  EXPECT_DOUBLE_EQ(p.likelyMeanDeltaE[1], span(means)[1]);

  // Panels all alike leave the mean grey no range, and the white the
  // model's own accuracy either side; a prediction outside what the panels
  // spread over widens the range to hold it.
  struct Case {
    std::size_t predictedOn;
    std::array<double, 2> white, mean;
  };
  const Case cases[] = {
      {5, {whites[5] - kWhiteModelAccuracy, whites[5] + kWhiteModelAccuracy}, {means[5], means[5]}},
      {0, {0.0, whites[5]}, {means[0], means[5]}},
  };
  ASSERT_GT(whites[5], kWhiteModelAccuracy);
  ASSERT_LT(whites[0], kWhiteModelAccuracy);
  ASSERT_GT(whites[5] - whites[0], kWhiteModelAccuracy);
  const std::vector<PanelModel> alike(8, models[5]);
  for (const Case& c : cases) {
    ProfilePrediction q = PredictProfile(models[c.predictedOn], profile);
    PredictLikelyRanges(alike, &q);
    EXPECT_DOUBLE_EQ(q.likelyWhiteDeltaE[0], c.white[0]) << c.predictedOn;
    EXPECT_DOUBLE_EQ(q.likelyWhiteDeltaE[1], c.white[1]) << c.predictedOn;
    EXPECT_DOUBLE_EQ(q.likelyMeanDeltaE[0], c.mean[0]) << c.predictedOn;
    EXPECT_DOUBLE_EQ(q.likelyMeanDeltaE[1], c.mean[1]) << c.predictedOn;
  }
  // "Full" keeps the panel's own white, which it meets on every model.
  ProfilePrediction full = PredictProfile(models[5], Profiles(lutorix_test::IdentityRamp())[kFull]);
  PredictLikelyRanges(alike, &full);
  EXPECT_LT(full.likelyWhiteDeltaE[1], 1e-6);
  // One model is no range: the fields stay as they were.
  ProfilePrediction single = PredictProfile(models[0], profile);
  PredictLikelyRanges({models[0]}, &single);
  EXPECT_TRUE(std::isnan(single.likelyWhiteDeltaE[0]));
}

TEST_F(GreyPrediction, TheLikelyRangesHoldWhatTheNoiseHides) {
  // Readings of a panel whose primaries drift, with an instrument's noise:
  // the ranges from the panels redrawn with the noise the readings show hold
  // the white and mean grey of the model the noise-free readings make in at
  // least 85 % of the draws, and one outside lies close to its range. (What
  // the fit itself misses of the panel is judged on the simulated panels'
  // own light: tools/evaluate_ranges.py.)
  lutorix_test::RefinePanel panel;
  panel.exponent = {2.1, 2.25, 2.4};
  panel.drift = 0.03;
  const CalibratedProfile profile = Profiles(lutorix_test::IdentityRamp())[kDefaultProfile];
  const ProfilePrediction truth = PredictProfile(panel.Model(), profile, false);
  NormalDeviates random(17);
  const int draws = 40;
  int held[2] = {};
  double outside[2] = {};
  for (int n = 0; n < draws; ++n) {
    Failure failure;
    PanelModel fitted;
    ASSERT_TRUE(
        BuildFittedModel(failure, lutorix_test::NoisyReadings(panel, {1.0, 0.4}, random), &fitted));
    ProfilePrediction p = PredictProfile(fitted, profile, false);
    PredictLikelyRanges(RedrawnModels(fitted, EstimateNoiseLevel(fitted), kNoiseDraws), &p);
    const std::array<double, 2>* ranges[2] = {&p.likelyWhiteDeltaE, &p.likelyMeanDeltaE};
    const double values[2] = {truth.whiteDeltaE, truth.meanDeltaE};
    for (int i = 0; i < 2; ++i) {
      const double off = std::max({(*ranges[i])[0] - values[i], values[i] - (*ranges[i])[1], 0.0});
      held[i] += off == 0.0;
      outside[i] = std::max(outside[i], off);
    }
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(held[i], 0.85 * draws) << (i == 0 ? "white" : "mean grey");
    EXPECT_LE(outside[i], 0.15) << (i == 0 ? "white" : "mean grey");
  }
}

}  // namespace
}  // namespace lutorix
