#include "report/verification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cgats/patch_list.h"
#include "model/additive_panel_fixture.h"
#include "model/measurement_smoothing.h"
#include "model/normal_deviates.h"
#include "report/colour_metrics.h"
#include "report/report.h"
#include "report_test_support.h"

namespace lutorix {
namespace {

using lutorix_test::SyntheticPanel;

constexpr std::size_t kDefaultProfile = 0, kWarmProfile = 2;

// A laptop panel: sRGB primaries, a bluish white and black, tone 2.1 / 2.25 / 2.4.
SyntheticPanel Laptop() {
  SyntheticPanel panel = lutorix_test::PanelWithWhite({0.3000, 0.3150});
  panel.black = 0.25;
  panel.exponent = {2.1, 2.25, 2.4};
  return panel;
}

// A colorimeter's noise on X, Y, Z: a floor of about 0.012, 0.006, 0.023
// cd/m2 (uniform within 0.02, 0.01, 0.04) and 0.1 % of the value.
void AddNoise(NormalDeviates& deviates, ColorTriple* xyz) {
  const double floor[3] = {0.0115, 0.0058, 0.023};
  for (std::size_t i = 0; i < 3; ++i) {
    (*xyz)[i] += deviates.Next() * std::hypot(floor[i], 0.001 * (*xyz)[i]);
  }
}

// The model of `panel` fitted to its 61 readings with a colorimeter's noise.
PanelModel NoisyModel(const SyntheticPanel& panel, std::uint32_t seed) {
  PanelMeasurements m = lutorix_test::AdditiveMeasurements(panel);
  NormalDeviates deviates(seed);
  const auto noisy = [&](Xyy& reading) {
    ColorTriple xyz = XyyToXyz(reading);
    AddNoise(deviates, &xyz);
    reading = XyzToXyy(xyz);
  };
  noisy(m.black);
  for (auto& ramp : m.ramps) {
    for (Xyy& reading : ramp) noisy(reading);
  }
  Failure failure;
  PanelModel model;
  EXPECT_TRUE(BuildFittedModel(failure, m, &model)) << failure.what;
  return model;
}

// `ramp` scaled by `factor` (of full scale).
Ramp Scaled(double factor) {
  Ramp ramp = lutorix_test::IdentityRamp();
  for (uint16_t& v : ramp) v = static_cast<uint16_t>(std::lround(v * factor));
  return ramp;
}

// The calibration: "sRGB (Default)" holds red at full scale, green and blue
// cut toward D65; "sRGB Warm" cuts them further, toward D50.
std::vector<CalibratedProfile> Calibration() {
  CtDatImage image = lutorix_test::IdentityImage();
  const double cuts[2][3] = {{1.0, 0.975, 0.93}, {1.0, 0.94, 0.80}};
  const std::size_t records[2] = {kDefaultProfile, kWarmProfile};
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 3; ++c) lutorix_test::StoreRamp(image, records[p], c, Scaled(cuts[p][c]));
  }
  Failure failure;
  std::vector<CalibratedProfile> profiles;
  EXPECT_TRUE(ProfilesFromImage(failure, image, "test", &profiles)) << failure.what;
  return profiles;
}

// What `panel` shows at drive (R, G, B; 0..255): its black, and each
// channel's light above it (as AdditiveMeasurements reads it).
ColorTriple Shown(const SyntheticPanel& panel, const ColorTriple& drive) {
  ColorTriple xyz = XyyToXyz({panel.white[0], panel.white[1], panel.black});
  const std::array<double, 2> primaries[3] = {panel.red, panel.green, panel.blue};
  for (int c = 0; c < 3; ++c) {
    const std::array<double, 2>& xy = primaries[c];
    const double light = panel.ChannelLuminance(c, drive[c]) - panel.black;
    const ColorTriple add = XyyToXyz({xy[0], xy[1], light});
    for (std::size_t i = 0; i < 3; ++i) xyz[i] += add[i];
  }
  return xyz;
}

// `panel` measured through `profile` at every verification patch (of
// VerificationLevels(levels)).
VerificationReadings Measure(const SyntheticPanel& panel, const CalibratedProfile& profile,
                             std::uint32_t seed, int levels = 0) {
  NormalDeviates deviates(seed);
  VerificationReadings readings;
  for (const ColorTriple& input : VerificationInputs(VerificationLevels(levels))) {
    VerificationPatch patch;
    patch.input = input;
    patch.count = 1;
    const ColorTriple drive = {DriveAt(profile, 0, input[0], 255),
                               DriveAt(profile, 1, input[1], 255),
                               DriveAt(profile, 2, input[2], 255)};
    patch.xyz = Shown(panel, drive);
    AddNoise(deviates, &patch.xyz);
    readings.patches.push_back(patch);
  }
  return readings;
}

class Verification : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ColourMetricsAvailable()) GTEST_SKIP() << "no colour metrics in this build";
    ReportInputs inputs;
    inputs.panel = NoisyModel(Laptop(), 99);
    inputs.profiles = Calibration();
    Failure failure;
    ASSERT_TRUE(BuildReport(failure, LevelScale{}, std::move(inputs), &report_)) << failure.what;
  }

  ProfileVerification Verify(const VerificationReadings& readings, std::size_t profile) {
    Failure failure;
    ProfileVerification v;
    EXPECT_TRUE(VerifyProfile(failure, report_, profile, readings, "readings.ti3", &v))
        << failure.what;
    return v;
  }

  Report report_;
};

TEST_F(Verification, ReadingsOfThePredictionItselfGiveThePredictedFigures) {
  // The model's own light at every patch: measured and predicted are one
  // computation on the same greys.
  const PanelModel& model = report_.inputs.panel;
  const CalibratedProfile& profile = report_.profiles[kDefaultProfile].profile;
  VerificationReadings readings = Measure(Laptop(), profile, 1);
  for (VerificationPatch& patch : readings.patches) {
    const ColorTriple& in = patch.input;
    patch.xyz = model.PredictXyz({DriveAt(profile, 0, in[0], 255), DriveAt(profile, 1, in[1], 255),
                                  DriveAt(profile, 2, in[2], 255)});
  }
  const ProfileVerification v = Verify(readings, kDefaultProfile);
  ASSERT_EQ(v.measuredGreys.size(), 256u);
  for (int i = 0; i < kFigureCount; ++i) EXPECT_EQ(v.measured[i], v.predicted[i]) << i;
  // Over every input the prediction's figures are the report's own.
  const ProfilePrediction& p = report_.profiles[kDefaultProfile];
  EXPECT_EQ(v.predicted[kFigureWhiteDeltaE], p.whiteDeltaE);
  EXPECT_EQ(v.predicted[kFigureMeanGreyDeltaE], p.meanDeltaE);
  EXPECT_EQ(v.predicted[kFigureMaxGreyDeltaE], p.maxDeltaE);
  EXPECT_NEAR(v.predicted[kFigureGammaAt50], p.gammaAt50, 0.005);  // 127 and 128 bracket it
  EXPECT_EQ(v.farPatches, 0);
  EXPECT_EQ(v.contradiction, "");
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(v.measuredPrimaries[c], v.predictedPrimaries[c]);
  }
  EXPECT_LE(v.likely[kFigureWhiteDeltaE][0], v.likely[kFigureWhiteDeltaE][1]);
}

TEST_F(Verification, NoisyReadingsOfTheRightPanelNeverContradict) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    for (const std::size_t profile : {kDefaultProfile, kWarmProfile}) {
      const ProfileVerification v =
          Verify(Measure(Laptop(), report_.profiles[profile].profile, seed), profile);
      EXPECT_EQ(v.contradiction, "");
      EXPECT_FALSE(v.whiteFar);
      EXPECT_LT(v.farPatches, ContradictingPatches(v.patches.size()));
      EXPECT_NEAR(v.measured[kFigureWhiteDeltaE], v.predicted[kFigureWhiteDeltaE], 0.5);
      EXPECT_NEAR(v.measured[kFigureMeanGreyDeltaE], v.predicted[kFigureMeanGreyDeltaE], 0.5);
    }
  }
}

TEST_F(Verification, MeasuredFiguresFollowTheTruePanel) {
  // The figures of the true panel's greys, noise-free, at the same inputs.
  const CalibratedProfile& profile = report_.profiles[kDefaultProfile].profile;
  const auto truth = [&](std::vector<GreyLevel> levels) {
    for (GreyLevel& level : levels) {
      level.xyz = Shown(Laptop(), level.drive);
      XyzToChromaticity(level.xyz, &level.xy);
    }
    return JudgeGreys(report_.inputs.panel, profile, report_.profiles[kDefaultProfile].targetXy,
                      HalfLuminance(levels), &levels);
  };
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // Every input: the white from the 16 greys at its top, within a few
    // hundredths of the truth where its one reading misses by up to 0.3.
    const ProfileVerification every = Verify(Measure(Laptop(), profile, seed), kDefaultProfile);
    const GreyFigures t = truth(every.measuredGreys);
    EXPECT_EQ(every.whiteReadings, 16);
    EXPECT_NEAR(every.measured[kFigureWhiteDeltaE], t.whiteDeltaE, 0.06);
    EXPECT_NEAR(every.measured[kFigureWhiteDeltaXy], t.whiteDeltaXy, 0.0002);
    EXPECT_NEAR(every.measured[kFigureMeanGreyDeltaE], t.meanDeltaE, 0.06);
    EXPECT_NEAR(every.measured[kFigureGammaAt50], t.gammaAt50, 0.01);
    // The grid inputs alone: the white is its reading; the gamma at 50 %
    // from the greys at 119 and 136.
    const ProfileVerification grid = Verify(Measure(Laptop(), profile, seed, 16), kDefaultProfile);
    ASSERT_EQ(grid.measuredGreys.size(), 16u);
    EXPECT_EQ(grid.patches.size(), 19u);
    EXPECT_EQ(grid.whiteReadings, 1);
    EXPECT_EQ(grid.measuredGreys.back().xyz, grid.whiteReading);
    EXPECT_EQ(grid.contradiction, "");
    EXPECT_NEAR(grid.measured[kFigureGammaAt50], truth(grid.measuredGreys).gammaAt50, 0.01);
    EXPECT_NEAR(grid.predicted[kFigureGammaAt50], every.predicted[kFigureGammaAt50], 0.02);
  }
}

TEST_F(Verification, AWideGamutRedReadBeyondTheDiagramsEdgeIsNoContradiction) {
  // An instrument's xy on a saturated red off by 0.012 (x + y beyond 1).
  VerificationReadings readings = Measure(Laptop(), report_.profiles[kDefaultProfile].profile, 3);
  for (VerificationPatch& patch : readings.patches) {
    if (!(patch.input[1] == 0 && patch.input[2] == 0 && patch.input[0] == 255)) continue;
    const double sum = patch.xyz[0] + patch.xyz[1] + patch.xyz[2];
    patch.xyz[0] += 0.012 * sum;
    patch.xyz[2] -= 0.012 * sum;
  }
  const ProfileVerification v = Verify(readings, kDefaultProfile);
  EXPECT_EQ(v.contradiction, "");
}

TEST_F(Verification, ReadingsOfAnotherPanelOrThroughAnotherProfileContradict) {
  SyntheticPanel dimmer = Laptop();
  for (double& peak : dimmer.peak) peak *= 0.85;
  SyntheticPanel steeper = Laptop();
  steeper.exponent = {2.4, 2.4, 2.4};
  const SyntheticPanel other = lutorix_test::PanelWithWhite({0.3127, 0.3290});
  struct Case {
    const char* what;
    SyntheticPanel panel;
    std::size_t taken, named;
  };
  const Case cases[] = {
      {"a panel of another white and tone", other, kDefaultProfile, kDefaultProfile},
      {"a dimmer panel", dimmer, kDefaultProfile, kDefaultProfile},
      {"a panel of another tone", steeper, kDefaultProfile, kDefaultProfile},
      {"taken through sRGB Warm", Laptop(), kWarmProfile, kDefaultProfile},
      {"taken through sRGB (Default)", Laptop(), kDefaultProfile, kWarmProfile},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
      const ProfileVerification v =
          Verify(Measure(c.panel, report_.profiles[c.taken].profile, seed), c.named);
      EXPECT_GE(v.farPatches, ContradictingPatches(v.patches.size()));
      EXPECT_NE(v.contradiction.find("readings of another panel, or taken through another profile"),
                std::string::npos)
          << v.contradiction;
    }
  }
}

}  // namespace
}  // namespace lutorix
